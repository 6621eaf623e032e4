#pragma once

#include "finishresults.h"
#include "finishtexts.h"
#include "listoutput.h"

#include <QList>
#include <QString>

#include <optional>

class TCompetitorTable;
struct TEventSettings;

// The results of a day as a printed list (painted, printed or written as HTML by the list
// output): one group per class in the results' order, each competitor on a line with place,
// number, name, club, result (the running time when OK, else the status), time behind the
// class's winner and, where the class runs a score course, points. With splits, each competitor
// has a further line: every control with the time since the start, the leg's time and its place
// in the class, then the finish.
struct ResultListRequest {
    const TCompetitorTable &table; // for the clubs
    const TEventSettings &event;   // the title block
    const FinishResults &results;
    const QList<Course> &courses;
    bool splits = false;
    QString onlyClass; // empty: every class
    FinishTexts texts;
    ListTexts listTexts;

    ListDocument document() const;
};

// The files the results are written as, chosen by the file name's extension (case ignored):
// .pdf and .html (.htm) the printed list, .xml the IOF XML result list.
enum class ResultsFormat { Pdf, Html, IofXml };
std::optional<ResultsFormat> resultsFormatForPath(const QString &path);
