#pragma once

#include <QString>

// The form in which the numbers of starts are compared: the log's lines, the started numbers,
// the grid's cells, the big clock's lines, the latecomers and the voiding of a start all meet a
// number through this one function, so that a number compares the same everywhere.
inline QString startNumberKey(const QString &number) {
    return number;
}

inline bool sameStartNumber(const QString &a, const QString &b) {
    return startNumberKey(a) == startNumberKey(b);
}
