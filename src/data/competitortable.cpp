/*
 * Keeps the competitors in one vector sorted by key, so that a key is found by binary search and a
 * row is simply a position. A field is reached in two steps: a key name becomes a column number,
 * partly depending on the current day, and the column indexes the row's list of texts. Reads of a
 * missing row or column give empty or blank text, while writes to one throw. Two values are
 * derived from the rows and cached: column widths, dropped by every change of the rows, and the
 * highest key number, adjusted as keys come and go. Code that alters the rows must therefore keep
 * both in step.
 */
#include "competitortable.h"

#include <QHash>

#include <algorithm>

const QString TCompetitorTable::Blank = QStringLiteral(" ");

namespace {

// The position in this list is the column number, NUMBER being 0 and PHONE 11. Reordering or
// inserting names would make the keys address other texts in records that already exist.
const QStringList &fixedKeys() {
    static const QStringList keys = {
        QStringLiteral("NUMBER"),   QStringLiteral("CLASS"),   QStringLiteral("SURNAME"),
        QStringLiteral("NAME"),     QStringLiteral("TEAM"),    QStringLiteral("REGION"),
        QStringLiteral("BORNYEAR"), QStringLiteral("COUNTRY"), QStringLiteral("COMMENT"),
        QStringLiteral("MONEY"),    QStringLiteral("PAYMENT"), QStringLiteral("PHONE")};
    return keys;
}

// Gives each listed grade a digit, so that comparing texts puts "мс" ("2") before "кмс" ("3"),
// which the alphabet would reverse. The match is exact, case included; any other text is returned
// unchanged and sorts as itself.
QString qualificationOrder(const QString &text) {
    static const QHash<QString, QString> order = {
        {QStringLiteral("змс"), QStringLiteral("0")}, {QStringLiteral("мсмк"), QStringLiteral("1")},
        {QStringLiteral("мс"), QStringLiteral("2")},  {QStringLiteral("кмс"), QStringLiteral("3")},
        {QStringLiteral("1р"), QStringLiteral("4")},  {QStringLiteral("2р"), QStringLiteral("5")},
        {QStringLiteral("3р"), QStringLiteral("6")},  {QStringLiteral("1ю"), QStringLiteral("7")},
        {QStringLiteral("2ю"), QStringLiteral("8")},  {QStringLiteral("3ю"), QStringLiteral("9")}};
    return order.value(text, text);
}

} // namespace

QString TCompetitorTable::stripBlanks(const QString &value) {
    // Most texts have nothing to strip: they are shared as they are.
    if (value.isEmpty() || (value.front().unicode() > 0x20 && value.back().unicode() > 0x20))
        return value;
    // A text of blanks alone moves `begin` up to `end`; the second loop then does nothing and the
    // result is empty.
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && value.at(end - 1).unicode() <= 0x20)
        --end;
    return value.mid(begin, end - begin);
}

std::vector<TCompetitorTable::Entry>::const_iterator
TCompetitorTable::lowerBound(const QString &key) const {
    // Keys compare as text, not as numbers: "c1000000" comes before "c999999". The last row
    // therefore need not carry the highest number.
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const Entry &e, const QString &k) { return e.key < k; });
}

QString TCompetitorTable::KeyAt(int row) const {
    return validRow(row) ? m_entries[size_t(row)].key : QString();
}

int TCompetitorTable::IndexOfKey(const QString &key) const {
    const auto it = lowerBound(key);
    // The search gives the place where the key would go, so the entry found there may have a
    // different key.
    if (it == m_entries.end() || it->key != key)
        return -1;
    return int(it - m_entries.begin());
}

int TCompetitorTable::columnOf(const QString &key) const {
    const qsizetype fixed = fixedKeys().indexOf(key);
    if (fixed >= 0)
        return int(fixed);
    // Each day has five columns after the first fifteen: on day 1 the three keys below are columns
    // 15, 16 and 17, on day 2 they are 20, 21 and 22. The day is not compared with any record's
    // length here.
    const int base = 5 * m_currentDay + 10;
    if (key == QLatin1String("ISSTART"))
        return base;
    if (key == QLatin1String("START"))
        return base + 1;
    if (key == QLatin1String("ZABEG"))
        return base + 2;
    return -1;
}

QString TCompetitorTable::FieldAt(int row, int column) const {
    if (!validRow(row))
        return QString();
    // The list's value() gives an empty text for an index outside it, so the -1 of an unknown key
    // needs no check.
    return m_entries[size_t(row)].fields.value(column);
}

const QString &TCompetitorTable::fieldRef(int row, int column) const {
    // Static, because the reference returned must outlive the call.
    static const QString none;
    if (!validRow(row))
        return none;
    const QStringList &fields = m_entries[size_t(row)].fields;
    return column >= 0 && column < fields.size() ? fields.at(column) : none;
}

QString TCompetitorTable::FieldValue(int row, const QString &key) const {
    QString result;
    // RESULT has no column of its own; it is derived from the raw ISSTART text at each read.
    if (key == QLatin1String("RESULT")) {
        if (!FieldAt(row, columnOf(QStringLiteral("ISSTART"))).isEmpty())
            result = QStringLiteral("X&9");
    } else {
        result = FieldAt(row, columnOf(key));
    }
    return result.isEmpty() ? Blank : result;
}

void TCompetitorTable::SetFieldValue(int row, const QString &key, const QString &value) {
    // A key outside the layout is ignored without an error. A known key whose column lies beyond
    // this record's end does throw, from setFieldAt.
    const int column = columnOf(key);
    if (column >= 0)
        setFieldAt(row, column, value);
}

void TCompetitorTable::setFieldAt(int row, int column, const QString &value) {
    if (!validRow(row) || column < 0 || column >= m_entries[size_t(row)].fields.size())
        throw CompetitorIndexError("column " + std::to_string(column) + " of row " +
                                   std::to_string(row) + " does not exist");
    // Writing detaches a list that is shared, so copies handed out earlier by Fields keep the old
    // texts.
    m_entries[size_t(row)].fields[column] = storedText(value);
    changed();
}

QString TCompetitorTable::storedText(const QString &value) {
    // Two returns rather than one choice between them: the text is handed on, not copied once
    // more, which an import of many rows does for every cell.
    QString stored = stripBlanks(value);
    if (stored.isEmpty())
        return Blank;
    return stored;
}

int TCompetitorTable::paddedLength(int column) const {
    for (const auto &[col, width] : m_widthCache)
        if (col == column)
            return width;
    // Starting at 1 keeps a padded sort value from being empty, even when every text in the column
    // is.
    int width = 1;
    for (const Entry &e : m_entries)
        width = std::max(width, int(e.fields.value(column).size()));
    m_widthCache.emplace_back(column, width);
    return width;
}

QString TCompetitorTable::SortValue(int row, const QString &key) const {
    if (key == QLatin1String("PHONE") || key == QLatin1String("ISSTART"))
        return Blank;
    // Padding on the left makes text order follow number order: with a longest text of two
    // characters, "9" becomes " 9" and sorts before "10".
    if (key == QLatin1String("NUMBER") || key == QLatin1String("ZABEG")) {
        const int column = columnOf(key);
        const QString raw = FieldAt(row, column);
        return raw.rightJustified(paddedLength(column), QLatin1Char(' '));
    }
    if (key == QLatin1String("COUNTRY")) {
        const QString order = qualificationOrder(FieldAt(row, columnOf(key)));
        return order.isEmpty() ? Blank : order;
    }
    return FieldValue(row, key);
}

QStringList TCompetitorTable::Fields(int row) const {
    return validRow(row) ? m_entries[size_t(row)].fields : QStringList();
}

void TCompetitorTable::SetFields(int row, const QStringList &texts) {
    if (!validRow(row))
        throw CompetitorIndexError("row " + std::to_string(row) + " does not exist");
    // The texts are taken without stripping and without a check of their number, so rows may
    // differ in length. That is why column checks use the row's own list.
    m_entries[size_t(row)].fields = texts;
    changed();
}

namespace {

template <class Key> qint64 keyNumberOf(Key key) {
    // Numbers this large never come from NewCompetitorKey; counting them would let the next
    // key overflow. Ignoring them cannot clash: a new key is shorter than such a key.
    constexpr qint64 Largest = 999999999999999;
    // Only ASCII digits after the letter: a sign, spaces or other digits make no number.
    if (key.size() < 2)
        return -1;
    qint64 n = 0;
    for (qsizetype i = 1; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // The limit is tested after every digit, so `n` has at most 15 digits before it is
        // multiplied and the product always fits.
        n = n * 10 + (c - u'0');
        if (n > Largest)
            return -1;
    }
    return n;
}

// KeyForNumber writes at least six digits, and no leading zero beyond those.
template <class Key> qint64 usualKeyNumberOf(Key key) {
    const qsizetype digits = key.size() - 1;
    // The length test comes first and also guards the indexing of an empty key. "c1000000" passes
    // with seven digits, as its first digit is not zero.
    if (digits < 6 || key[0] != QLatin1Char('c') || (digits > 6 && key[1] == QLatin1Char('0')))
        return -1;
    return keyNumberOf(key);
}

} // namespace

qint64 TCompetitorTable::keyNumber(QStringView key) {
    return keyNumberOf(key);
}

qint64 TCompetitorTable::keyNumber(QLatin1StringView key) {
    return keyNumberOf(key);
}

qint64 TCompetitorTable::usualKeyNumber(QStringView key) {
    return usualKeyNumberOf(key);
}

qint64 TCompetitorTable::usualKeyNumber(QLatin1StringView key) {
    return usualKeyNumberOf(key);
}

QString TCompetitorTable::keyForNumber(qint64 number) {
    // The digit loop below works only for numbers from zero up. A negative one keeps its sign
    // inside the key, which keyNumber then refuses.
    if (number < 0)
        return QLatin1Char('c') + QString::number(number).rightJustified(6, QLatin1Char('0'));
    // Written digit by digit: an import of many competitors makes one key each.
    int digits = 1;
    for (qint64 rest = number / 10; rest > 0; rest /= 10)
        ++digits;
    const int width = std::max(6, digits);
    // The characters start out uninitialized, so the letter and the loop must fill all of them.
    // For 123 the width is 6, and the loop writes 3, 2, 1 and then three zeros from the right,
    // giving "c000123".
    QString key(1 + width, Qt::Uninitialized);
    QChar *const out = key.data();
    out[0] = u'c';
    for (int i = width; i > 0; --i, number /= 10)
        out[i] = QChar(char16_t(u'0' + number % 10));
    return key;
}

void TCompetitorTable::keyAdded(const QString &key) {
    // While the highest number is unknown nothing is noted: the next count goes over all entries,
    // this one included.
    if (m_highestKnown)
        m_highestKey = std::max(m_highestKey, keyNumber(key));
}

void TCompetitorTable::keyRemoved(const QString &key) {
    // Only the loss of the highest key makes the number unknown; finding the next highest
    // waits for the next NewCompetitorKey, so deleting many rows costs one count.
    if (m_highestKnown && keyNumber(key) == m_highestKey && m_highestKey >= 0)
        m_highestKnown = false;
}

QString TCompetitorTable::NewCompetitorKey() const {
    if (!m_highestKnown) {
        m_highestKey = -1;
        for (const Entry &e : m_entries)
            m_highestKey = std::max(m_highestKey, keyNumber(e.key));
        m_highestKnown = true;
    }
    // Nothing is reserved: two calls without an addition between them give the same key. An empty
    // table gives "c000000".
    return keyForNumber(m_highestKey + 1);
}

QStringList TCompetitorTable::blankRecord() const {
    QStringList fields(columnCount(m_dayCount), Blank);
    fields.last() = QString();
    return fields;
}

int TCompetitorTable::AddBlankRecord(const QString &key) {
    return addRecord(key, blankRecord());
}

int TCompetitorTable::addRecord(const QString &key, QStringList texts) {
    if (texts.size() != columnCount(m_dayCount))
        throw CompetitorIndexError("a record of " + std::to_string(texts.size()) +
                                   " columns for a table of " +
                                   std::to_string(columnCount(m_dayCount)));
    // New keys mostly come after every other one: no search then.
    const auto it =
        m_entries.empty() || m_entries.back().key < key ? m_entries.end() : lowerBound(key);
    if (it != m_entries.end() && it->key == key)
        throw DuplicateKeyError("competitor key " + key.toStdString() + " exists");
    const auto pos = m_entries.insert(m_entries.begin() + (it - m_entries.begin()),
                                      Entry{key, std::move(texts)});
    // Noted only after the insertion, so that one that throws leaves the highest number as it was.
    keyAdded(key);
    changed();
    return int(pos - m_entries.begin());
}

int TCompetitorTable::appendRecords(std::vector<Entry> &records) {
    const int first = Count();
    if (records.empty())
        return first;
    if (!m_entries.empty() && !(m_entries.back().key < records.front().key))
        return -1;
    // A record of another length is an error even where the keys would refuse the list.
    const qsizetype columns = columnCount(m_dayCount);
    bool rising = true;
    qint64 highest = -1;
    // The whole list is checked before anything is moved, so a refusal leaves both the table and
    // `records` as they were. With the first key after the table's last and each key above the one
    // before it, no duplicate is possible.
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].fields.size() != columns)
            throw CompetitorIndexError("a record of other than " + std::to_string(columns) +
                                       " columns for the table");
        rising = rising && (i == 0 || records[i - 1].key < records[i].key);
        highest = std::max(highest, keyNumber(records[i].key));
    }
    if (!rising)
        return -1;
    if (m_entries.empty()) {
        m_entries = std::move(records);
    } else {
        m_entries.insert(m_entries.end(), std::make_move_iterator(records.begin()),
                         std::make_move_iterator(records.end()));
    }
    // Moving from a vector does not promise to empty it in every case; the caller gets an empty
    // list either way.
    records.clear();
    if (m_highestKnown)
        m_highestKey = std::max(m_highestKey, highest);
    changed();
    return first;
}

// Replaces the texts of a key that exists and inserts one that does not. Unlike addRecord it
// accepts a record of any length.
int TCompetitorTable::StoreRecord(const QString &key, const QStringList &texts) {
    // A load stores its records in key order: each goes after the last one.
    if (m_entries.empty() || m_entries.back().key < key) {
        m_entries.push_back(Entry{key, texts});
        keyAdded(key);
        changed();
        return Count() - 1;
    }
    const auto it = lowerBound(key);
    // Taken as a number before the insertion, which may invalidate the iterator.
    const auto index = it - m_entries.begin();
    if (it != m_entries.end() && it->key == key)
        m_entries[size_t(index)].fields = texts;
    else {
        m_entries.insert(m_entries.begin() + index, Entry{key, texts});
        keyAdded(key);
    }
    changed();
    return int(index);
}

void TCompetitorTable::DeleteRow(int row) {
    if (!validRow(row))
        return;
    // Must come before the erase, since the key is passed by reference to the entry about to go.
    keyRemoved(m_entries[size_t(row)].key);
    m_entries.erase(m_entries.begin() + row);
    changed();
}

void TCompetitorTable::Clear() {
    m_entries.clear();
    // An empty table has a known highest number, -1, so no count is needed afterwards. The day
    // settings stay.
    m_highestKey = -1;
    m_highestKnown = true;
    changed();
}

void TCompetitorTable::SetDayCount(int days) {
    // Existing records keep their length; only the length of blank records and the one required of
    // added records follow the new count.
    m_dayCount = std::max(1, days);
}

void TCompetitorTable::SetCurrentDay(int day) {
    m_currentDay = std::max(1, day);
    changed();
}
