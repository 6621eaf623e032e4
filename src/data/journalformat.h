#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The line codec of the database file. A line is a key, one TAB and a payload; a competitor
// payload is the record's texts joined by TAB, quoted where needed. Lines end with CR LF when
// written; readers split at CR LF, LF or CR.
namespace JournalFormat {

inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
inline constexpr char LineEnd[] = "\r\n";

// Kinds of lines, by the first character of the key.
enum class LineKind { Header, Title, Organizers, Schedule, Competitor, Skipped };
LineKind kindOfKey(QStringView key);

// The key of a header, title, organizer or schedule line: the letter and the number padded to
// six digits ("t000003", "u000001").
QString numberedKey(QChar letter, qint64 number);

// A text as it is written into a payload: enclosed in double quotes with inner quotes doubled
// when it holds a TAB or a quote; line breaks (CR LF, CR, LF) become single spaces.
QString quoteField(const QString &text);
// QuoteField's text appended to `out`; false when line breaks had to become spaces.
bool appendField(QString &out, QStringView text);
// The record's texts joined by the writing rule; one empty text is written as "".
QString joinFields(const QStringList &texts);
// The same, appended to `out` (for building many lines without a new string each). True when
// ReadFields of the payload gives the very texts back, false when line breaks were mended.
bool appendFields(QString &out, const QStringList &texts);
// Equal short texts shared between the records of one load: classes, clubs, regions and years
// repeat across thousands of competitors, and one string each saves much of a table's memory.
class TextPool {
public:
    QString get(QStringView text);

private:
    // A direct-mapped cache: a repeated text is found in its slot; a new one takes the slot.
    static constexpr qsizetype MaxLength = 32;
    static constexpr size_t Slots = 1 << 14;
    std::vector<QString> m_slots = std::vector<QString>(Slots);
};

// UTF-8 of a text appended to `out`, as QStringEncoder writes it: a lone surrogate becomes
// U+FFFD.
void appendUtf8(QByteArray &out, QStringView text);
// The UTF-8 of joinFields(texts) appended to `out`; the result is AppendFields'
// (false when line breaks were mended).
bool appendFieldsUtf8(QByteArray &out, const QStringList &texts);
// The UTF-8 of a whole line (key, TAB, the payload of `texts`, CR LF) appended to `out`; the
// result is AppendFields'.
bool appendUtf8Line(QByteArray &out, const QString &key, const QStringList &texts);

// The texts of a payload by the reading rule. An empty payload gives no texts.
QStringList readFields(QStringView payload, TextPool *pool = nullptr);
// A text that must stay one line (title and organizer lines): line breaks made spaces.
QString oneLine(const QString &text);

// key TAB payload.
QString buildLine(const QString &key, const QString &payload);
// Splits at the first TAB. False for a line without TAB or with an empty key.
bool splitLine(QStringView line, QStringView &key, QStringView &payload);

// The complete lines of a block of bytes and what follows the last line end. A CR LF pair is
// one line end; a CR at the very end of the block is a complete line end too.
struct SplitBytes {
    std::vector<QByteArrayView> lines; // without their line ends
    qsizetype completeLength = 0;      // bytes up to and including the last line end
    QByteArrayView tail;               // bytes after the last line end (a line being written)
};
SplitBytes splitLines(QByteArrayView bytes);

bool startsWithBom(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);
// UTF-8 with replacement characters for bytes that are not UTF-8.
QString decodeUtf8(QByteArrayView bytes);
// A line of the file: UTF-8 when it is valid UTF-8, else in the legacy code page (a name Qt's
// decoders know; windows-1251 and unknown names use the built-in table).
QString decodeLine(QByteArrayView line, const QByteArray &legacyCodePage);
QString decodeLegacy(QByteArrayView line, const QByteArray &legacyCodePage);

} // namespace JournalFormat
