#pragma once

// Target: orvanta_start_ui (src/start/ui.cmake).

#include "eventjournal.h"
#include "startdraw.h"

#include <QDialog>
#include <QStyledItemDelegate>

#include <functional>

class Captions;
class DrawListModel;
class NumberEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QToolButton;

// One entry of the draw list in a 24-pixel row: number (bold), class, group, short name, club
// (italic) and start time (bold) at fixed places, each cut where the next begins; alternating
// light grey and white, navy with white text when selected.
class DrawEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int EntryHeight = 24;
    static constexpr QRgb OddBackground = 0xE0E0E0;
    static constexpr QRgb SelectedBackground = 0x000080;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The same colours for the two class lists, the text 2 pixels from the left and top.
class ClassListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// What the draw window is handed besides the event (outside the class, so that its member
// defaults may serve as the constructor's default argument).
struct DrawWindowOptions {
    // The draw's seed at each rebuild; default the calendar time.
    StartDraw::SeedSource seed;
    // Runs the merged save after OK as a journal command (which reports a failure itself);
    // default: at once, here.
    MergedSave::RunJournal runJournal;
    // Asks about fields another terminal changed too; default: none (theirs stay).
    MergeQuestions *questions = nullptr;
    // An error box (title, text) with the error icon; default a message box.
    std::function<void(const QString &, const QString &)> showError;
};

// The draw window (`TDrawWnd`, "Draw"): classes chosen in start order on the left with the
// number, start time and group settings, the draw list on the right. It shows and forwards to a
// StartDraw; nothing reaches the table before OK, which merges the fields of every listed
// competitor onto the file's records and flushes once.
class TDrawWnd : public QDialog {
    Q_OBJECT
public:
    using Options = DrawWindowOptions;

    TDrawWnd(TCompetitorTable &table, TEventJournal &journal, const Captions &captions,
             Options options = {}, QWidget *parent = nullptr);
    ~TDrawWnd() override;

    StartDraw &draw() { return m_draw; }
    DrawListModel *model() const { return m_model; }
    QListWidget *classList() const { return m_fullLB; }
    QListWidget *chosenList() const { return m_selLB; }
    QListView *drawList() const { return m_lb; }
    QComboBox *clubChoice() const { return m_team; }
    QLabel *counter() const { return m_numInLB; }
    // Keys written by the last OK (empty after a cancel).
    const QStringList &writtenKeys() const { return m_written; }

Q_SIGNALS:
    // OK wrote these competitors (their fields are in the table, their lines flushed).
    void competitorsWritten(const QStringList &keys);

public Q_SLOTS:
    void FormShow();
    void FormHide();
    // The four class buttons and a change of the club choice.
    void AddClassClick();
    void FullLBDblClick();
    void PairClick();
    void UnPairClick();
    void LineUpClick();
    void LineDownClick();
    void SplitToGroupsClick();
    void SetNumbersClick();
    void SetTimesClick();
    void OKClick();
    void CancelClick();
    // Fills the club choice from the field names (after a translation).
    void fillClubChoice();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QToolButton *button(const char *name, const QString &text, void (TDrawWnd::*slot)());
    void showClasses();
    void drawRebuilt();
    void pairsCounted();
    void updateMoveButtons();
    int selectedEntry() const;
    void selectEntry(int row);

    TCompetitorTable &m_table;
    TEventJournal &m_journal;
    const Captions &m_captions;
    Options m_options;
    StartDraw m_draw;
    DrawListModel *m_model;
    QStringList m_written;

    QListWidget *m_fullLB = nullptr;
    QListWidget *m_selLB = nullptr;
    QListView *m_lb = nullptr;
    QComboBox *m_team = nullptr;
    QLabel *m_numInLB = nullptr;
    NumberEdit *m_firstNum = nullptr;
    NumberEdit *m_numInc = nullptr;
    QLineEdit *m_firstStart = nullptr;
    NumberEdit *m_interval = nullptr;
    NumberEdit *m_numZabeg = nullptr;
    QToolButton *m_addClass = nullptr;
    QToolButton *m_removeClass = nullptr;
    QToolButton *m_classUp = nullptr;
    QToolButton *m_classDown = nullptr;
    QToolButton *m_pair = nullptr;
    QToolButton *m_unPair = nullptr;
    QToolButton *m_lineUp = nullptr;
    QToolButton *m_lineDown = nullptr;
};
