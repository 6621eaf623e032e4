/*
 * Runs the path dialog modally and returns the chosen path, or an empty string unless it was
 * accepted.
 */
#include "pathdialog.h"

#include "touchpathdialog.h"
#include "touchwindows.h"

QString askWithFileDialog(QWidget *parent, const PathRequest &request, TouchWindows *touch) {
    // Declared before the dialog and so destroyed after it.
    TouchWindows own;
    TouchPathDialog dialog(request, touch ? *touch : own, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenPath();
}
