/*
 * Asks in a modal warning box what to do with lines that are still unwritten and maps the clicked
 * button to an answer. The number of lines stands in the question, the lines themselves in the
 * details.
 */
#include "pendinglinesbox.h"

#include <QMessageBox>
#include <QPushButton>

PendingLinesAnswer
askPendingLinesWithMessageBox(QWidget *parent, const QString &question, const QStringList &lines,
                              const QString &error,
                              const std::function<QString(const QString &)> &translate) {
    // Without a translation function the texts are shown as passed in.
    const auto text = [&translate](const QString &design) {
        return translate ? translate(design) : design;
    };
    // Translated before the count replaces "%1", so the lookup sees the fixed text. The parent
    // must not be null, as its window gives the title.
    QMessageBox box(QMessageBox::Warning, parent->window()->windowTitle(),
                    text(question).arg(lines.size()), QMessageBox::NoButton, parent);
    box.setInformativeText(text(error));
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    QPushButton *again =
        box.addButton(text(QStringLiteral("Write again")), QMessageBox::AcceptRole);
    QPushButton *close =
        box.addButton(text(QStringLiteral("Close anyway")), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(text(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    for (QPushButton *b : {again, close, cancel})
        b->setMinimumHeight(44); // a fingertip's height
    box.setDefaultButton(again);
    // Escape and closing the box count as Cancel, so neither can discard lines.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == again)
        return PendingLinesAnswer::WriteAgain;
    return box.clickedButton() == close ? PendingLinesAnswer::Close : PendingLinesAnswer::Cancel;
}
