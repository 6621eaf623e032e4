#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <vector>

// Competitor lines of the database file written as UTF-8, one after another, into one buffer:
// key, TAB, the record's texts by the writing rule (JournalFormat::appendFields), CR LF.
//
// A text met before is copied from where its bytes were written then, instead of being looked
// through for quotes and encoded again. The table shares one string for the texts that repeat
// down a list (blank fields, classes, clubs, regions, years), so a repeat is known by where its
// characters are held, without reading them. That holds while every text appended stays as it
// is: the caller keeps the lines it appends alive and unchanged until it takes the bytes.
class Utf8Lines {
public:
    // False when line breaks in the texts were made spaces (the line then reads back otherwise).
    bool append(const QString &key, const QStringList &texts);
    // Only the payload: the texts, without key and line end.
    bool appendFields(const QStringList &texts);

    const QByteArray &bytes() const { return m_out; }
    // The bytes written; the writer starts afresh (it forgets the texts it met).
    QByteArray take();

private:
    // Where a text's bytes were written, by where its characters are held.
    struct Written {
        const QChar *chars = nullptr;
        qsizetype size = 0;
        qsizetype at = 0;
        qsizetype length = 0;
        bool readsBack = true;
    };
    static constexpr int SlotBits = 12;

    // Write at `out`, in room already made, and move it past what they wrote.
    bool writeFields(char *&out, const QStringList &texts);
    bool writeText(char *&out, const QString &text);
    Written &slotOf(const QString &text);

    QByteArray m_out;
    std::vector<Written> m_written = std::vector<Written>(size_t(1) << SlotBits);
    // Stateless: a surrogate left alone at the end of a text is written as U+FFFD.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QString m_quoted; // the text in quotes or with its line breaks mended, when it needs that
};
