#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include "listcopy.h"

#include <QDialog>
#include <QStyledItemDelegate>

class Captions;
class QListWidget;
class QPushButton;

// Draws the export field list's items alternately white and grey, the selected one navy.
class ExportFieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr QRgb OddBackground = 0xD0D0D0;
    static constexpr QRgb SelectedBackground = 0x000080;
    // Rows tall enough to tick with a finger.
    static constexpr int ItemHeight = 36;
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// The export field chooser: "Index" and the fourteen fields, each with a tick. The ticks stay
// as the user leaves them for as long as the window lives (the run of the program). The caller
// sets the title and runs it; OK (`SaveBtn`) sets the title to "OK" and closes.
class TExportFields : public QDialog {
    Q_OBJECT
public:
    explicit TExportFields(const Captions &captions, QWidget *parent = nullptr);

    // Runs the window modally under `title`; true when it was closed with OK.
    bool choose(const QString &title);
    const ExportFieldChoice &choice() const { return m_choice; }

    QListWidget *list() const { return m_lb; }
    QPushButton *okButton() const { return m_save; }
    QPushButton *exitButton() const { return m_exit; }

public Q_SLOTS:
    void SaveBtnClick();
    void ExitBtnClick();
    // The items again from the captions, ticked as the choice says.
    void fillItems();

private:
    const Captions &m_captions;
    ExportFieldChoice m_choice;
    QListWidget *m_lb;
    QPushButton *m_save;
    QPushButton *m_exit;
};
