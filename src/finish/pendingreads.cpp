/*
 * Tries to get the pending reads into the read-out log before the desk closes, and puts those left
 * over into the program's warnings so that they leave a trace.
 */
#include "pendingreads.h"

#include "captions.h"
#include "finishdesk.h"

namespace {

void reportPendingReads(FinishDesk &desk) {
    qWarning("Closed with reads not in the read-out log: %s", qPrintable(desk.logError()));
    for (const QString &line : desk.readoutLog().pendingLines())
        qWarning("Not stored: %s", qPrintable(line));
}

} // namespace

bool settlePendingReads(FinishDesk &desk, const PendingReadsQuestion &ask) {
    // Each pass tries the write again, so an answer other than Cancel or Close means retry; the
    // lines and the error are fetched anew for each question.
    while (!desk.writePendingLog()) {
        const PendingReadsAnswer answer = ask(desk.readoutLog().pendingLines(), desk.logError());
        if (answer == PendingReadsAnswer::Cancel)
            return false;
        if (answer == PendingReadsAnswer::Close) {
            reportPendingReads(desk);
            return true;
        }
    }
    return true;
}

void writeOrReportPendingReads(FinishDesk &desk) {
    if (!desk.writePendingLog())
        reportPendingReads(desk);
}

PendingReadsAnswer askPendingReadsWithMessageBox(QWidget *parent, const QStringList &lines,
                                                 const QString &error, const Captions *captions) {
    return askPendingLinesWithMessageBox(
        parent, QStringLiteral("%1 line(s) are not in the read-out log yet."), lines, error,
        [c = captions](const QString &design) { return c ? c->text(design) : design; });
}
