#pragma once

// Target: orvanta_start_ui (src/start/ui.cmake).

#include <QDialog>
#include <QStyledItemDelegate>

#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QStringListModel;

// Draws a latecomers entry ("time;NUMBER;CLASS;SURNAME NAME;TEAM") in one 60-pixel row: the parts
// at fixed places and sizes on alternating light yellow and white, navy when selected; the
// row's lowest pixel line stays unfilled, which separates the entries. A sixth part (the
// not-started mark as stored) is drawn in red at the right.
class LateEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int EntryHeight = 60;
    static constexpr QRgb EvenBackground = 0xFFF8B0;
    static constexpr QRgb SelectedBackground = 0x000080;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The latecomers dialog: the competitors who missed their start time and have not started,
// one of whom the operator picks to be started now. OK (`BitBtn1`, the default button) takes
// the selected entry's number into `SelectedNum`; Cancel, Escape or any other close leaves it
// empty.
class TLateCompetitors : public QDialog {
    Q_OBJECT
public:
    static constexpr QRgb Background = 0xA6CAF0; // sky blue

    explicit TLateCompetitors(QWidget *parent = nullptr);

    // Shows `entries` (already in their order, as StartDesk::lateEntries() gives them) with the
    // last one selected, runs the dialog modally, centred on its parent, and returns the chosen
    // number: none on Cancel, Escape or an OK over an empty list.
    std::optional<QString> chooseNumber(const QStringList &entries);

    // The dialog's size within a main window of `area`: the list's width and up to
    // fourteen entries.
    static QSize fittedSize(QSize area);

    // The parts the window is made of, for the caller and tests.
    void setEntries(const QStringList &entries);
    QStringList entries() const;
    int selectedRow() const; // -1: nothing selected
    QString selectedNumber() const;
    QListView *list() const { return m_list; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringListModel *m_model;
    QListView *m_list;
    QLabel *m_selectedNum;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
