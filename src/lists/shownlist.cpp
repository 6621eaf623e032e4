#include "shownlist.h"

#include "competitortable.h"
#include "eventjournal.h"

#include <algorithm>

namespace {

const QString kNumber = QStringLiteral("NUMBER");
const QString kZabeg = QStringLiteral("ZABEG");
const QChar kBar = QLatin1Char('|');

} // namespace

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
    m_fieldKeys = fieldKeys;
    m_upper.clear();
    settingsMoved();
}

void ShownList::setLocale(const QLocale &locale) {
    m_caseless = CaselessText(locale);
    forgetAll();
    settingsMoved();
}

void ShownList::setSearchText(const QString &text) {
    if (text != m_text)
        settingsMoved();
    m_text = text;
    rebuild();
}

void ShownList::setSearchField(const QString &fieldKey) {
    if (fieldKey != m_field)
        settingsMoved();
    m_field = fieldKey;
    if (!m_inFound)
        rebuild();
}

void ShownList::setWholeCell(bool on) {
    if (on != m_wholeCell)
        settingsMoved();
    m_wholeCell = on;
    rebuild();
}

void ShownList::setSortFields(const QString &first, const QString &second) {
    if (first != m_sort1 || second != m_sort2)
        settingsMoved();
    m_sort1 = first;
    m_sort2 = second;
    rebuild();
}

void ShownList::resetFilter() {
    if (!m_field.isEmpty() || m_wholeCell || m_inFound || !m_text.isEmpty())
        settingsMoved();
    m_field.clear();
    m_wholeCell = false;
    m_inFound = false;
    m_text.clear();
    rebuild();
}

void ShownList::setSelected(int row) {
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
    return m_sort1 + kBar + m_sort2 + kBar + width(m_sort1) + kBar + width(m_sort2) + kBar +
           cacheStamp();
}

void ShownList::forget(const QString &key) {
    m_sortKeys.remove(key);
    for (auto &perField : m_upper)
        perField.remove(key);
}

void ShownList::forgetAll() {
    m_sortKeys.clear();
    m_upper.clear();
}

const QString &ShownList::upperText(int row, const QString &key, const QString &field) const {
    QHash<QString, QString> &perKey = m_upper[field];
    auto it = perKey.find(key);
    if (it != perKey.end())
        return *it;
    QString subject;
    if (field.isEmpty()) {
        for (const QString &fieldKey : m_fieldKeys) {
            subject += m_table.FieldValue(row, fieldKey);
            subject += kBar;
        }
    } else {
        subject = m_table.FieldValue(row, field);
    }
    return *perKey.insert(key, m_caseless.upper(subject));
}

bool ShownList::matches(int row, const QString &pattern) const {
    const QString &subject = upperText(row, m_table.KeyAt(row), m_field);
    if (m_wholeCell)
        return subject == pattern;
    return !pattern.isEmpty() && subject.contains(pattern);
}

void ShownList::rebuild() {
    if (m_suppressed) {
        m_suppressed = false;
        return;
    }
    const QString upperStamp = cacheStamp();
    if (upperStamp != m_upperStamp) {
        m_upper.clear();
        m_upperStamp = upperStamp;
    }
    const QString stamp = sortStamp();
    if (stamp != m_sortStamp) {
        m_sortKeys.clear();
        m_sortStamp = stamp;
        settingsMoved();
    }

    std::vector<char> candidate;
    if (m_inFound) {
        candidate.assign(size_t(m_table.Count()), 0);
        for (const QString &key : std::as_const(m_keys)) {
            const int row = m_table.IndexOfKey(key);
            if (row >= 0)
                candidate[size_t(row)] = 1;
        }
    }
    const bool takeAll = m_text.isEmpty() && m_field.isEmpty();
    const QString pattern = m_caseless.upper(m_text);

    // Sort keys are made for the rows that have none first; only then are they pointed to (a
    // later insertion could move them).
    std::vector<std::pair<const CaselessText::Key *, QString>> taken;
    std::vector<int> rows;
    for (int row = 0, n = m_table.Count(); row < n; ++row) {
        if (m_inFound && !candidate[size_t(row)])
            continue;
        if (!takeAll && !matches(row, pattern))
            continue;
        rows.push_back(row);
        const QString key = m_table.KeyAt(row);
        if (!m_sortKeys.contains(key)) {
            SortEntry entry;
            entry.text = m_table.SortValue(row, m_sort1) + kBar + m_table.SortValue(row, m_sort2) +
                         kBar + key;
            entry.key = m_caseless.sortKey(entry.text);
            m_sortKeys.insert(key, std::move(entry));
        }
    }
    taken.reserve(rows.size());
    for (const int row : rows) {
        QString key = m_table.KeyAt(row);
        const CaselessText::Key *sortKey = &m_sortKeys.find(key)->key;
        taken.emplace_back(sortKey, std::move(key));
    }
    std::sort(taken.begin(), taken.end(),
              [](const auto &a, const auto &b) { return a.first->compare(*b.first) < 0; });

    QStringList keys;
    keys.reserve(qsizetype(taken.size()));
    for (auto &entry : taken)
        keys.append(std::move(entry.second));
    m_keys = std::move(keys);

    Change change;
    change.incremental = !m_settingsMoved;
    change.touched = std::move(m_touched);
    m_touched.clear();
    m_settingsMoved = false;
    m_selected = m_keys.isEmpty() ? -1 : 0;
    Q_EMIT changed(change);
    Q_EMIT selectedChanged(m_selected);
}

void ShownList::noteChanges(const CompetitorChanges &changes) {
    if (changes.reset) {
        forgetAll();
        settingsMoved();
        return;
    }
    for (const QStringList *list : {&changes.added, &changes.changed, &changes.removed}) {
        for (const QString &key : *list) {
            forget(key);
            m_touched.insert(key);
        }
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
            Q_EMIT changed(change);
            int row = selectedKey.isEmpty() ? -1 : int(m_keys.indexOf(selectedKey));
            if (row < 0 && !m_keys.isEmpty())
                row = std::min(std::max(m_selected, 0), int(m_keys.size()) - 1);
            setSelected(row);
        }
    }
    QStringList edited;
    if (!changes.changed.isEmpty()) {
        const QSet<QString> changed(changes.changed.cbegin(), changes.changed.cend());
        for (const QString &key : std::as_const(m_keys))
            if (changed.contains(key))
                edited.append(key);
    }
    if (!edited.isEmpty())
        Q_EMIT rowsEdited(edited);
}

void ShownList::appendKey(const QString &key) {
    m_keys.append(key);
    Change change;
    change.incremental = true;
    change.touched.insert(key);
    Q_EMIT changed(change);
}
