/*
 * Draws a random start list for the classes chosen from the competitor table, lets it be
 * rearranged, and saves its numbers, groups and start times. open() offers the class texts; a
 * later change to the chosen classes or the club field goes through rebuild(), which reads the
 * table anew, so moves, groups, numbers and times set on the list are lost. The other operations
 * work on m_entries in list order, so numbers and times belong after the order is settled. Entries
 * of one class lie next to each other, which splitting and club separation rely on. Only write()
 * hands changes to the table.
 */
#include "startdraw.h"

#include "clubseparation.h"
#include "competitortable.h"
#include "eventjournal.h"
#include "numbersinuse.h"
#include "timeofday.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>

namespace {

const QString ClassKey = QStringLiteral("CLASS");
// ZABEG is the table field an entry's group is read from and written to.
const QString GroupKey = QStringLiteral("ZABEG");
const QString NumberKey = QStringLiteral("NUMBER");
const QString StartKey = QStringLiteral("START");

// Appends the field, quoted with its quotes doubled when it holds one.
void appendQuotedIfNeeded(QString &out, const QString &field) {
    if (!field.contains(QLatin1Char('"'))) {
        out += field;
        return;
    }
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    out += QLatin1Char('"');
    out += quoted;
    out += QLatin1Char('"');
}

// A blank club field names no club: competitors without one are nobody's club-mates.
bool namesClub(const QString &club) {
    return std::any_of(club.cbegin(), club.cend(), [](QChar c) { return !c.isSpace(); });
}

// The time of day `msecs` after midnight, wrapped into the day either way.
QString timeOfDayText(qint64 msecs) {
    // The remainder keeps the sign of msecs, so a day is added before the second one: -1000 gives
    // 23:59:59 rather than a negative time.
    return TimeToText(int(((msecs % DayMsecs) + DayMsecs) % DayMsecs));
}

} // namespace

// Joins the fields with "|" in the order that rebuild() sorts by, so moving a field in the array
// changes the order of the list. Only a field that holds a quote is quoted: a"b becomes "a""b".
QString DrawEntry::text() const {
    const QString *fields[] = {&classPosition, &group, &randomKey, &number, &className,
                               &shortName,     &club,  &start,     &key};
    // The rebuild makes one text per entry: sized once, and the fields searched for quotes in
    // one pass over the joined text, since few of them hold any.
    qsizetype length = 0;
    for (const QString *field : fields)
        length += field->size() + 1;
    QString out;
    out.reserve(length);
    for (const QString *field : fields) {
        if (field != fields[0])
            out += QLatin1Char('|');
        out += *field;
    }
    if (!out.contains(QLatin1Char('"')))
        return out;
    out.clear();
    for (const QString *field : fields) {
        if (field != fields[0])
            out += QLatin1Char('|');
        appendQuotedIfNeeded(out, *field);
    }
    return out;
}

// Gives whole seconds since the epoch, cut to 32 bits, so the seed changes once a second.
StartDraw::SeedSource StartDraw::clockSeed() {
    return [] { return quint32(QDateTime::currentSecsSinceEpoch()); };
}

// An empty seed source is replaced by the clock, so rebuild() can call m_seed unchecked. A source
// that returns a fixed value makes a draw repeatable for the same table and chosen classes.
StartDraw::StartDraw(const TCompetitorTable &table, const QLocale &locale, SeedSource seed)
    : m_table(table)
    , m_caseless(locale)
    , m_seed(seed ? std::move(seed) : clockSeed()) {}

// Starts over with nothing chosen and an empty list; the club field set earlier stays.
void StartDraw::open() {
    m_chosen.clear();
    m_entries.clear();
    m_pairs = 0;
    m_available.clear();
    // One of each class text, the first met in table order among those equal without case.
    QStringList distinct;
    // Exact repeats go first, so a sort key is made once per distinct text and not once per
    // competitor.
    QSet<QString> seen;
    for (int row = 0; row < m_table.Count(); ++row) {
        const QString name = m_table.FieldValue(row, ClassKey);
        if (!seen.contains(name)) {
            seen.insert(name);
            distinct.append(name);
        }
    }
    std::vector<CaselessText::Key> keys;
    keys.reserve(size_t(distinct.size()));
    for (const QString &name : std::as_const(distinct))
        keys.push_back(m_caseless.sortKey(name));
    std::vector<qsizetype> order(size_t(distinct.size()));
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted so that keys and texts stay parallel. The sort must be stable: with "m21"
    // met before "M21" the two have equal keys, keep their table order, and the loop below drops
    // the second.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return keys[size_t(a)] < keys[size_t(b)]; });
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i])].compare(keys[size_t(order[i - 1])]) == 0)
            continue;
        m_available.append(distinct.at(order[i]));
    }
}

// Takes rows of the available list in any order, with repeats or out of range. With five classes
// available, rows 3, 1, 3, 9 come down to 1 and 3, which join the chosen classes in that order.
// Returns false, without a new draw, when no valid row is left.
bool StartDraw::addClasses(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](int r) { return r < 0 || r >= m_available.size(); }),
               rows.end());
    if (rows.isEmpty())
        return false;
    for (int r : std::as_const(rows))
        m_chosen.append(m_available.at(r));
    // Removed from the highest row down, since each removal shifts the rows after it.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_available.removeAt(*it);
    rebuild();
    return true;
}

bool StartDraw::removeClass(int chosen) {
    if (chosen < 0 || chosen >= m_chosen.size())
        return false;
    // The class goes to the end of the available list, not back to its sorted place.
    m_available.append(m_chosen.takeAt(chosen));
    rebuild();
    return true;
}

// A class's place among the chosen ones leads the sort text of its entries, so a move needs a
// rebuild, which also draws new random keys for the whole list.
bool StartDraw::classUp(int chosen) {
    if (chosen < 1 || chosen >= m_chosen.size())
        return false;
    m_chosen.swapItemsAt(chosen, chosen - 1);
    rebuild();
    return true;
}

bool StartDraw::classDown(int chosen) {
    if (chosen < 0 || chosen + 1 >= m_chosen.size())
        return false;
    m_chosen.swapItemsAt(chosen, chosen + 1);
    rebuild();
    return true;
}

void StartDraw::setClubField(const QString &fieldKey) {
    m_clubField = fieldKey;
    rebuild();
}

// Finds the chosen class equal to the name without regard to case, or -1 when it is not chosen.
int StartDraw::classPosition(const QString &className) const {
    for (qsizetype p = 0; p < m_chosen.size(); ++p) {
        if (m_caseless.compare(m_chosen.at(p), className) == 0)
            return int(p);
    }
    return -1;
}

// Draws the list from the table: each competitor of a chosen class gets a random key, and sorting
// by class, group and that key shuffles them within their group. The generator is seeded anew on
// every call.
void StartDraw::rebuild() {
    m_entries.clear();
    if (m_chosen.isEmpty()) {
        recount();
        return;
    }
    std::mt19937 generator(m_seed());
    // Class texts repeat: each distinct one is looked up among the chosen classes once, and
    // its position text (empty when the class is not chosen) is shared by its entries.
    QHash<QString, QString> positions;
    const int groupColumn = m_table.columnOf(GroupKey);
    const int classColumn = m_table.columnOf(ClassKey);
    const int numberColumn = m_table.columnOf(NumberKey);
    const int nameColumn = m_table.columnOf(QStringLiteral("NAME"));
    const int surnameColumn = m_table.columnOf(QStringLiteral("SURNAME"));
    const int clubColumn = m_table.columnOf(m_clubField);
    const int startColumn = m_table.columnOf(StartKey);
    // A field as FieldValue reads it: an empty or missing one as a blank.
    const auto value = [this](int row, int column) -> const QString & {
        const QString &text = m_table.fieldRef(row, column);
        return text.isEmpty() ? TCompetitorTable::Blank : text;
    };
    std::vector<DrawEntry> drawn;
    drawn.reserve(size_t(m_table.Count()));
    for (int row = 0; row < m_table.Count(); ++row) {
        // A competitor whose group is "-" takes no part in the draw and uses up no random number.
        if (value(row, groupColumn) == QLatin1String("-"))
            continue;
        const QString &className = value(row, classColumn);
        auto found = positions.constFind(className);
        if (found == positions.constEnd()) {
            const int position = classPosition(className);
            found = positions.insert(
                className, position < 0
                               ? QString()
                               : QString::number(position).rightJustified(3, QLatin1Char('0')));
        }
        if (found->isEmpty())
            continue;
        DrawEntry e;
        e.classPosition = *found;
        e.group = m_table.SortValue(row, GroupKey);
        // Padded for the same reason as the position: 42 becomes "000042". Equal keys are settled
        // by the fields that follow in the text.
        e.randomKey =
            QString::number(generator() % RandomKeyRange).rightJustified(6, QLatin1Char('0'));
        e.number = value(row, numberColumn);
        e.className = className;
        const QString &surname = value(row, surnameColumn);
        e.shortName.reserve(surname.size() + 2);
        // The first letter of the name, a dot and the surname, as in "A.Berg".
        e.shortName += QStringView(value(row, nameColumn)).left(1);
        e.shortName += QLatin1Char('.');
        e.shortName += surname;
        e.club = value(row, clubColumn);
        e.start = value(row, startColumn);
        e.key = m_table.KeyAt(row);
        drawn.push_back(std::move(e));
    }
    // The list's order is that of the entries' texts without regard to case: class position,
    // padded group, random key, then the rest (the key makes every text distinct). Compared
    // directly rather than through sort keys: the texts of a class share their start, which the
    // collator's comparison skips.
    std::vector<QString> texts;
    texts.reserve(drawn.size());
    for (const DrawEntry &e : drawn)
        texts.push_back(e.text());
    std::vector<size_t> order(drawn.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts indexes, so the entries themselves are moved only once, below.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return m_caseless.less(texts[a], texts[b]); });
    m_entries.reserve(drawn.size());
    for (size_t i : order)
        m_entries.push_back(std::move(drawn[i]));
    recount();
}

// True when entries i and i + 1 share class, group and a club that is not blank. Clubs are
// compared exactly, case included. The last entry has no successor and gives false.
bool StartDraw::isPair(int i) const {
    if (i < 0 || i + 1 >= count())
        return false;
    const DrawEntry &a = m_entries[size_t(i)];
    const DrawEntry &b = m_entries[size_t(i) + 1];
    return a.classPosition == b.classPosition && a.group == b.group && a.club == b.club &&
           namesClub(a.club);
}

// Must run after anything that changes the order or the groups, since m_pairs is stored and not
// worked out on demand.
void StartDraw::recount() {
    m_pairs = 0;
    for (int i = 0; i + 1 < count(); ++i) {
        if (isPair(i))
            ++m_pairs;
    }
}

// Returns the index of the pair's second entry, so passing the result back in finds the next pair.
// For three club-mates in a row, starting from 0 gives 1, then 2, then -1.
int StartDraw::nextPair(int from) const {
    for (int i = std::max(from, 0); i + 1 < count(); ++i) {
        if (isPair(i))
            return i + 1;
    }
    return -1;
}

// A move may not cross a class or group border, which keeps each group in one piece.
bool StartDraw::canLineDown(int i) const {
    if (i < 0 || i + 1 >= count())
        return false;
    const DrawEntry &a = m_entries[size_t(i)];
    const DrawEntry &b = m_entries[size_t(i) + 1];
    return a.classPosition == b.classPosition && a.group == b.group;
}

bool StartDraw::canLineUp(int i) const {
    return i >= 1 && i < count() && canLineDown(i - 1);
}

bool StartDraw::lineDown(int i) {
    if (!canLineDown(i))
        return false;
    // The whole entry moves, so a number or start time already given goes along with its
    // competitor.
    std::swap(m_entries[size_t(i)], m_entries[size_t(i) + 1]);
    recount();
    return true;
}

bool StartDraw::lineUp(int i) {
    return canLineUp(i) && lineDown(i - 1);
}

// Walks the list in runs of one class and group and reorders each run by itself, so no competitor
// changes group.
void StartDraw::unPair() {
    for (int begin = 0; begin < count();) {
        int end = begin + 1;
        while (end < count() && canLineDown(end - 1))
            ++end;
        separateRun(begin, end);
        begin = end;
    }
    recount();
}

// Reorders the entries from begin up to, but not including, end. ClubSeparation sees only small
// club numbers and answers with indexes counted from begin; each index must occur exactly once, or
// entries would be lost in the moves below.
void StartDraw::separateRun(int begin, int end) {
    // Clubs as small numbers, in the order they are met; a blank one is no club.
    QHash<QString, int> ids;
    std::vector<int> clubs;
    clubs.reserve(size_t(end - begin));
    for (int i = begin; i < end; ++i) {
        const QString &club = m_entries[size_t(i)].club;
        if (!namesClub(club)) {
            clubs.push_back(ClubSeparation::NoClub);
            continue;
        }
        auto id = ids.constFind(club);
        if (id == ids.constEnd())
            id = ids.insert(club, int(ids.size()));
        clubs.push_back(*id);
    }
    const std::vector<int> order = ClubSeparation::separatedOrder(clubs);
    // Collected in a separate list first, since writing straight into m_entries would overwrite
    // entries still to be moved.
    std::vector<DrawEntry> run;
    run.reserve(order.size());
    for (const int i : order)
        run.push_back(std::move(m_entries[size_t(begin + i)]));
    std::move(run.begin(), run.end(), m_entries.begin() + begin);
}

void StartDraw::splitToGroups(const QString &groupsText) {
    splitToGroups(WholeNumberOr(groupsText, DefaultGroups));
}

// Cuts each class into consecutive blocks in the present order and names them "1", "2" and so on,
// replacing earlier groups. A class with a single entry keeps its group.
void StartDraw::splitToGroups(int groups) {
    if (groups < 1)
        groups = DefaultGroups;
    // Runs of one class. The class position stands for the class: competitors whose class texts
    // differ only in case belong to one chosen class and are split together.
    for (int begin = 0; begin < count();) {
        int end = begin + 1;
        while (end < count() &&
               m_entries[size_t(end)].classPosition == m_entries[size_t(begin)].classPosition)
            ++end;
        const int n = end - begin;
        if (n >= 2) {
            // The size is rounded up only when one entry is lacking for even groups. With three
            // groups, 11 entries give size 4 and groups of 4, 4 and 3; 10 entries give size 3 and
            // groups of 3, 3 and 4, the last taking the remainder.
            int size = n / groups + (n % groups == groups - 1 ? 1 : 0);
            // Fewer entries than groups can give size 0, which the division below cannot take;
            // with size 1, two entries in five groups get "1" and "2".
            size = std::max(size, 1);
            for (int k = 0; k < n; ++k)
                m_entries[size_t(begin + k)].group =
                    QString::number(std::min(groups, k / size + 1));
        }
        begin = end;
    }
    recount();
}

QString StartDraw::setNumbers(const QString &firstText, const QString &incrementText) {
    return setNumbers(WholeNumberOr(firstText, DefaultFirstNumber),
                      WholeNumberOr(incrementText, DefaultIncrement));
}

// Numbers the entries in list order, all or none: when the plan fails, its inUse text is returned
// and no entry changes. An empty result means success.
QString StartDraw::setNumbers(int first, int increment) {
    QStringList keys;
    keys.reserve(count());
    for (const DrawEntry &e : m_entries)
        keys.append(e.key);
    const NumberPlan plan = PlanNumbers(m_table, keys, first, increment);
    if (!plan.ok())
        return plan.inUse;
    for (size_t j = 0; j < m_entries.size(); ++j)
        m_entries[j].number = plan.numbers.at(qsizetype(j));
    return {};
}

// Gives entry j the first start plus j steps of whole seconds. Starts may run past midnight: from
// 23:59:00 with step 60 the next is 00:00:00. A negative step counts backwards, and step 0 gives
// everyone the same time. Returns false with the list unchanged when the starts would span a day.
bool StartDraw::setTimes(const QString &firstStart, const QString &stepText) {
    const qint64 first = TextToTime(firstStart);
    const qint64 step = qint64(WholeNumberOr(stepText, 0)) * 1000;
    // The last start a whole day or more after the first would share its time of day with an
    // earlier one.
    if (count() > 1 && qint64(count() - 1) * std::abs(step) >= DayMsecs)
        return false;
    for (size_t j = 0; j < m_entries.size(); ++j)
        m_entries[j].start = timeOfDayText(first + qint64(j) * step);
    return true;
}

// Gathers the edits for all entries first and saves them in one request, so the early return for a
// short row leaves the table untouched. Rows are looked up by key because they may have moved
// since the draw.
StartDraw::Written StartDraw::write(TCompetitorTable &table, TEventJournal &journal,
                                    MergeQuestions *questions,
                                    const MergedSave::RunJournal &run) const {
    Written written;
    const int lastColumn =
        std::max({table.columnOf(NumberKey), table.columnOf(GroupKey), table.columnOf(StartKey)});
    MergeRequest request;
    for (const DrawEntry &e : m_entries) {
        const int row = table.IndexOfKey(e.key);
        if (row < 0)
            continue; // deleted meanwhile
        // Checked by field count because a missing field reads as a blank and would look like an
        // empty one.
        if (table.Fields(row).size() <= lastColumn) {
            written.error = QStringLiteral("The competitor %1 has no start fields for day %2; "
                                           "nothing was written.")
                                .arg(e.key)
                                .arg(table.CurrentDay());
            return written;
        }
        // Each edit carries the value the table holds now beside the new one, and is added even
        // when the two are equal.
        for (const auto &[field, value] :
             {std::pair{NumberKey, e.number}, std::pair{GroupKey, e.group},
              std::pair{StartKey, e.start}})
            request.edits.push_back({e.key, field, table.FieldValue(row, field), value});
    }
    const MergedSave::Outcome outcome =
        MergedSave(table, journal, questions, run).save(std::move(request));
    written.result = outcome.result;
    written.numberInUse = outcome.numberInUse;
    written.keys = outcome.written.changed;
    return written;
}
