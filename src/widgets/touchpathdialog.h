#pragma once

#include "pathdialog.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TouchWindows;

// One file type of a dialog filter ("Database (*.riridur)"): its patterns and the suffix a
// name typed without one takes ("riridur"; empty for "*").
struct PathFilter {
    QString caption;
    QStringList patterns;
    QString suffix;
};
// The types of a filter such as "Database (*.riridur);;All files (*)"; an empty filter is one
// type that shows every file.
QList<PathFilter> parsePathFilters(const QString &filter);
// `name` in `folder`, with `suffix` added when the name has no suffix of its own.
QString pathWithSuffix(const QString &folder, const QString &name, const QString &suffix);

// The question for a path made for a finger: the folder's subfolders and files of the chosen
// type in rows a fingertip hits, a tap opens a folder or takes a file's name, buttons for the
// folder above and the home folder, a name box, and the on-screen keyboard along the bottom.
// A save asks before it replaces a file (unless told not to); an open takes existing files only;
// a folder question lists folders only and answers the folder shown (or the one named).
class TouchPathDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowHeight = 44;

    TouchPathDialog(const PathRequest &request, TouchWindows &touch, QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    // The path answered (after OK); empty otherwise.
    QString chosenPath() const { return m_chosen; }
    QListWidget *entries() const { return m_entries; }
    QLineEdit *nameBox() const { return m_name; }
    // The question before an existing file is replaced; default: a message box.
    void setReplaceQuestion(std::function<bool(const QString &path)> ask);

    void accept() override;

private:
    void fill();
    void entryTapped(QListWidgetItem *item);
    QString typedPath() const;

    PathRequest m_request;
    TouchWindows &m_touch;
    QList<PathFilter> m_filters;
    QString m_folder;
    QString m_chosen;
    QLineEdit *m_where = nullptr;
    QListWidget *m_entries = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_name = nullptr;
    std::function<bool(const QString &)> m_askReplace;
};
