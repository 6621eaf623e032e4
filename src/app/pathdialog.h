#pragma once

#include <QString>

#include <functional>

class QWidget;

// A question for a file path: the open dialog of the open-database command or the save dialog
// of a new database's first compaction.
struct PathRequest {
    enum class Mode { OpenExisting, Save };
    Mode mode = Mode::OpenExisting;
    QString title;
    QString filter;        // "Orvanta terminal database (*.riridur)"
    QString defaultSuffix; // "riridur"
};

// Asks for a path; empty when the user cancels. The product shows a QFileDialog; tests answer.
using PathDialog = std::function<QString(const PathRequest &)>;

// The product's dialog: the save dialog confirms before an existing file is overwritten.
QString askWithFileDialog(QWidget *parent, const PathRequest &request);
