/*
 * Filters the table's rows by the searches in effect, orders them by collation key and publishes
 * the resulting competitor keys. Setters store a value, mark what moved and may run rebuild();
 * refresh() repeats the recorded searches instead. Both drop stale caches, line the rest up with
 * the table, then either place the touched rows again or filter and sort everything, and end in
 * publish(). Caches, searched texts and m_order go by table row, so align() has to run before they
 * are used on a changed table. noteChanges() collects the touched keys that make the short way
 * possible.
 */
#include "shownlist.h"

#include "competitortable.h"
#include "eventjournal.h"

#include <algorithm>
#include <utility>

namespace {

const QString kNumber = QStringLiteral("NUMBER");
const QString kZabeg = QStringLiteral("ZABEG");
const QChar kBar = QLatin1Char('|');
const QChar kYo = QChar(0x0401); // Ё
const QChar kYe = QChar(0x0415); // Е

} // namespace

// The table is held by reference and must outlive the list. Nothing is listed yet: m_keys stays
// empty until a rebuild, a refresh or an appended key.
ShownList::ShownList(const TCompetitorTable &table, const QStringList &fieldKeys,
                     const QLocale &locale, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_fieldKeys(fieldKeys)
    , m_caseless(locale) {}

ShownList::~ShownList() = default;

void ShownList::setFieldKeys(const QStringList &fieldKeys) {
    if (fieldKeys == m_fieldKeys)
        return;
    // Only the searched texts depend on the field list, so the sort keys are kept. The list itself
    // stays as it is; the mark makes the next rebuild or refresh test every row again.
    m_fieldKeys = fieldKeys;
    forgetTexts();
    settingsMoved();
}

void ShownList::setLocale(const QLocale &locale) {
    m_caseless = CaselessText(locale);
    // Sort keys and upper-cased texts were both made by the old locale's rules, and mixing old and
    // new keys in one comparison would give a meaningless order.
    forgetAll();
    settingsMoved();
}

// The marks come before rebuild(), which reads them to choose between the short and the full way
// and clears them in publish(). A moved sort field also rules out the short way for a refresh; a
// moved search setting does not, since a refresh works from m_criteria. The rebuild runs even when
// the value is the same, and listeners are told after the list is ready.
void ShownList::settingSet(bool moved, bool rebuildNow, bool sort) {
    if (moved && sort)
        settingsMoved();
    else if (moved)
        m_searchMoved = true;
    if (rebuildNow)
        rebuild();
    if (moved)
        Q_EMIT settingsChanged();
}

void ShownList::setSearchText(const QString &text) {
    const bool moved = text != m_text;
    m_text = text;
    settingSet(moved, true);
}

void ShownList::setSearchField(const QString &fieldKey) {
    const bool moved = fieldKey != m_field;
    m_field = fieldKey;
    settingSet(moved, !m_inFound);
}

void ShownList::setWholeCell(bool on) {
    const bool moved = on != m_wholeCell;
    m_wholeCell = on;
    settingSet(moved, true);
}

void ShownList::setSearchInFound(bool on) {
    // Takes effect at the next rebuild; the list stays as it is.
    const bool moved = on != m_inFound;
    m_inFound = on;
    if (moved) {
        m_searchMoved = true;
        Q_EMIT settingsChanged();
    }
}

void ShownList::setSortFields(const QString &first, const QString &second) {
    const bool moved = first != m_sort1 || second != m_sort2;
    m_sort1 = first;
    m_sort2 = second;
    settingSet(moved, true, true);
}

void ShownList::resetFilter() {
    // Compared before the fields are cleared, since afterwards nothing would tell whether a
    // setting had another value.
    const bool moved = !m_field.isEmpty() || m_wholeCell || m_inFound || !m_text.isEmpty();
    m_field.clear();
    m_wholeCell = false;
    m_inFound = false;
    m_text.clear();
    settingSet(moved, true);
}

void ShownList::setSuppressed(bool on) {
    if (on == m_suppressed)
        return;
    m_suppressed = on;
    Q_EMIT settingsChanged();
}

void ShownList::setSelected(int row) {
    // A row outside the list becomes -1, no selection, rather than being moved to the nearest row.
    const int clamped = (row >= 0 && row < count()) ? row : -1;
    if (clamped == m_selected)
        return;
    m_selected = clamped;
    Q_EMIT selectedChanged(m_selected);
}

bool ShownList::showsAll() const {
    return count() == m_table.Count();
}

QString ShownList::cacheStamp() const {
    return QString::number(m_table.CurrentDay()) + kBar + QString::number(m_table.DayCount());
}

QString ShownList::sortStamp() const {
    // NUMBER and ZABEG pad to the longest value of the table: a longer one changes every row's
    // sort text. Every row is padded to the same width, so row 0 tells it.
    const auto width = [this](const QString &field) {
        if ((field != kNumber && field != kZabeg) || m_table.Count() == 0)
            return QString();
        return QString::number(m_table.SortValue(0, field).size());
    };
    // Sorting by NUMBER and CLASS with numbers four characters wide, on current day 1 of 2, gives
    // "NUMBER|CLASS|4||1|2"; the gap is the width of CLASS, which does not pad.
    return m_sort1 + kBar + m_sort2 + kBar + width(m_sort1) + kBar + width(m_sort2) + kBar +
           cacheStamp();
}

// Walks the old and the new rows side by side, which works only because both are in key order.
// With old rows A, C, D and table rows A, B, D, `from` becomes 0, none, 2: A and D bring their
// caches along and B starts empty. A shown order of 2, 0, 1 (D, A, C) then becomes 2, 0.
void ShownList::align() {
    const int n = m_table.Count();
    if (int(m_rows.size()) == n) {
        bool same = true;
        for (int row = 0; row < n && same; ++row)
            same = m_rows[size_t(row)].key == m_table.KeyAt(row);
        if (same)
            return;
    }
    std::vector<RowCache> rows(static_cast<size_t>(n));
    std::vector<size_t> from(static_cast<size_t>(n), size_t(-1)); // the old row of each new one
    size_t old = 0;
    for (int row = 0; row < n; ++row) {
        RowCache &cache = rows[size_t(row)];
        cache.key = m_table.KeyAt(row);
        while (old < m_rows.size() && m_rows[old].key < cache.key)
            ++old;
        if (old < m_rows.size() && m_rows[old].key == cache.key) {
            cache = std::move(m_rows[old]);
            from[size_t(row)] = old++;
        }
    }
    // The texts go by row as well, so they move by the same map; left in place, they would be
    // tested as another competitor's.
    for (auto &perField : m_upper) {
        std::vector<QString> texts(static_cast<size_t>(n));
        if (!perField.empty())
            for (size_t row = 0; row < size_t(n); ++row)
                if (from[row] != size_t(-1))
                    texts[row] = std::move(perField[from[row]]);
        perField = std::move(texts);
    }
    // The shown order follows its rows to their new places; removed rows leave it.
    std::vector<int> newRow(m_rows.size(), -1);
    for (size_t row = 0; row < size_t(n); ++row)
        if (from[row] != size_t(-1))
            newRow[from[row]] = int(row);
    std::vector<int> order;
    order.reserve(m_order.size());
    for (const int row : m_order)
        if (row >= 0 && size_t(row) < newRow.size() && newRow[size_t(row)] >= 0)
            order.push_back(newRow[size_t(row)]);
    m_order = std::move(order);
    m_rows = std::move(rows);
}

void ShownList::forget(int row) {
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows[size_t(row)].sortKey.reset();
    m_rows[size_t(row)].sortText.clear();
    for (auto &perField : m_upper)
        if (size_t(row) < perField.size())
            perField[size_t(row)] = QString();
}

void ShownList::forgetAll() {
    m_rows.clear();
    forgetTexts();
    m_order.clear();
    // m_keys is left alone, so the list goes on showing its competitors until the next rebuild or
    // refresh. Without valid rows for them, that one has to take the full way.
    m_orderValid = false;
}

void ShownList::forgetTexts() {
    m_upper.clear();
    // A running worker reads the old fields or day, so its result is given up together with the
    // kept texts.
    m_build.reset();
    m_changedSinceBuild.clear();
}

// Without "Whole Cell" Ё and Е are one letter, and a text of several words finds a competitor
// in whose searched fields each word occurs (under "Anywhere" in any of them).
bool ShownList::matches(int row, const Search &search) const {
    // A null text means not made yet. It is made at the row's first test and kept, so later
    // keystrokes only compare.
    QString &text = (*search.texts)[size_t(row)];
    if (text.isNull())
        text = search.read.textOf(m_table, row, m_caseless);
    if (search.read.wholeCell())
        return text == search.pattern;
    if (!search.words.isEmpty())
        return std::all_of(search.words.cbegin(), search.words.cend(),
                           [&](const QString &word) { return text.contains(word); });
    // An empty pattern in a named field finds nothing here, although contains() would accept it
    // for every row. With "Whole Cell" the comparison above applies instead, and an empty pattern
    // finds the rows whose text is empty.
    return !search.pattern.isEmpty() && text.contains(search.pattern);
}

void ShownList::rebuild() {
    // The skipped rebuild leaves the marks and the touched keys standing, so the next one still
    // catches up with everything that moved.
    if (m_suppressed) {
        m_suppressed = false;
        Q_EMIT settingsChanged();
        return;
    }
    dropStaleCaches();
    align();
    const Criterion now{m_field, m_wholeCell, m_text};
    Searches searches;
    if (!m_text.isEmpty() || !m_field.isEmpty())
        searches.push_back(searchFor(now));
    // Comes after searchFor(), which takes a finished build or creates the entry for "Anywhere"; a
    // search that is about to make those texts itself thus starts no worker for the same work.
    startTextBuild();
    const bool same = sameFilter(false);
    std::vector<int> shown = onlyTouchedMoved(same) ? placeTouched(searches, m_inFound)
                                                    : filterAndSort(searches, m_inFound);
    noteCriterion();
    publish(std::move(shown), false, same);
}

void ShownList::noteCriterion() {
    // Search in found narrows what the searches before it found; otherwise this search alone
    // made the list. Every row passes an empty text "Anywhere".
    if (!m_inFound)
        m_criteria.clear();
    // Searching "iv" and then "mos" in found leaves two criteria, and a refresh lists the
    // competitors that pass both.
    if (!m_text.isEmpty() || !m_field.isEmpty())
        m_criteria.push_back({m_field, m_wholeCell, m_text});
}

void ShownList::refresh() {
    dropStaleCaches();
    align();
    // Every field's subjects exist before any is pointed at: adding one may move the others.
    for (const Criterion &criterion : m_criteria)
        m_upper[subjectsKey(criterion)];
    Searches searches;
    searches.reserve(m_criteria.size());
    for (const Criterion &criterion : m_criteria)
        searches.push_back(searchFor(criterion));
    startTextBuild();
    const bool same = sameFilter(true);
    // Unlike a rebuild under search in found, a refresh never restricts itself to the rows shown
    // now: the criteria describe the whole filter, so a changed competitor may enter the list.
    std::vector<int> shown =
        onlyTouchedMoved(same) ? placeTouched(searches, false) : filterAndSort(searches, false);
    publish(std::move(shown), true, same);
}

void ShownList::dropStaleCaches() {
    const QString upperStamp = cacheStamp();
    if (upperStamp != m_upperStamp) {
        forgetTexts();
        m_upperStamp = upperStamp;
    }
    const QString stamp = sortStamp();
    if (stamp != m_sortStamp) {
        for (RowCache &cache : m_rows) {
            cache.sortKey.reset();
            cache.sortText.clear();
        }
        m_sortStamp = stamp;
        // The old order rests on the dropped keys, and placing a few rows by binary search needs
        // the keys of all the others, so the full way is forced.
        settingsMoved();
    }
}

QString ShownList::subjectsKey(const Criterion &criterion) {
    // The added letter keeps both readings of a field apart: CITY is stored under "CITY" for whole
    // cells and under "CITYЕ" otherwise, and "Anywhere" under "" and "Е".
    return criterion.wholeCell ? criterion.field : criterion.field + kYe;
}

ShownList::Search ShownList::searchFor(const Criterion &criterion) {
    Search search{SearchedFields(m_table, m_fieldKeys, criterion.field, criterion.wholeCell),
                  m_caseless.upper(criterion.text),
                  {},
                  nullptr};
    if (!criterion.wholeCell) {
        search.pattern.replace(kYo, kYe);
        // "ivan petrov" gives two words, found in either order. " ivan" gives one, so the list is
        // emptied and the pattern " IVAN" has to occur with its blank.
        search.words = search.pattern.split(u' ', Qt::SkipEmptyParts);
        if (search.words.size() < 2)
            search.words.clear(); // one word is the text as it stands, blanks and all
    }
    const QString textsKey = subjectsKey(criterion);
    search.texts = &m_upper[textsKey];
    if (m_build && textsKey == subjectsKey(Criterion{}))
        takeBuiltTexts(*search.texts);
    // Texts that fit the rows are kept; a new entry is filled with null texts, one for each row,
    // which matches() relies on when it indexes by row.
    if (search.texts->size() != m_rows.size())
        search.texts->assign(m_rows.size(), QString());
    return search;
}

void ShownList::startTextBuild() {
    if (m_backgroundFrom <= 0 || m_table.Count() < m_backgroundFrom || m_build ||
        m_upper.contains(subjectsKey(Criterion{})))
        return;
    m_build = std::make_unique<SearchTextBuild>(m_table, m_fieldKeys, m_caseless.locale());
}

// A keystroke that comes before the worker is done waits for it: the worker started earlier
// on the same work, so the wait is shorter than making the texts here would be. No text of
// "Anywhere" is made here while the worker runs, so its texts replace none.
void ShownList::takeBuiltTexts(std::vector<QString> &texts) {
    SearchTextBuild::Texts built = m_build->take();
    m_build.reset();
    if (keptRowsAre(built.keys)) {
        texts = std::move(built.texts);
        // The worker copied the table before these competitors changed, so their texts are out of
        // date; nulled, they are made again at the next test.
        for (const QString &key : std::as_const(m_changedSinceBuild))
            if (const int row = m_table.IndexOfKey(key); row >= 0)
                texts[size_t(row)] = QString();
    } else {
        mergeBuiltTexts(built, texts);
    }
    m_changedSinceBuild.clear();
}

bool ShownList::keptRowsAre(const QStringList &keys) const {
    // The kept keys share their text with the table, as the copy's do: the same pointer is the
    // same key, without reading the text.
    return keys.size() == qsizetype(m_rows.size()) &&
           std::equal(keys.cbegin(), keys.cend(), m_rows.cbegin(),
                      [](const QString &key, const RowCache &row) {
                          return (key.constData() == row.key.constData() &&
                                  key.size() == row.key.size()) ||
                                 key == row.key;
                      });
}

void ShownList::mergeBuiltTexts(SearchTextBuild::Texts &built, std::vector<QString> &texts) {
    texts.assign(m_rows.size(), QString());
    // Both in key order. A competitor reported since the copy was made, or not in it, keeps
    // no text and gets it at its first test.
    qsizetype from = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const QString &key = m_rows[row].key;
        while (from < built.keys.size() && built.keys.at(from) < key)
            ++from;
        if (from < built.keys.size() && built.keys.at(from) == key &&
            !m_changedSinceBuild.contains(key))
            texts[row] = std::move(built.texts[size_t(from)]);
    }
}

bool ShownList::passes(int row, const Searches &searches) const {
    // With no searches the loop is empty and every row passes, which is how an empty text under
    // "Anywhere" lists the whole table.
    for (const Search &search : searches)
        if (!matches(row, search))
            return false;
    return true;
}

const CaselessText::Key &ShownList::sortKeyOf(int row) {
    RowCache &cache = m_rows[size_t(row)];
    if (!cache.sortKey) {
        // The key comes last, so competitors that agree in both sort fields are ordered by it.
        cache.sortText = m_table.SortValue(row, m_sort1) + kBar + m_table.SortValue(row, m_sort2) +
                         kBar + cache.key;
        cache.sortKey = m_caseless.sortKey(cache.sortText);
    }
    return *cache.sortKey;
}

bool ShownList::sortsBefore(int a, int b) const {
    // Both sort keys must exist already, as this reads them without a check. Rows are therefore
    // passed to sortKeyOf() first, and untouched rows still have theirs from the last full pass.
    return m_rows[size_t(a)].sortKey->compare(*m_rows[size_t(b)].sortKey) < 0;
}

bool ShownList::sameFilter(bool refreshing) const {
    // A refresh applies the searches that made the last order; a rebuild the settings, which
    // made it only when the last order came from a rebuild under the same settings.
    return !m_settingsMoved && (refreshing || (!m_searchMoved && !m_orderByCriteria));
}

bool ShownList::onlyTouchedMoved(bool sameFilter) const {
    // The lengths differ when a key reported as removed is still in the table: it left m_keys
    // while align() kept its row. Up to 512 touched keys are placed singly; 513 lead to a full
    // pass.
    return sameFilter && m_orderValid && m_order.size() == size_t(m_keys.size()) &&
           m_touched.size() <= IncrementalLimit;
}

std::vector<int> ShownList::touchedRows(std::vector<char> &mark) const {
    std::vector<int> rows;
    for (const QString &key : std::as_const(m_touched)) {
        const int row = m_table.IndexOfKey(key);
        if (row >= 0 && !mark[size_t(row)]) {
            mark[size_t(row)] = 1;
            rows.push_back(row);
        }
    }
    // A set has no fixed order; sorting the rows makes the order of insertion the same each time.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Same settings, a few reported competitors: the others keep their places and their test
// results; only the reported ones are tested again and put in by their sort keys.
std::vector<int> ShownList::placeTouched(const Searches &searches, bool onlyShown) {
    std::vector<char> mark(size_t(m_table.Count()), 0); // 1: touched, 2: touched and shown before
    const std::vector<int> touched = touchedRows(mark);
    std::vector<int> shown;
    shown.reserve(m_order.size() + touched.size());
    for (const int row : m_order) {
        if (mark[size_t(row)])
            mark[size_t(row)] = 2;
        else
            shown.push_back(row);
    }
    const auto before = [this](int a, int b) { return sortsBefore(a, b); };
    for (const int row : touched) {
        if (onlyShown && mark[size_t(row)] != 2)
            continue;
        if (!passes(row, searches))
            continue;
        sortKeyOf(row);
        shown.insert(std::upper_bound(shown.begin(), shown.end(), row, before), row);
    }
    return shown;
}

std::vector<char> ShownList::shownRows() const {
    std::vector<char> shown(size_t(m_table.Count()), 0);
    // Goes by keys, since m_order may not cover an appended competitor.
    for (const QString &key : std::as_const(m_keys)) {
        const int row = m_table.IndexOfKey(key);
        if (row >= 0)
            shown[size_t(row)] = 1;
    }
    return shown;
}

std::vector<int> ShownList::filterAndSort(const Searches &searches, bool onlyShown) {
    const std::vector<char> candidate = onlyShown ? shownRows() : std::vector<char>();
    std::vector<int> shown;
    for (int row = 0; row < m_table.Count(); ++row) {
        if (onlyShown && !candidate[size_t(row)])
            continue;
        if (!passes(row, searches))
            continue;
        // Keys are made only for rows that pass, and before the sort, whose comparison cannot make
        // them.
        sortKeyOf(row);
        shown.push_back(row);
    }
    std::sort(shown.begin(), shown.end(), [this](int a, int b) { return sortsBefore(a, b); });
    return shown;
}

void ShownList::publish(std::vector<int> shown, bool keepPlace, bool sameFilter) {
    QStringList keys;
    keys.reserve(qsizetype(shown.size()));
    for (const int row : shown)
        keys.append(m_rows[size_t(row)].key);
    // All members are brought up to date before the signals go out, so a slot that asks for keys()
    // or selected() sees the new list. The old keys are held back for finding the selection.
    const QStringList before = std::exchange(m_keys, std::move(keys));
    m_order = std::move(shown);
    m_orderValid = true;

    Change change;
    change.incremental = sameFilter;
    change.touched = std::move(m_touched);
    change.keepsPlace = keepPlace;
    m_touched.clear();
    m_settingsMoved = false;
    m_searchMoved = false;
    // After a refresh the controls may show something other than the criteria, so the next rebuild
    // takes the full way, while another refresh may still take the short one.
    m_orderByCriteria = keepPlace;
    m_selected = keepPlace ? keptSelection(before, m_selected) : (m_keys.isEmpty() ? -1 : 0);
    Q_EMIT changed(change);
    // Sent even when the row number is unchanged, because another competitor may now stand there.
    Q_EMIT selectedChanged(m_selected);
}

// With A, B, C, D before and C selected: if A, B, D remain, D at row 2 is chosen; if only A and B
// remain, B at row 1.
int ShownList::keptSelection(const QStringList &before, int selectedBefore) const {
    if (m_keys.isEmpty())
        return -1;
    if (selectedBefore < 0 || selectedBefore >= before.size())
        return 0;
    const int kept = int(m_keys.indexOf(before.at(selectedBefore)));
    if (kept >= 0)
        return kept;
    // Gone: the next competitor of the old order still listed, else the one before it.
    QHash<QString, int> rowOf;
    rowOf.reserve(m_keys.size());
    for (int row = 0; row < int(m_keys.size()); ++row)
        rowOf.insert(m_keys.at(row), row);
    for (int row = selectedBefore + 1; row < int(before.size()); ++row)
        if (const auto it = rowOf.constFind(before.at(row)); it != rowOf.cend())
            return it.value();
    for (int row = selectedBefore - 1; row >= 0; --row)
        if (const auto it = rowOf.constFind(before.at(row)); it != rowOf.cend())
            return it.value();
    return 0;
}

void ShownList::noteChanges(const CompetitorChanges &changes) {
    if (changes.reset) {
        forgetAll();
        // A reset does not say which competitors moved, so the next pass has to test and sort them
        // all.
        settingsMoved();
        return;
    }
    for (const QStringList *list : {&changes.added, &changes.changed, &changes.removed})
        for (const QString &key : *list) {
            m_touched.insert(key);
            if (m_build)
                m_changedSinceBuild.insert(key);
        }
    // Needed before the loop below, which uses the table's row numbers to find the kept rows.
    if (!changes.added.isEmpty() || !changes.removed.isEmpty())
        align();
    for (const QString &key : changes.changed) {
        const int row = m_table.IndexOfKey(key);
        // The kept rows may be empty after a reset, so the row is checked by key before anything
        // is dropped.
        if (row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].key == key)
            forget(row);
    }
    if (!changes.removed.isEmpty()) {
        const QSet<QString> removed(changes.removed.cbegin(), changes.removed.cend());
        const QString selectedKey = m_selected >= 0 ? m_keys.at(m_selected) : QString();
        const qsizetype before = m_keys.size();
        m_keys.removeIf([&](const QString &key) { return removed.contains(key); });
        if (m_keys.size() != before) {
            Change change;
            change.incremental = true;
            change.touched = removed;
            change.keepsPlace = true;
            Q_EMIT changed(change);
            int row = selectedKey.isEmpty() ? -1 : int(m_keys.indexOf(selectedKey));
            // The selected competitor is gone, so the one now at its position is taken, or the
            // last: with A, B, C and C selected at 2, removing C selects B at 1.
            if (row < 0 && !m_keys.isEmpty())
                row = std::min(std::max(m_selected, 0), int(m_keys.size()) - 1);
            setSelected(row);
        }
    }
    QStringList edited;
    if (!changes.changed.isEmpty()) {
        const QSet<QString> changed(changes.changed.cbegin(), changes.changed.cend());
        // Walking m_keys gives the edited keys in list order and leaves out those not shown. They
        // keep their places, even if they no longer match, until the next rebuild or refresh.
        for (const QString &key : std::as_const(m_keys))
            if (changed.contains(key))
                edited.append(key);
    }
    if (!edited.isEmpty())
        Q_EMIT rowsEdited(edited);
}

void ShownList::appendKey(const QString &key) {
    m_keys.append(key);
    // m_order has no row for the new key, so the next rebuild or refresh filters and sorts in
    // full, and the key stays only if the table has it and it passes.
    m_orderValid = false;
    Change change;
    change.incremental = true;
    change.touched.insert(key);
    Q_EMIT changed(change);
}
