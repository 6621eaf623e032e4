#pragma once

// Target: orvanta_lists_ui (src/lists/ui.cmake).

#include "pathdialog.h"
#include "texttable.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class Captions;
class JournalCommands;
class ShownList;
class TCompetitorTable;
class TEventJournal;
class TExportFields;
class TImport_box;
struct CompetitorChanges;
struct TEventSettings;

// The competitors page's copy and paste buttons: the shown list copied to the clipboard (or,
// with Ctrl held, to a CSV file) with the fields the export chooser ticks, and clipboard text
// (or a CSV file) pasted through the import window onto the competitor table, written with one
// flush. With Ctrl the file may also be IOF XML 3.0 (a path ending in ".xml"): the copy writes
// the shown competitors as the current day's start list, the paste reads an entry list or start
// list into the import window's rows.
class ClipboardExchange : public QObject {
    Q_OBJECT
public:
    struct Parts {
        TCompetitorTable &table;
        TEventJournal &journal;
        JournalCommands &commands;
        const Captions &captions;
        ShownList &shown;
        TExportFields &exportFields;
        TImport_box &importBox;
    };
    // A message for the user: what an import did (its counts, the rows it skipped), a file that
    // was refused or could not be read or written (`error`).
    using Message = std::function<void(const QString &text, bool error)>;

    static const QString CsvFilter;  // "CSV files (*.csv)"
    static const QString IofFilter;  // "IOF XML 3.0 (*.xml)"
    static const QString FileFilter; // both, CSV first

    ClipboardExchange(Parts parts, QObject *parent = nullptr);

    void setPathDialog(PathDialog dialog) { m_pathDialog = std::move(dialog); }
    // The event an IOF XML start list names (its title and the current day's date).
    void setEventSettings(const TEventSettings *settings) { m_settings = settings; }
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    // Whether Ctrl is held (the product asks the keyboard's state).
    void setCtrlQuery(std::function<bool()> query) { m_ctrlDown = std::move(query); }
    void setMessage(Message message) { m_message = std::move(message); }
    // Run after an import was written: the views rebuild (the summary table, the shown list).
    void setAfterImport(std::function<void(const CompetitorChanges &)> after) {
        m_afterImport = std::move(after);
    }

    // The encoding CSV files are written in follows the last one read.
    TextTable::CsvFiles &csvFiles() { return m_csv; }

public Q_SLOTS:
    void LBcopyClick();
    void LBpasteClick();
    // The page's "Export…" and "Import…" buttons: the file ways of copy and paste, which
    // need no Ctrl.
    void ExportFileClick();
    void ImportFileClick();

private:
    // Copy to the clipboard or (`csv`) to a CSV or IOF XML file; paste likewise.
    void copy(bool csv);
    void paste(bool csv);
    bool ctrlDown() const { return m_ctrlDown && m_ctrlDown(); }
    QString caption(const char *label, const char *designed) const;
    void tell(const QString &text, bool error) const;
    void writeIof(const QString &path) const;
    // `notes`: what the reading noted, told after the counts.
    void apply(const TextTable::Rows &rows, const QString &title,
               const QList<ImportNotice> &notes = {});
    QString textOf(const ImportNotice &notice, const QString &error) const;

    Parts m_parts;
    // The path the file dialog gives for a CSV or IOF XML file; empty when cancelled.
    QString askFilePath(PathRequest::Mode mode, const QString &title) const;

    PathDialog m_pathDialog;
    const TEventSettings *m_settings = nullptr;
    std::function<QDateTime()> m_now;
    std::function<bool()> m_ctrlDown;
    Message m_message;
    std::function<void(const CompetitorChanges &)> m_afterImport;
    TextTable::CsvFiles m_csv;
};
