/*
 * Fills a competitor table with five fixed records and turns record positions into table keys, so
 * that list tests can name the rows they expect. Rows are keyed 0 to 4 in the order they are
 * written, and keysOf gives the keys of such positions in the order asked: keysOf({2, 0}) means
 * Smith, then Иванов.
 */
#pragma once

#include "competitortable.h"
#include "fieldlists.h"

#include <QLocale>
#include <QStringList>

// A small event: numbers that pad, equal sort values, a blank class, Cyrillic and Latin names.
// Columns: NUMBER, CLASS, SURNAME, NAME, TEAM.
inline void fillSmallEvent(TCompetitorTable &table) {
    const QList<QStringList> rows = {
        {QStringLiteral("10"), QStringLiteral("М21"), QStringLiteral("Иванов"),
         QStringLiteral("Пётр"), QStringLiteral("Ока")},
        {QStringLiteral("9"), QStringLiteral("Ж21"), QStringLiteral("ёлкина"),
         QStringLiteral("Анна"), QStringLiteral("Ока")},
        {QStringLiteral("9"), QStringLiteral("Ж21"), QStringLiteral("Smith"),
         QStringLiteral("Jane"), QStringLiteral("Lynx")},
        {QStringLiteral("2"), QStringLiteral(" "), QStringLiteral("иванова"),
         QStringLiteral("Мария"), QStringLiteral(" ")},
        {QStringLiteral("11"), QStringLiteral("м21"), QStringLiteral("Yakovlev"),
         QStringLiteral("Ivan"), QStringLiteral("Lynx")},
    };
    for (int i = 0; i < rows.size(); ++i) {
        // The key comes from the position, not from the NUMBER field, since two rows share the
        // number 9.
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        const QStringList fields = {QStringLiteral("NUMBER"), QStringLiteral("CLASS"),
                                    QStringLiteral("SURNAME"), QStringLiteral("NAME"),
                                    QStringLiteral("TEAM")};
        // fields and every row must keep the same order and length, as they are paired by index.
        for (int f = 0; f < fields.size(); ++f)
            table.SetFieldValue(row, fields[f], rows[i][f]);
    }
}

inline QStringList keysOf(std::initializer_list<int> numbers) {
    QStringList keys;
    for (int n : numbers)
        keys.append(TCompetitorTable::keyForNumber(n));
    return keys;
}
