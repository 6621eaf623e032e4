#pragma once

#include "classsplits.h"
#include "finishtexts.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QSettings;

// The paper a split ticket is printed on: a receipt roll of 58 or 80 mm, or an A4 page.
enum class TicketPaper { Receipt58, Receipt80, A4 };

// The paper's width and the part of it printed on, in millimetres.
struct TicketPaperSize {
    qreal widthMm;
    qreal printableMm;
    static TicketPaperSize of(TicketPaper paper);
};

// The paper and printer of this terminal's tickets, stored in the user's settings
// ("Finish/TicketPaper": 58, 80 or A4; "Finish/TicketPrinter": empty for the default printer;
// "Finish/TicketAfterRead": a ticket printed after every read).
struct TicketSettings {
    TicketPaper paper = TicketPaper::Receipt80;
    QString printer;
    bool afterEveryRead = false;
    static TicketSettings load(QSettings &settings);
    void save(QSettings &settings) const;
};

// What a split ticket says, in the shown language, before it is laid out on paper.
struct SplitTicket {
    QString eventTitle;
    QString name; // "Surname Name", or the card's number for a card nobody has
    QString number;
    QString cls;
    QString time;   // the running time, H:MM:SS; empty when unknown
    QString place;  // OK only
    QString status; // the status's shown name
    QString points; // a score course's points after the penalty; empty on a line course
    bool ok = false;
    struct Row {
        QString index;   // "1", …; empty for the finish row
        QString control; // the station code, or the finish's name
        QString leg;
        QString total;
        QString place;
        bool taken = true;
    };
    QList<Row> rows;
    QString missing; // the codes missing, "32, 33"; empty when none
    QDateTime printedAt;
    FinishTexts texts;

    // The ticket of `entry` (one of `results`): its legs with their places among its class.
    static SplitTicket of(const FinishResults &results, const FinishEntry &entry,
                          const QList<Course> &courses, const QString &eventTitle,
                          const FinishTexts &texts, const QDateTime &printedAt);
};
