#pragma once

#include "importgrid.h"
#include "importnotice.h"

#include <QList>

// What an import tells the user after it ran: the counts, the rows it refused (one line each, the
// first MaxRowLines of them), the numbers now shared, and what the IOF reader noted. The window
// shows the lines translated, orvanta-cli prints them as designed.
namespace ImportReport {

inline constexpr int MaxRowLines = 20;

// "Added %1, updated %2, skipped %3."
ImportNotice counts(const ImportGrid::Result &result);
// Every line but the counts.
QList<ImportNotice> details(const ImportGrid::Result &result);
// The message the window shows after an import: the counts, then a blank line and each of the
// details and `notes` (what the reading noted) on a line of its own behind a bullet; translated
// by `captions`.
QString messageText(const ImportGrid::Result &result, const QList<ImportNotice> &notes,
                    const Captions *captions);
// The relay teams an IOF file held beside its individuals, which were left out.
ImportNotice teamsLeftOut(int teams);
// Nothing of the file maps to a competitor field.
ImportNotice nothingMapped();

} // namespace ImportReport
