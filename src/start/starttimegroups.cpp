#include "starttimegroups.h"

#include "competitortable.h"
#include "startnumber.h"
#include "timeofday.h"

#include <algorithm>
#include <map>

namespace {

const QString kNumber = QStringLiteral("NUMBER");
const QString kStart = QStringLiteral("START");
const QString kIsStart = QStringLiteral("ISSTART");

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

// A plain text of at most the padded length as a number that orders as its padded form does: a
// digit of base 13 per character, blank < "." < "0" ... "9" < ":" as in their code points. The
// blanks in front are zeros, so the padding need not be made.
quint64 paddedKey(const QString &text) {
    quint64 key = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        key = key * 13 + (u == u' ' ? 0 : u == u'.' ? 1 : u == u':' ? 12 : quint64(u - u'0') + 2);
    }
    return key;
}

bool isShortPlain(const QString &text) {
    return text.size() <= PaddedNumberLength && isPlain(text);
}

// A start time as stored nearly always: "HH:MM:SS" with digits. Its six digits name the text
// exactly, so rows can be grouped by them without hashing the text; -1 for any other text.
int timeCode(const QString &text) {
    if (text.size() != 8 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':'))
        return -1;
    int code = 0;
    for (const qsizetype i : {0, 1, 3, 4, 6, 7}) {
        const char16_t u = text.at(i).unicode();
        if (u < u'0' || u > u'9')
            return -1;
        code = code * 10 + (u - u'0');
    }
    return code;
}

// Indexes by a time code: open addressing with linear probing, grown at half full.
class CodeIndex {
public:
    // The index stored for `code`; `next` is stored and returned when there is none yet.
    qsizetype get(int code, qsizetype next) {
        for (size_t i = slotOf(code);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[i];
            if (slot.code == code)
                return slot.index;
            if (slot.code < 0) {
                slot = Slot{code, next};
                if (++m_used * 2 > m_slots.size())
                    grow();
                return next;
            }
        }
    }

private:
    struct Slot {
        int code = -1;
        qsizetype index = 0;
    };
    size_t slotOf(int code) const {
        return size_t(quint32(code) * 2654435769u) & (m_slots.size() - 1);
    }
    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot &s : old) {
            if (s.code < 0)
                continue;
            size_t i = slotOf(s.code);
            while (m_slots[i].code >= 0)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = s;
        }
    }
    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    size_t m_used = 0;
};

// A quick hash of a number's characters for the table pass of FirstRows.
quint32 numberHash(const QString &text) {
    quint32 h = 2166136261u;
    for (const QChar c : text)
        h = (h ^ c.unicode()) * 16777619u;
    return h ^ (h >> 15);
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
    const int numberColumn = table.columnOf(kNumber);
    const int startColumn = table.columnOf(kStart);
    const auto field = [&](int row, int column) -> const QString & {
        const QString &value = table.fieldRef(row, column);
        return value.isEmpty() ? TCompetitorTable::Blank : value;
    };
    // Rows are grouped by their exact start time text first (by its digits, or a hash for other
    // texts), and only the few distinct texts are then ordered and merged without regard to case.
    CodeIndex byCode;
    QHash<QString, qsizetype> byText;
    std::vector<std::pair<QString, QStringList>> exact;
    const int count = table.Count();
    for (int row = count - 1; row >= 0; --row) {
        const QString &start = field(row, startColumn);
        const qsizetype next = qsizetype(exact.size());
        const int code = timeCode(start);
        qsizetype at = next;
        if (code >= 0) {
            at = byCode.get(code, next);
        } else {
            const auto found = byText.constFind(start);
            if (found == byText.constEnd())
                byText.insert(start, next);
            else
                at = *found;
        }
        if (at == next)
            exact.emplace_back(start, QStringList());
        exact[size_t(at)].second.append(field(row, numberColumn));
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
    std::vector<std::pair<quint64, QString>> keyed;
    for (auto &[key, numbers] : groups) {
        // Numbers are digits nearly always: then a number made of their characters gives the
        // order of the padded texts, which need not be made.
        if (std::all_of(numbers.cbegin(), numbers.cend(), isShortPlain)) {
            keyed.clear();
            keyed.reserve(size_t(numbers.size()));
            for (QString &n : numbers)
                keyed.emplace_back(paddedKey(n), std::move(n));
            std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
                return a.first != b.first ? a.first < b.first : a.second < b.second;
            });
            for (qsizetype i = 0; i < numbers.size(); ++i)
                numbers[i] = std::move(keyed[size_t(i)].second);
        } else if (std::all_of(numbers.cbegin(), numbers.cend(), isPlain)) {
            std::sort(numbers.begin(), numbers.end(), plainPaddedLess);
        } else {
            std::sort(numbers.begin(), numbers.end(), [this](const QString &a, const QString &b) {
                return m_order.compare(padded(a), padded(b)) < 0;
            });
        }
        m_groups.emplace_back(key, std::move(numbers));
    }
    findRunningStart();
}

int StartTimeGroups::startTimeOf(const QString &text) {
    if (text == QLatin1String("End"))
        return TextToTime(text);
    if (text.size() < 8)
        return -1;
    for (const qsizetype i : {0, 1, 3, 4, 6, 7}) {
        if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
            return TextToTime(text);
    }
    return -1;
}

// The running order begins in the middle of the longest pause between start times round the
// clock. The pause across midnight wins a tie, so that a day event keeps the order of its times.
void StartTimeGroups::findRunningStart() {
    std::vector<int> times;
    for (const auto &group : m_groups) {
        const int t = startTimeOf(group.first);
        if (t >= 0 && t < DayMsecs)
            times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    m_runningStart = 0;
    if (times.empty())
        return;
    int pauseFrom = times.back();
    int pause = times.front() + DayMsecs - times.back();
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] > pause) {
            pause = times[i] - times[i - 1];
            pauseFrom = times[i - 1];
        }
    }
    m_runningStart = (pauseFrom + pause / 2) % DayMsecs;
}

qint64 StartTimeGroups::runningPosition(int time) const {
    if (time < 0 || time >= DayMsecs)
        return qint64(DayMsecs) + time; // "End" and the like: after every time of day
    return ((qint64(time) - m_runningStart) % DayMsecs + DayMsecs) % DayMsecs;
}

bool StartTimeGroups::hasPassed(const QString &next, int clock) const {
    const int t = startTimeOf(next);
    return t < 0 || runningPosition(t) < runningPosition(clock);
}

std::vector<int> StartTimeGroups::keysInRunningOrder() const {
    std::vector<std::pair<qint64, int>> keyed;
    for (int i = 0; i < count(); ++i) {
        const int t = startTimeOf(keyAt(i));
        if (t >= 0)
            keyed.emplace_back(runningPosition(t), i);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto &k : keyed)
        order.push_back(k.second);
    return order;
}

bool StartTimeGroups::markedNotStarted(const TCompetitorTable &table, int row) {
    return !table.FieldValue(row, kIsStart).trimmed().isEmpty();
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
    // The wanted numbers in an open addressing table of their quick hashes, so that the pass
    // over the table neither copies nor hashes a field the slow way.
    std::vector<QString> wanted;
    std::vector<int> firstRow;
    size_t slots = 64;
    while (slots < size_t(numbers.size()) * 4)
        slots *= 2;
    const size_t mask = slots - 1;
    std::vector<int> slot(slots, -1);
    const auto find = [&](const QString &text) -> int & {
        size_t i = numberHash(text) & mask;
        while (slot[i] >= 0 && wanted[size_t(slot[i])] != text)
            i = (i + 1) & mask;
        return slot[i];
    };
    for (const QString &n : numbers) {
        if (n.isEmpty()) // a blank NUMBER is stored as " ", never as nothing
            continue;
        int &s = find(n);
        if (s < 0) {
            s = int(wanted.size());
            wanted.push_back(n);
            firstRow.push_back(-1);
        }
    }
    qsizetype left = qsizetype(wanted.size());
    const int column = table.columnOf(kNumber);
    for (int row = 0; row < table.Count() && left > 0; ++row) {
        const int s = find(table.fieldRef(row, column));
        if (s >= 0 && firstRow[size_t(s)] < 0) {
            firstRow[size_t(s)] = row;
            --left;
        }
    }
    QHash<QString, int> rows;
    rows.reserve(qsizetype(wanted.size()));
    for (size_t i = 0; i < wanted.size(); ++i)
        rows.insert(wanted[i], firstRow[i]);
    return rows;
}

CurrentStart StartTimeGroups::currentStart(int clock, int line, const std::set<QString> &started,
                                           const TCompetitorTable &table) const {
    CurrentStart result;
    const std::vector<int> order = keysInRunningOrder();
    const qint64 now = runningPosition(clock);
    size_t i = 0;
    while (i < order.size() && runningPosition(startTimeOf(keyAt(order[i]))) <= now)
        ++i;
    const size_t k = i + size_t(std::max(line, 1)) - 1;
    if (k >= order.size())
        return result;
    result.found = true;
    result.next = keyAt(order[i]);
    result.shown = keyAt(order[k]);
    result.callUp = result.shown.left(5);

    const QStringList &numbers = numbersAt(order[k]);
    result.count = int(numbers.size());
    const auto [columns, rows] = GridSize(result.count);
    result.columns = columns;
    result.rows = rows;
    result.cells = QStringList(qsizetype(columns) * rows);
    for (qsizetype p = 0; p < numbers.size(); ++p)
        result.cells[p] = withoutLeadingBlanks(numbers.at(p));
    // The table as it is now, in one pass for all of them.
    const QHash<QString, int> firstRows = FirstRows(result.cells.mid(0, result.count), table);
    for (qsizetype p = 0; p < result.count; ++p) {
        const QString &text = result.cells.at(p);
        const int row = firstRows.value(text, -1);
        if (row >= 0 && markedNotStarted(table, row)) {
            result.notStarted.append(text);
            continue;
        }
        if (started.count(startNumberKey(text)) != 0)
            continue;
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

QStringList StartTimeGroups::lateEntries(const QString &shownTime, const std::set<QString> &started,
                                         const TCompetitorTable &table) const {
    QStringList entries;
    const int shownAt = startTimeOf(shownTime);
    if (shownAt < 0)
        return entries;
    const qint64 shown = runningPosition(shownAt);
    const QString sep = QStringLiteral(";");
    std::vector<std::pair<qint64, QString>> late;
    for (int row = 0; row < table.Count(); ++row) {
        const QString time = table.FieldValue(row, kStart);
        const int t = startTimeOf(time);
        const QString number = table.FieldValue(row, kNumber);
        if (t < 0 || runningPosition(t) >= shown || started.count(startNumberKey(number)) != 0)
            continue;
        QString entry = time + sep + number + sep + table.FieldValue(row, QStringLiteral("CLASS")) +
                        sep + table.FieldValue(row, QStringLiteral("SURNAME")) + QLatin1Char(' ') +
                        table.FieldValue(row, QStringLiteral("NAME")) + sep +
                        table.FieldValue(row, QStringLiteral("TEAM"));
        if (markedNotStarted(table, row))
            entry += sep + table.FieldValue(row, kIsStart);
        late.emplace_back(runningPosition(t), std::move(entry));
    }
    // By text within a start time, and the start times in running order (across midnight the
    // times after it come last, although their texts sort first).
    std::stable_sort(late.begin(), late.end(), [this](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : m_order.compare(a.second, b.second) < 0;
    });
    entries.reserve(qsizetype(late.size()));
    for (auto &e : late)
        entries.append(std::move(e.second));
    return entries;
}
