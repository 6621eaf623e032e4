/*
 * Gathers the reasons why a start may be a mistake, comparing numbers in their canonical card
 * form. The reasons are independent bits added into one value, so 1 + 4 = 5 means both already
 * started and marked not started. The table and the history are only read.
 */
#include "startchecks.h"

#include "cardoperations.h"
#include "competitortable.h"

int competitorRowOfNumber(const TCompetitorTable &table, const QString &number) {
    const QString wanted = CardText::canonicalStartNumber(number);
    const QString key = QStringLiteral("NUMBER");
    for (int row = 0; row < table.Count(); ++row) {
        if (CardText::canonicalStartNumber(table.FieldValue(row, key).trimmed()) == wanted)
            return row;
    }
    return -1;
}

StartQuestion startQuestion(const QString &number, const QList<StartLogEntry> &history,
                            const TCompetitorTable &table, const QString &cardStillOn) {
    StartQuestion q;
    q.number = number;
    const QString canonical = CardText::canonicalStartNumber(number);
    // Searched from the end, so that with several starts of one number startedAt takes the entry
    // nearest the end of the list, and older ones are not looked at.
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        if (CardText::canonicalStartNumber(history.at(i).number) == canonical) {
            q.reasons |= StartQuestion::AlreadyStarted;
            q.startedAt = history.at(i).time;
            break;
        }
    }
    const int row = competitorRowOfNumber(table, number);
    if (row < 0) {
        q.reasons |= StartQuestion::NoCompetitor;
    } else {
        const QString name = table.FieldValue(row, QStringLiteral("SURNAME")).trimmed() +
                             QLatin1Char(' ') +
                             table.FieldValue(row, QStringLiteral("NAME")).trimmed();
        // The outer trim drops the joining blank when either field is empty; with both empty the
        // competitor stays an empty text.
        q.competitor = name.trimmed();
        // The editor's not-started box leaves its caption in the day's mark; blank: none.
        if (!table.FieldValue(row, QStringLiteral("ISSTART")).trimmed().isEmpty())
            q.reasons |= StartQuestion::MarkedNotStarted;
    }
    if (!cardStillOn.isEmpty()) {
        q.reasons |= StartQuestion::SameCard;
        q.lastNumber = cardStillOn;
    }
    return q;
}
