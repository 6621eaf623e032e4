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

// The character at `i` of `text` padded with blanks in front to `length` characters.
QChar paddedAt(const QString &text, qsizetype length, qsizetype i) {
    const qsizetype blanks = length - text.size();
    return i < blanks ? QLatin1Char(' ') : text.at(i - blanks);
}

// Plain texts in the order of their padded forms, without making them.
bool plainPaddedLess(const QString &a, const QString &b) {
    const qsizetype la = std::max(PaddedNumberLength, a.size());
    const qsizetype lb = std::max(PaddedNumberLength, b.size());
    const qsizetype n = std::min(la, lb);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = paddedAt(a, la, i), cb = paddedAt(b, lb, i);
        if (ca != cb)
            return ca < cb;
    }
    return la < lb;
}

// No blanks, nothing beyond the padded length: padding puts the shorter text first.
bool isShortWithoutBlanks(const QString &text) {
    if (text.size() > PaddedNumberLength)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u':'))
            return false;
    }
    return true;
}

bool shortPaddedLess(const QString &a, const QString &b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

QString padded(const QString &number) {
    return number.rightJustified(PaddedNumberLength, QLatin1Char(' '));
}

QString withoutLeadingBlanks(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

CaselessOrder::CaselessOrder(const QLocale &locale)
    : m_text(locale) {}

int CaselessOrder::compare(const QString &a, const QString &b) const {
    if (isPlain(a) && isPlain(b))
        return a.compare(b);
    return m_text.compare(a, b);
}

void StartTimeGroups::clear() {
    m_groups.clear();
}

void StartTimeGroups::build(const TCompetitorTable &table) {
    clear();
    const int numberColumn = table.ColumnOf(kNumber);
    const int startColumn = table.ColumnOf(kStart);
    const auto field = [&](int row, int column) {
        const QString value = table.FieldAt(row, column);
        return value.isEmpty() ? TCompetitorTable::Blank : value;
    };
    // Rows are grouped by their exact start time text first (a hash), and only the few distinct
    // texts are then ordered and merged without regard to case.
    QHash<QString, qsizetype> byText;
    std::vector<std::pair<QString, QStringList>> exact;
    const int count = table.Count();
    for (int row = count - 1; row >= 0; --row) {
        const QString number = field(row, numberColumn);
        const QString start = field(row, startColumn);
        auto at = byText.constFind(start);
        if (at == byText.constEnd()) {
            at = byText.insert(start, qsizetype(exact.size()));
            exact.emplace_back(start, QStringList());
        }
        exact[size_t(*at)].second.append(number);
    }
    std::map<QString, QStringList, CaselessOrder> groups(m_order);
    for (auto &[text, numbers] : exact) {
        QStringList &group = groups[text];
        if (group.isEmpty())
            group = std::move(numbers);
        else
            group += numbers;
    }
    m_groups.reserve(groups.size());
    for (auto &[key, numbers] : groups) {
        // Numbers are digits nearly always: then their characters give the order of the
        // padded texts, which need not be made.
        if (std::all_of(numbers.cbegin(), numbers.cend(), isShortWithoutBlanks))
            std::sort(numbers.begin(), numbers.end(), shortPaddedLess);
        else if (std::all_of(numbers.cbegin(), numbers.cend(), isPlain))
            std::sort(numbers.begin(), numbers.end(), plainPaddedLess);
        else
            std::sort(numbers.begin(), numbers.end(), [this](const QString &a, const QString &b) {
                return m_order.compare(padded(a), padded(b)) < 0;
            });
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

QHash<QString, int> StartTimeGroups::FirstRows(const QStringList &numbers,
                                               const TCompetitorTable &table) {
    QHash<QString, int> rows;
    for (const QString &n : numbers) {
        if (!n.isEmpty()) // a blank NUMBER is stored as " ", never as nothing
            rows.insert(n, -1);
    }
    qsizetype left = rows.size();
    const int column = table.ColumnOf(kNumber);
    for (int row = 0; row < table.Count() && left > 0; ++row) {
        const auto at = rows.find(table.FieldAt(row, column));
        if (at != rows.end() && *at < 0) {
            *at = row;
            --left;
        }
    }
    return rows;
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
    QStringList due;
    for (qsizetype p = 0; p < numbers.size(); ++p) {
        result.cells[p] = withoutLeadingBlanks(numbers.at(p));
        if (started.count(result.cells[p]) == 0)
            due.append(result.cells[p]);
    }
    // The table as it is now, in one pass for all of them.
    const QHash<QString, int> firstRows = FirstRows(due, table);
    for (const QString &text : due) {
        const int row = firstRows.value(text, -1);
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
