#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include "vacancies.h"

#include <QDialog>

class CaselessText;
class NumberEdit;
class QCheckBox;
class QListWidget;
class QPushButton;
class QTableWidget;

// The three vacancy windows report their result through their title: the caller's starting
// title stays when the window is closed any other way than by its result buttons.

// The vacancies window (`TReserves`): the classes of the vacancies with their counts
// (`Classes`) and the vacancies of the chosen class (`Numbers`); OK (enabled while the vacancy
// list has the focus) asks for the selected vacancy in the editor, Add and Delete for the
// other two windows.
class TReserves : public QDialog {
    Q_OBJECT
public:
    static const QString AskTitle; // "Vacancies"

    explicit TReserves(QWidget *parent = nullptr);

    // Shows the window modally over `vacancies`; returns the title it closed with: "OK", "Add",
    // "Delete", or the starting title for cancel.
    QString ask(const QList<Vacancies::Vacancy> &vacancies, const CaselessText &text);
    // Fills the lists as the window does when shown (first class and its first line selected).
    void setVacancies(const QList<Vacancies::Vacancy> &vacancies, const CaselessText &text);
    // The key of the selected vacancy line; empty without one.
    QString selectedKey() const;

    QListWidget *classList() const { return m_classes; }
    QListWidget *vacancyList() const { return m_numbers; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_askTitleShown;
    void showClass(int row);
    void toVacancies();
    void finish(const QString &result);

    QListWidget *m_classes;
    QListWidget *m_numbers;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_add;
    QPushButton *m_delete;
    QList<Vacancies::Vacancy> m_vacancies;
    QList<Vacancies::ClassItem> m_items;
    const CaselessText *m_text = nullptr;
};

// The add window (`TAddReserv`): per class its competitors, its vacancies and how many to add
// (the only cell to edit); "Auto" proposes a percentage of each class less its vacancies.
class TAddReserv : public QDialog {
    Q_OBJECT
public:
    static const QString AskTitle; // "Add vacancies"
    static inline const QString DesignHeaders = QStringLiteral("Class;Total;Reserves;Add");

    explicit TAddReserv(QWidget *parent = nullptr);

    // The column titles, from the caption that lists them (split at ";" only).
    void setHeaders(const QStringList &headers);
    // Shows the window modally over `rows` with every Add cell empty; true when it closed by OK.
    bool ask(const QList<Vacancies::AddRow> &rows);
    void setRows(const QList<Vacancies::AddRow> &rows);
    // Each class with its Add cell as it reads, in row order.
    QList<std::pair<QString, QString>> addCells() const;

    QTableWidget *table() const { return m_grid; }
    NumberEdit *percentBox() const { return m_percent; }
    QPushButton *autoButton() const { return m_auto; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void SpeedButton1Click();

private:
    void toFirstAddCell();
    QString m_askTitleShown;

    QTableWidget *m_grid;
    NumberEdit *m_percent;
    QPushButton *m_auto;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QList<Vacancies::AddRow> m_rows;
};

// The delete window (`TDelReserv`): every vacancy as a line to tick (`CLB`), "Select all"
// (`CheckBox1`) ticking or unticking them all.
class TDelReserv : public QDialog {
    Q_OBJECT
public:
    static const QString AskTitle; // "Delete vacancies"

    explicit TDelReserv(QWidget *parent = nullptr);

    // Shows the window modally over the deletion lines, none ticked; true when it closed by OK.
    bool ask(const QStringList &lines);
    void setLines(const QStringList &lines);
    // The keys of the ticked lines, in list order.
    QStringList checkedKeys() const;

    QListWidget *list() const { return m_list; }
    QCheckBox *selectAllBox() const { return m_all; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QString m_askTitleShown;
    QListWidget *m_list;
    QCheckBox *m_all;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
