#include "starttimegroups.h"

#include "competitortable.h"
#include "timeofday.h"

#include <algorithm>
#include <map>

namespace {

const QString kNumber = QStringLiteral("NUMBER");
const QString kStart = QStringLiteral("START");

constexpr qsizetype PaddedNumberLength = 8;

// Digits, blanks, "." and ":" only: the collation orders these as their characters do.
bool isPlain(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u' ' || u == u'.' || u == u':'))
            return false;
    }
    return true;
}

QString withoutLeadingBlanks(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

CaselessOrder::CaselessOrder(const QLocale &locale)
    : m_collator(locale) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int CaselessOrder::compare(const QString &a, const QString &b) const {
    if (isPlain(a) && isPlain(b))
        return a.compare(b);
    return m_collator.compare(a, b);
}

void StartTimeGroups::clear() {
    m_groups.clear();
    m_firstRow.clear();
}

void StartTimeGroups::build(const TCompetitorTable &table) {
    clear();
    const int count = table.Count();
    m_firstRow.reserve(count);
    std::map<QString, QStringList, CaselessOrder> groups(m_order);
    for (int row = 0; row < count; ++row) {
        const QString number = table.FieldValue(row, kNumber);
        groups[table.FieldValue(row, kStart)].append(
            number.rightJustified(PaddedNumberLength, QLatin1Char(' ')));
        if (m_firstRow.find(number) == m_firstRow.end())
            m_firstRow.insert(number, row);
    }
    m_groups.reserve(groups.size());
    for (auto &[key, numbers] : groups) {
        std::sort(numbers.begin(), numbers.end(), m_order);
        m_groups.emplace_back(key, std::move(numbers));
    }
}

std::pair<int, int> StartTimeGroups::GridSize(int n) {
    int columns = 2;
    int rows = 2;
    while (columns * rows < n) {
        if (columns == rows)
            ++columns;
        else
            ++rows;
    }
    return {columns, rows};
}

int StartTimeGroups::firstRowOfNumber(const QString &number, const TCompetitorTable &table) const {
    if (number.isEmpty())
        return -1; // a blank NUMBER is stored as " ", never as nothing
    const int row = m_firstRow.value(number, -1);
    if (row >= 0 && row < table.Count() && table.FieldValue(row, kNumber) == number)
        return row;
    // The table changed since the build: look it up the long way.
    for (int r = 0; r < table.Count(); ++r) {
        if (table.FieldValue(r, kNumber) == number)
            return r;
    }
    return -1;
}

CurrentStart StartTimeGroups::currentStart(int clock, int line, const std::set<QString> &started,
                                           const TCompetitorTable &table) const {
    CurrentStart result;
    const int l = std::max(line, 1);
    const int last = count() - l; // the last position that leaves l - 1 keys after it
    int i = 0;
    while (i <= last && TextToTime(keyAt(i)) <= clock)
        ++i;
    if (i > last)
        return result;
    const int k = i + l - 1;
    result.found = true;
    result.next = keyAt(i);
    result.shown = keyAt(k);
    result.callUp = result.shown.left(5);

    const QStringList &numbers = numbersAt(k);
    result.count = int(numbers.size());
    const auto [columns, rows] = GridSize(result.count);
    result.columns = columns;
    result.rows = rows;
    result.cells = QStringList(qsizetype(columns) * rows);
    for (qsizetype p = 0; p < numbers.size(); ++p) {
        const QString text = withoutLeadingBlanks(numbers.at(p));
        result.cells[p] = text;
        if (started.count(text) != 0)
            continue;
        const int row = firstRowOfNumber(text, table);
        if (row < 0) {
            result.bigClockNumbers.append(text);
            continue;
        }
        result.bigClockNumbers.append(
            text + QLatin1String("    ") + table.FieldValue(row, QStringLiteral("SURNAME")) +
            QLatin1Char(' ') + table.FieldValue(row, QStringLiteral("NAME")));
        const QString cls = table.FieldValue(row, QStringLiteral("CLASS"));
        QStringList &classes = result.bigClockClasses;
        const auto at = std::lower_bound(classes.begin(), classes.end(), cls, m_order);
        if (at == classes.end() || m_order.compare(*at, cls) != 0)
            classes.insert(at, cls);
    }
    return result;
}
