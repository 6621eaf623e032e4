#pragma once

#include "cardoperations.h"

#include <QString>

// The form in which the numbers of starts are compared: the log's lines, the started numbers,
// the grid's cells, the big clock's lines, the latecomers and the voiding of a start all meet a
// number through this one function, so that a number compares the same everywhere. It is the
// form the card holds (0101 is 101, 57.02 is 57.2), in which the desk writes and logs a start.
inline QString startNumberKey(const QString &number) {
    return CardText::canonicalStartNumber(number);
}

inline bool sameStartNumber(const QString &a, const QString &b) {
    return startNumberKey(a) == startNumberKey(b);
}
