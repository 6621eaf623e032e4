/*
 * Names a status in the printed texts' language and builds a translated set of those texts, which
 * translated() does by rewriting the English defaults through the pointers all() returns.
 */
#include "finishtexts.h"

#include <QList>

QString FinishTexts::statusName(const QString &statusText) const {
    // Pointers to this object's own members, so the names come out in whatever language it holds.
    const std::pair<const char *, const QString *> names[] = {
        {"OK", &ok},       {"MP", &mispunch},      {"DNF", &didNotFinish},    {"DNS", &didNotStart},
        {"OT", &overTime}, {"DSQ", &disqualified}, {"unknown", &unknownCard},
    };
    for (const auto &[text, name] : names)
        if (statusText == QLatin1String(text))
            return *name;
    return statusText;
}

QList<QString *> FinishTexts::all() {
    // A text left out here keeps its English wording in translated(). The pointers lead into this
    // object and are valid only while it lives.
    return {&results,      &resultsWithSplits,
            &place,        &number,
            &competitor,   &club,
            &result,       &behind,
            &points,       &cls,
            &time,         &status,
            &control,      &leg,
            &finish,       &missing,
            &printed,      &ok,
            &mispunch,     &didNotFinish,
            &didNotStart,  &overTime,
            &disqualified, &unknownCard,
            &noPrinter,    &printerNotFound,
            &notPrinted};
}

FinishTexts FinishTexts::translated(const std::function<QString(const QString &)> &translate) {
    FinishTexts t;
    for (QString *text : t.all())
        *text = translate(*text);
    return t;
}
