#include "pendingreads.h"

#include "captions.h"
#include "finishdesk.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

void reportPendingReads(FinishDesk &desk) {
    qWarning("Closed with reads not in the read-out log: %s", qPrintable(desk.logError()));
    for (const QString &line : desk.readoutLog().pendingLines())
        qWarning("Not stored: %s", qPrintable(line));
}

} // namespace

bool settlePendingReads(FinishDesk &desk, const PendingReadsQuestion &ask) {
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
    const auto text = [captions](const QString &design) {
        return captions ? captions->text(design) : design;
    };
    QMessageBox box(
        QMessageBox::Warning, parent->window()->windowTitle(),
        text(QStringLiteral("%1 line(s) are not in the read-out log yet.")).arg(lines.size()),
        QMessageBox::NoButton, parent);
    box.setInformativeText(text(error));
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    QPushButton *again =
        box.addButton(text(QStringLiteral("Write again")), QMessageBox::AcceptRole);
    QPushButton *close =
        box.addButton(text(QStringLiteral("Close anyway")), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(text(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    for (QPushButton *b : {again, close, cancel})
        b->setMinimumHeight(44);
    box.setDefaultButton(again);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == again)
        return PendingReadsAnswer::WriteAgain;
    return box.clickedButton() == close ? PendingReadsAnswer::Close : PendingReadsAnswer::Cancel;
}
