/*
 * Turns the result of an import into captioned messages and joins them into the text for the
 * window. counts and details build notices from the figures and lists of the result, and
 * messageText renders them with the caller's own notes. The two functions at the end build notices
 * for what the result itself does not tell.
 */
#include "importreport.h"

#include <algorithm>

namespace ImportReport {

namespace {

QString number(int n) {
    return QString::number(n);
}

// A field other than START is told as a birth year, so a further kind of refusal needs a branch of
// its own here.
ImportNotice refusedRow(const ImportGrid::RefusedRow &row) {
    if (row.field == QLatin1String("START")) {
        return {QStringLiteral("ImportBadStart"),
                QStringLiteral("Row %1 not imported: the start time \"%2\" is no time of day "
                               "(h:mm or h:mm:ss)."),
                {number(row.textRow), row.text}};
    }
    return {QStringLiteral("ImportBadYear"),
            QStringLiteral("Row %1 not imported: the birth year \"%2\" is no year (1985, 85 or "
                           "12.03.1985)."),
            {number(row.textRow), row.text}};
}

} // namespace

ImportNotice counts(const ImportGrid::Result &result) {
    return {QStringLiteral("ImportCounts"),
            QStringLiteral("Added %1, updated %2, skipped %3."),
            {number(result.added), number(result.updated), number(result.skipped)}};
}

QList<ImportNotice> details(const ImportGrid::Result &result) {
    QList<ImportNotice> lines;
    // With 25 refused rows, 20 get a line each and the next notice tells of 5 more.
    const int shown = std::min(int(result.refused.size()), MaxRowLines);
    for (int i = 0; i < shown; ++i)
        lines.append(refusedRow(result.refused[i]));
    if (result.refused.size() > shown) {
        lines.append({QStringLiteral("ImportMoreRefused"),
                      QStringLiteral("%1 more rows not imported."),
                      {number(int(result.refused.size()) - shown)}});
    }
    // `skipped` counts the refused rows too: 7 skipped with 5 refused leaves 2 rows without a key.
    const int keyless = result.skipped - int(result.refused.size());
    if (keyless > 0) {
        lines.append(
            {QStringLiteral("ImportSkipped"),
             QStringLiteral(
                 "Rows not imported because their first cell is not a competitor key: %1."),
             {number(keyless)}});
    }
    if (!result.sharedNumbers.isEmpty()) {
        lines.append({QStringLiteral("ImportSharedNumbers"),
                      QStringLiteral("Numbers held by more than one competitor after the import: "
                                     "%1."),
                      {result.sharedNumbers.join(QStringLiteral(", "))}});
    }
    return lines;
}

QString messageText(const ImportGrid::Result &result, const QList<ImportNotice> &notes,
                    const Captions *captions) {
    QString text = counts(result).text(captions);
    QString separator = QStringLiteral("\n\n• ");
    for (const ImportNotice &note : details(result) + notes) {
        // Callers may pass on an empty notice, such as the one teamsLeftOut gives for 0 teams,
        // without getting a bare bullet.
        if (note.isEmpty())
            continue;
        text += separator + note.text(captions);
        // Only the first bullet is set off by a blank line; with no notes at all the text ends
        // after the counts.
        separator = QStringLiteral("\n• ");
    }
    return text;
}

ImportNotice teamsLeftOut(int teams) {
    if (teams <= 0)
        return {};
    return {QStringLiteral("ImportTeamsLeftOut"),
            QStringLiteral("Team entries not imported (relay lists are not supported): %1."),
            {number(teams)}};
}

ImportNotice nothingMapped() {
    return {QStringLiteral("ImportNothingMapped"),
            QStringLiteral("No column of the file names a competitor field: nothing was "
                           "imported."),
            {}};
}

} // namespace ImportReport
