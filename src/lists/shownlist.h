#pragma once

#include "caselesstext.h"
#include "searchtexts.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TCompetitorTable;
struct CompetitorChanges;

// The competitors the competitors page lists, in their order: the table filtered by the search
// settings and sorted by two sort fields, then the key. The page's handlers call it: the search
// box's change (setSearchText), the field chooser, "Whole Cell", the sort choosers, the reset
// button (resetFilter), and rebuild() wherever the list is asked to rebuild.
//
// Sorting compares collation keys. Each competitor's sort text (the sort forms of both fields
// and the key, joined by "|") and its key are made once and kept until the competitor or the
// sort fields change; changes reach it through noteChanges(), which the page connects to the
// open event's competitorRowsChanged. Every change of the table must be told so.
//
// The searched texts are kept likewise. On a large table the texts of the search a keystroke
// starts with ("Anywhere") can be made on a worker thread whenever none are kept (after a load,
// a change of day or of fields), so that the first keystroke finds them made.
class ShownList : public QObject {
    Q_OBJECT
public:
    // The count badge's text colours, as RGB.
    static constexpr unsigned AllShownColour = 0x008000;
    static constexpr unsigned FilteredColour = 0xFF0000;

    ShownList(const TCompetitorTable &table, const QStringList &fieldKeys,
              const QLocale &locale = QLocale(), QObject *parent = nullptr);
    ~ShownList() override;

    // The field keys in field-list order (FieldKeys): "Anywhere" searches them in this order.
    void setFieldKeys(const QStringList &fieldKeys);
    const QStringList &fieldKeys() const { return m_fieldKeys; }
    void setLocale(const QLocale &locale);
    // From this many competitors on, the texts of "Anywhere" are made on a worker while the list
    // has none; 0 (as made): always at the first search, on the caller's thread.
    void setBackgroundTextsFrom(int competitors) { m_backgroundFrom = competitors; }
    // What the competitors page asks for: below it the first search costs a few milliseconds.
    static constexpr int BackgroundTextsFrom = 5000;

    // The search settings. Each setter does what a change of its control does.
    QString searchText() const { return m_text; }
    void setSearchText(const QString &text); // rebuilds (every keystroke)
    // The field key to search, empty for "Anywhere". Rebuilds unless "Search in found" is on.
    QString searchField() const { return m_field; }
    void setSearchField(const QString &fieldKey);
    bool wholeCell() const { return m_wholeCell; }
    void setWholeCell(bool on); // rebuilds
    bool searchInFound() const { return m_inFound; }
    void setSearchInFound(bool on); // takes effect at the next rebuild
    QString sortField() const { return m_sort1; }
    QString secondSortField() const { return m_sort2; }
    void setSortFields(const QString &first, const QString &second); // rebuilds

    // "Anywhere", whole cell and search in found off, an empty text; then one rebuild.
    void resetFilter();

    // While set, the next rebuild only clears it.
    bool suppressed() const { return m_suppressed; }
    void setSuppressed(bool on);

    // Filters and sorts again from the settings; the first row is selected.
    void rebuild();
    // The table changed (another terminal's lines, a load, a compaction, a bulk tool): the
    // filter in effect is applied again, whatever the controls show now (the summary table
    // leaves them neutral), the sort too, and the selected competitor stays selected by key;
    // when it is gone, its nearest neighbour in the old order still listed is. The suppress
    // flag is left alone.
    void refresh();

    // Which competitors changed in the table: their kept sort keys are dropped, removed keys
    // leave the list at once, changed ones that are shown are told through rowsEdited.
    void noteChanges(const CompetitorChanges &changes);

    // A key put at the end of the list between rebuilds (a vacancy opened in the editor).
    void appendKey(const QString &key);

    const QStringList &keys() const { return m_keys; }
    int count() const { return int(m_keys.size()); }
    int selected() const { return m_selected; }
    void setSelected(int row);
    // Every competitor of the table is shown.
    bool showsAll() const;
    unsigned badgeColour() const { return showsAll() ? AllShownColour : FilteredColour; }

    // What the last change of the list touched, for a model that updates rows. With
    // `incremental`, keys not in `touched` kept their relative order and stayed in or out;
    // otherwise anything may have moved.
    struct Change {
        bool incremental = false;
        QSet<QString> touched;
        // The list followed the table (refresh): a view keeps where it was scrolled.
        bool keepsPlace = false;
    };

Q_SIGNALS:
    // The list became keys() (after a rebuild, a removal or an append).
    void changed(const ShownList::Change &change);
    // Shown competitors whose fields changed (their rows show other texts).
    void rowsEdited(const QStringList &keys);
    void selectedChanged(int row);
    // A search setting (text, field, whole cell, search in found, sort fields) or the suppress
    // flag took another value, by a control or from code; controls that show them follow.
    void settingsChanged();

private:
    // What is kept of one competitor, by table row while the rows match the table's keys.
    struct RowCache {
        QString key;
        QString sortText; // SortValue(first) + "|" + SortValue(second) + "|" + key
        std::optional<CaselessText::Key> sortKey;
    };
    // One search that made the list: a text in a field ("" for "Anywhere"), whole or within.
    struct Criterion {
        QString field;
        bool wholeCell = false;
        QString text;
    };
    // What a rebuild tests each row against: every one of the searches (none: every row).
    struct Search {
        SearchedFields read;                   // what is read of each row
        QString pattern;                       // upper-cased search text (Ё as Е unless whole)
        QStringList words;                     // its words, when it has several
        std::vector<QString> *texts = nullptr; // m_upper's subjects for the searched field
    };
    // The key of m_upper's subjects for a criterion: "Whole Cell" keeps Ё, the others read it
    // as Е.
    static QString subjectsKey(const Criterion &criterion);
    using Searches = std::vector<Search>;
    // Whether a row's subject, made once into `texts` (by row), matches the pattern.
    bool matches(int row, const Search &search) const;
    bool passes(int row, const Searches &searches) const;
    // The steps of a rebuild.
    void dropStaleCaches();
    Search searchFor(const Criterion &criterion);
    void noteCriterion();
    // Whether the last order can stand with only the reported competitors placed again.
    bool sameFilter(bool refreshing) const;
    bool onlyTouchedMoved(bool sameFilter) const;
    // `onlyShown`: a touched row not shown before stays out (search in found).
    std::vector<int> placeTouched(const Searches &searches, bool onlyShown);
    std::vector<int> filterAndSort(const Searches &searches, bool onlyShown);
    // The rows in their new order become the list; `keepPlace` keeps the selected competitor.
    void publish(std::vector<int> shown, bool keepPlace, bool sameFilter);
    int keptSelection(const QStringList &before, int selectedBefore) const;
    // The rows of the reported competitors, in row order, each marked 1 in `mark`.
    std::vector<int> touchedRows(std::vector<char> &mark) const;
    // Marks (1) the rows of the competitors the list shows now.
    std::vector<char> shownRows() const;
    // Made once and kept in the row's cache.
    const CaselessText::Key &sortKeyOf(int row);
    bool sortsBefore(int a, int b) const;
    QString sortStamp() const;
    QString cacheStamp() const;
    // Lines the kept rows up with the table's rows again (by key: both are in key order); rows
    // new to the table start with nothing kept.
    void align();
    void forget(int row);
    void forgetAll();
    void forgetTexts();
    // The worker's texts of "Anywhere": started when none are kept and no search about to run
    // reads them; taken (waiting for the worker if need be) by the first search that does.
    void startTextBuild();
    void takeBuiltTexts(std::vector<QString> &texts);
    // Whether the kept rows are those of `keys`, one for one (nothing added or removed).
    bool keptRowsAre(const QStringList &keys) const;
    void mergeBuiltTexts(SearchTextBuild::Texts &built, std::vector<QString> &texts);
    void settingsMoved() { m_settingsMoved = true; }
    // After a setter stored its value: `moved` when the value is another (`sort`: a sort
    // field); the rebuild the setting asks for, then settingsChanged.
    void settingSet(bool moved, bool rebuildNow, bool sort = false);

    const TCompetitorTable &m_table;
    QStringList m_fieldKeys;
    CaselessText m_caseless;

    QString m_text;
    QString m_field;
    bool m_wholeCell = false;
    bool m_inFound = false;
    QString m_sort1 = QStringLiteral("NUMBER");
    QString m_sort2 = QStringLiteral("CLASS");
    bool m_suppressed = false;

    QStringList m_keys;
    int m_selected = -1;
    // The searches that made the list, in order (several under search in found), which a
    // refresh applies again.
    std::vector<Criterion> m_criteria;

    // Kept while the competitor and the sort fields are unchanged.
    std::vector<RowCache> m_rows;
    // What the kept sort keys were made for: both fields, the current day and the padded
    // widths of the fields that pad.
    QString m_sortStamp;
    // Upper-cased subjects per searched field ("" for "Anywhere"), by row (null: not made);
    // kept likewise, for the days they were made for.
    QHash<QString, std::vector<QString>> m_upper;
    QString m_upperStamp;
    int m_backgroundFrom = 0;
    // The worker's texts while not yet taken, and the competitors the table reported since it
    // copied the table: their texts are made again here.
    std::unique_ptr<SearchTextBuild> m_build;
    QSet<QString> m_changedSinceBuild;

    // The rows of m_keys in their order, while m_orderValid (after a rebuild).
    std::vector<int> m_order;
    bool m_orderValid = false;
    // Reported competitors up to which a rebuild under the same settings places only them.
    static constexpr qsizetype IncrementalLimit = 512;

    // Since the last rebuild: the keys the table reported, and whether the sort (or what the
    // kept keys were made for) or the search settings changed.
    QSet<QString> m_touched;
    bool m_settingsMoved = true;
    bool m_searchMoved = false;
    // The last order came from a refresh (the searches in effect), not from the settings.
    bool m_orderByCriteria = false;
};
