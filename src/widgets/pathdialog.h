#pragma once

#include <QString>

#include <functional>

class QWidget;
class TouchWindows;

// A question for a file path: the open dialog of the open-database command, the save dialog
// of a new database's first compaction or of the permanent reader's output file; or for a
// folder (a new event's).
struct PathRequest {
    enum class Mode { OpenExisting, Save, Folder };
    Mode mode = Mode::OpenExisting;
    QString title;
    QString filter;        // "Orvanta terminal database (*.riridur)"
    QString defaultSuffix; // "riridur"
    QString folder;        // where the dialog opens; empty: the working folder
    // A save dialog asks before an existing file is replaced; a file that is appended to does
    // not.
    bool confirmOverwrite = true;
};

// Asks for a path; empty when the user cancels. The product shows a TouchPathDialog; tests
// answer.
using PathDialog = std::function<QString(const PathRequest &)>;

// The product's dialog (TouchPathDialog), opened in the request's folder; `touch` gives its
// keyboard the terminal's layout and its texts the translation (none: a keyboard of its own).
QString askWithFileDialog(QWidget *parent, const PathRequest &request,
                          TouchWindows *touch = nullptr);
