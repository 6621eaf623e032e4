#pragma once

#include "caselesstext.h"
#include "competitortable.h"

#include <QFuture>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

// What a competitor search reads of a row: the field it looks in, or under "Anywhere" (an empty
// field) every field of the list joined by "|", upper-cased; Ё is read as Е unless the whole
// cell must match. Holds no reference to a table, so a worker can use a copy of it.
class SearchedFields {
public:
    SearchedFields(const TCompetitorTable &table, const QStringList &fieldKeys,
                   const QString &field, bool wholeCell);

    const QString &field() const { return m_field; }
    bool wholeCell() const { return m_wholeCell; }
    // The text a search compares for `row` of `table` (a table of the same layout).
    QString textOf(const TCompetitorTable &table, int row, const CaselessText &caseless) const;

private:
    QString m_field;
    QStringList m_keys;         // the field read at each place
    std::vector<int> m_columns; // their stored columns, -1 for one read through FieldValue
    bool m_wholeCell = false;
};

// The texts of the search every keystroke starts with ("Anywhere", Ё as Е) for every row, made
// on a thread of Qt's pool from a copy of the table taken at the start, so the window thread
// shares nothing the worker writes. The texts are those of the table as it was then: rows
// changed since must be made again by the caller.
class SearchTextBuild {
public:
    struct Texts {
        QStringList keys;           // the copy's keys, in row order
        std::vector<QString> texts; // by row of the copy
    };

    SearchTextBuild(const TCompetitorTable &table, const QStringList &fieldKeys,
                    const QLocale &locale);
    // Stops the worker at its next step; it owns all it reads, so it may finish later.
    ~SearchTextBuild();
    SearchTextBuild(const SearchTextBuild &) = delete;
    SearchTextBuild &operator=(const SearchTextBuild &) = delete;

    bool isFinished() const { return m_future.isFinished(); }
    // The texts, waiting for the worker when it has not finished. Once.
    Texts take();

private:
    QFuture<Texts> m_future;
};
