#pragma once

#include <QString>

#include <functional>

// The texts the finish desk prints besides the event's own data (split tickets and result
// lists): as designed (English) unless made by translated().
struct FinishTexts {
    QString results = QStringLiteral("Results");
    QString resultsWithSplits = QStringLiteral("Results with splits");
    QString place = QStringLiteral("Place");
    QString number = QStringLiteral("Number");
    QString competitor = QStringLiteral("Competitor");
    QString club = QStringLiteral("Club");
    QString result = QStringLiteral("Result");
    QString behind = QStringLiteral("Behind");
    QString points = QStringLiteral("Points");
    QString cls = QStringLiteral("Class");
    QString time = QStringLiteral("Time");
    QString status = QStringLiteral("Status");
    QString control = QStringLiteral("Control");
    QString leg = QStringLiteral("Leg");
    QString finish = QStringLiteral("Finish");
    QString missing = QStringLiteral("Missing controls");
    QString printed = QStringLiteral("Printed");
    // The statuses, by their short texts "OK", "MP", "DNF", "DNS", "OT", "DSQ", "unknown".
    QString ok = QStringLiteral("OK");
    QString mispunch = QStringLiteral("Mispunch");
    QString didNotFinish = QStringLiteral("Did not finish");
    QString didNotStart = QStringLiteral("Did not start");
    QString overTime = QStringLiteral("Over time");
    QString disqualified = QStringLiteral("Disqualified");
    QString unknownCard = QStringLiteral("Unknown card");
    // What printing a ticket can answer.
    QString noPrinter = QStringLiteral("No printer is set up on this computer");
    QString printerNotFound = QStringLiteral("Printer %1 is not found");
    QString notPrinted = QStringLiteral("The ticket could not be printed on %1");

    // The shown name of a status text as FinishEntry keeps it.
    QString statusName(const QString &statusText) const;

    // Every text through `translate` (design text -> shown text).
    static FinishTexts translated(const std::function<QString(const QString &)> &translate);
    // Every text, in declaration order (what the translation must cover).
    QList<QString *> all();
};
