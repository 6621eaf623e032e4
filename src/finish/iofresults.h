#pragma once

#include "finishresults.h"
#include "iofxml.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class TCompetitorTable;

// The results of a day as an IOF XML 3.0 ResultList: a ClassResult per class (with its course
// where the class has one), a PersonResult per competitor read out, with bib number, start,
// finish and running time, the position only for OK, the status and a SplitTime for every
// control of the course, those not taken marked "Missing". Times of day are on the event's date
// (`now`'s date when it has none); a finish before the start is on the next day.
namespace IofResults {

QByteArray WriteResultList(const TCompetitorTable &table, const FinishResults &results,
                           const QList<Course> &courses, const IofXml::EventInfo &event,
                           const QDateTime &now, const QString &onlyClass = {});

// The standard's status of a status text as FinishEntry keeps it.
QString StatusName(const QString &statusText);

} // namespace IofResults
