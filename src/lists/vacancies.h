#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class CaselessText;
class TCompetitorTable;

// Spare places in the classes: competitors without a surname, which may already hold a class, a
// number and a start time. What the three vacancy windows list, and the changes they ask for.
//
// Classes are told apart without regard to case throughout (the class list, its counts, the
// lines of a class, the add table), so that a vacancy of "м21" is listed with those of "М21"
// instead of under a class item that shows none of them.
class Vacancies {
public:
    // One vacancy, its fields as FieldValue gives them (" " when blank).
    struct Vacancy {
        QString cls;
        QString number;
        QString start;
        QString key;
    };
    // A class of the vacancies window: its text (the first spelling met) and how many vacancies
    // it has.
    struct ClassItem {
        QString cls;
        int count = 0;
        QString text() const; // "CLASS: n"
    };
    // A row of the add table.
    struct AddRow {
        QString cls;
        int total = 0;    // competitors of the class, vacancies included
        int reserves = 0; // its vacancies
    };

    static bool IsVacancy(const TCompetitorTable &table, int row);
    // Every vacancy, in table order.
    static QList<Vacancy> Collect(const TCompetitorTable &table);

    // "CLASS|NUMBER|START|key" and "NUMBER|CLASS|START|key"; a line's key is its last part.
    static QString VacancyLine(const Vacancy &v);
    static QString DeletionLine(const Vacancy &v);
    static QString KeyOfLine(const QString &line);

    // The distinct classes of the vacancies, sorted, with their counts.
    static QList<ClassItem> ClassItems(const QList<Vacancy> &vacancies, const CaselessText &text);
    // The vacancy lines of one class, in table order.
    static QStringList LinesOfClass(const QList<Vacancy> &vacancies, const QString &cls,
                                    const CaselessText &text);
    // The deletion lines of every vacancy, sorted as text (so by number first).
    static QStringList DeletionLines(const QList<Vacancy> &vacancies, const CaselessText &text);

    // One row per distinct class of the competitors (those without a class left out), sorted.
    static QList<AddRow> AddRows(const TCompetitorTable &table, const CaselessText &text);
    // "Auto": Total x percentage / 100 - Reserves, truncated; "0" when that is 0 or less. A
    // percentage that is not a whole number counts as 0.
    static QString AutoAdd(const AddRow &row, const QString &percentText);
    // How many vacancies an Add cell asks for: its whole number, 0 for any other text or a
    // negative number.
    static int AddCount(const QString &cell);

    // New vacancies: for each (class, Add cell) in order, AddCount() competitors with fresh keys
    // whose only field is the class. Returns their keys in the order made.
    static QStringList Add(TCompetitorTable &table, const QList<std::pair<QString, QString>> &rows);
    // Removes the competitors of these keys; keys no longer in the table are skipped. Returns
    // the keys removed.
    static QStringList Remove(TCompetitorTable &table, const QStringList &keys);
};
