#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include "shownlist.h"
#include "splitpage.h"

#include <functional>

class Captions;
class CompetList;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TCompetitorTable;

// The competitors page (`CompetitorsTS`). The left panel holds the competitor list with the
// clipboard, draw and list buttons and the count badge above it, and below it the add and
// vacancy buttons, the search panel and the two sort choosers with the number button; the
// right panel (`CompRightPanel`) holds the summary table. The page owns the shown list; its
// controls change the list's settings and follow them when code changes them.
//
// What it hands to the windows built on it: editRequested (a row's double click, Enter routed
// to it by the main window, the count badge for all shown), addRequested (`AddCompetitor`, F2),
// the buttons of the later tools by object name (bulkButton), the right panel's content
// (setSummaryPanel) and the extra field of the rows (setExtraField).
class CompetitorsPage : public SplitPage {
    Q_OBJECT
public:
    // The width the search panel's controls take when the panel has room to spare.
    static constexpr int FilterPanelWidth = 465;

    // The table and captions must outlive the page.
    CompetitorsPage(const TCompetitorTable &table, const Captions &captions,
                    QWidget *parent = nullptr);
    ~CompetitorsPage() override;

    ShownList &shownList() { return m_shown; }
    const ShownList &shownList() const { return m_shown; }
    CompetList *list() const { return m_list; }
    QLineEdit *searchBox() const { return m_find; }
    QComboBox *fieldBox() const { return m_field; }
    QCheckBox *wholeCellBox() const { return m_wholeCell; }
    QCheckBox *inFoundBox() const { return m_inFound; }
    QComboBox *sortBox() const { return m_sort1; }
    QComboBox *secondSortBox() const { return m_sort2; }
    QToolButton *resetButton() const { return m_filterOff; }
    QPushButton *countBadge() const { return m_badge; }
    QToolButton *addButton() const { return m_add; }
    // A button of the page by its object name (`LBcopy`, `LBpaste`, `Draw`, `PrintList`,
    // `PrintNumbers`, `Vacancy`, `CheckEvent`, `SetNumbers`, `AddCompetitor`), null for another
    // name.
    QToolButton *bulkButton(const QString &name) const;

    // The summary table's widget for the right panel; the page takes it over (a former one
    // is deleted).
    void setSummaryPanel(QWidget *summary);
    QWidget *summaryPanel() const { return m_summary; }
    // The summary table's row field, shown at the end of each row's year line where the row
    // does not show that field anyway; the rows are drawn again.
    void setExtraField(const QString &fieldKey);
    // While it answers true, a journal command rewrites the table elsewhere: nothing reads it.
    void setTableBusy(std::function<bool()> busy);

    // Up and Down in the search box move the selected row (not past either end); true when the
    // key was one of them, which the search box then never sees.
    bool CompFindKeyDown(int key);

public Q_SLOTS:
    // Rebuilds the shown list from the search box's text and the other settings.
    void CompFindChange();
    // The table changed: the list keeps its filter, its selected competitor and its place.
    void refreshList() { m_shown.refresh(); }
    void FilterOffClick();
    void CompletedCellClick();
    void FindCompFieldCBChange();
    void CompFindEnter();
    void CompFindExit();
    // The page is shown: the search box takes the focus.
    void CompetitorsTSShow();
    // Asks for the editor on the selected row, or on all shown rows; nothing without rows.
    void requestEdit(bool allShown = false);
    // Asks for the editor on a new competitor while the add button is enabled.
    void requestAdd();

Q_SIGNALS:
    void editRequested(bool allShown);
    void addRequested();
    // The search box took the focus (true) or lost it: the main window shows or hides the
    // on-screen keyboard's button, and on leaving closes the keyboard.
    void searchFocusChanged(bool inSearchBox);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildList(QVBoxLayout *column);
    QWidget *buildDown();
    QToolButton *makeButton(const char *name, const QString &caption, const QString &hint,
                            QWidget *parent);
    void fillBoxes();
    void followSettings();
    void showCount();
    void layOutFilterPanel();
    QString fieldKeyAt(int position) const;

    const TCompetitorTable &m_table;
    const Captions &m_captions;
    ShownList m_shown;

    CompetList *m_list = nullptr;
    QPushButton *m_badge = nullptr;
    QList<QToolButton *> m_buttons;
    QToolButton *m_add = nullptr;
    QWidget *m_down = nullptr;
    QWidget *m_filterPanel = nullptr;
    QLineEdit *m_find = nullptr;
    bool m_findYellow = false;
    QToolButton *m_filterOff = nullptr;
    QComboBox *m_field = nullptr;
    QCheckBox *m_wholeCell = nullptr;
    QCheckBox *m_inFound = nullptr;
    QComboBox *m_sort1 = nullptr;
    QComboBox *m_sort2 = nullptr;
    QVBoxLayout *m_summaryLayout = nullptr;
    QWidget *m_summary = nullptr;
};
