#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Per competitor key, the record's texts as the journal last read or wrote them. Keys in the
// form the table hands out (TCompetitorTable::usualKeyNumber) are found by their number in a
// plain array, which a batch of new keys fills one after the other; other keys by a hash.
// Entries are kept in the order they came, and never removed one by one.
class KnownRecords {
public:
    struct Entry {
        QString key;
        QStringList texts;
    };
    QStringList *find(const QString &key);
    const QStringList *find(const QString &key) const;
    bool contains(const QString &key) const { return find(key) != nullptr; }
    // Adds the key, or replaces the texts of a key already there.
    void insert(QString key, QStringList texts);
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // Room for `count` entries in all; grows by half at least, so that many small flushes do
    // not move every entry each time.
    void reserve(qsizetype count);
    void clear();
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    // The number of a key in the usual form below DenseLimit, else -1.
    static qint64 denseNumber(const QString &key);
    qsizetype indexOf(const QString &key) const;
    // Key numbers of an event are dense and small: at most 4 MB of index.
    static constexpr qint64 DenseLimit = qint64(1) << 20;
    std::vector<Entry> m_entries;
    std::vector<qint32> m_byNumber; // entry index + 1, 0 for none
    QHash<QString, qint32> m_byText;
};

// While a whole file is read: which line holds the last state of each competitor, by the key's
// bytes, so that only that line is decoded and applied.
class LastLines {
public:
    void note(QByteArrayView key, qint64 index);
    bool isLast(QByteArrayView key, qint64 index) const;
    qsizetype size() const { return m_denseCount + m_byText.size(); }

private:
    // Keys are handed out one after another from c000000, so the numbers of an event are dense
    // and small: a plain array holds them (at most 8 MB); other keys go to the hash.
    static qint64 denseNumber(QByteArrayView key);
    static constexpr qint64 DenseLimit = qint64(1) << 20;
    std::vector<qint64> m_dense; // line index, -1 for none
    qsizetype m_denseCount = 0;
    QHash<QByteArray, qint64> m_byText;
};
