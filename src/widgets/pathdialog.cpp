#include "pathdialog.h"

#include <QFileDialog>
#include <QRegularExpression>

QString askWithFileDialog(QWidget *parent, const PathRequest &request) {
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // With several file types, a name typed without extension takes the chosen type's.
    if (!request.defaultSuffix.isEmpty())
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString &f) {
                             const QRegularExpressionMatch m =
                                 QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(f);
                             if (m.hasMatch())
                                 dialog.setDefaultSuffix(m.captured(1));
                         });
    if (request.mode == PathRequest::Mode::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else if (request.mode == PathRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
