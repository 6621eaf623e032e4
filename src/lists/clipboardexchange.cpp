/*
 * Carries the shown competitors out to the clipboard or a file, and brings rows from either back
 * into the competitor table. The button slots reduce to copy() or paste() with one flag that
 * chooses between file and clipboard, and on the file way the ending of the chosen path decides
 * between CSV and IOF XML. Rows from both file formats and from the clipboard meet in apply(),
 * which shows the import window, merges under the journal's lock and then reports. The dialog,
 * clock, Ctrl query, message and after-import hooks are optional, so an unset one skips its step
 * or falls back to a default.
 */
#include "clipboardexchange.h"

#include "captions.h"
#include "competitortable.h"
#include "eventjournal.h"
#include "exportfields.h"
#include "importbox.h"
#include "importreport.h"
#include "iofxml.h"
#include "journalcommands.h"
#include "listcopy.h"
#include "shownlist.h"

#include <QClipboard>
#include <QGuiApplication>

const QString ClipboardExchange::CsvFilter = QStringLiteral("CSV files (*.csv)");
const QString ClipboardExchange::IofFilter = QStringLiteral("IOF XML 3.0 (*.xml)");
// Joined from the two constants above, so it must stay below them: statics of one source file are
// constructed in the order they are written.
const QString ClipboardExchange::FileFilter = CsvFilter + QStringLiteral(";;") + IofFilter;

ClipboardExchange::ClipboardExchange(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts) {}

// An empty answer from the captions counts as no caption, and the built-in text is used instead.
// The label is read as Latin-1 but the built-in text as UTF-8, so the latter may hold any letters.
QString ClipboardExchange::caption(const char *label, const char *designed) const {
    const QString text = m_parts.captions.caption(QLatin1String(label));
    return text.isEmpty() ? QString::fromUtf8(designed) : text;
}

void ClipboardExchange::tell(const QString &text, bool error) const {
    if (m_message)
        m_message(text, error);
}

void ClipboardExchange::writeIof(const QString &path) const {
    // The clock is read once, so the event's date and the document's time cannot fall on two sides
    // of midnight.
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    const IofXml::EventInfo event =
        m_settings ? IofXml::EventInfo::of(*m_settings, now.date()) : IofXml::EventInfo();
    const QByteArray doc = IofXml::WriteStartList(m_parts.table, m_parts.shown.keys(), event, now);
    const QString error = IofXml::WriteFile(path, doc);
    if (!error.isEmpty())
        tell(error, true);
}

QString ClipboardExchange::askFilePath(PathRequest::Mode mode, const QString &title) const {
    // Without a dialog the answer is the same empty path as a cancelled one, and copy() and
    // paste() both stop on it.
    if (!m_pathDialog)
        return {};
    PathRequest request;
    request.mode = mode;
    request.title = title;
    // The captions are asked for one filter at a time, then the filters are joined again with the
    // double semicolon that separates them.
    QStringList filters = FileFilter.split(QStringLiteral(";;"));
    for (QString &filter : filters)
        filter = m_parts.captions.text(filter);
    request.filter = filters.join(QStringLiteral(";;"));
    request.defaultSuffix = QStringLiteral("csv");
    return m_pathDialog(request);
}

void ClipboardExchange::LBcopyClick() {
    copy(ctrlDown());
}

void ClipboardExchange::ExportFileClick() {
    copy(true);
}

void ClipboardExchange::copy(bool csv) {
    if (!m_parts.exportFields.choose(m_parts.captions.text(QStringLiteral("Export"))))
        return;
    // The text is built before the path is asked for, because the clipboard and the CSV file take
    // the same text and differ only in the separator.
    const QString text =
        ListCopy::Text(m_parts.table, m_parts.shown.keys(), m_parts.captions.fieldLists(),
                       m_parts.exportFields.choice(), caption("IBindex", "Index"),
                       csv ? TextTable::CsvSeparator : TextTable::ClipboardSeparator);
    if (!csv) {
        QGuiApplication::clipboard()->setText(text);
        return;
    }
    const QString path =
        askFilePath(PathRequest::Mode::Save, m_parts.captions.text(QStringLiteral("Export")));
    if (path.isEmpty())
        return;
    // The start list is built from the table itself, so for an XML path the text above is dropped
    // and the ticked fields have no effect.
    if (IofXml::IsXmlPath(path)) {
        writeIof(path);
        return;
    }
    const QString error = m_csv.write(path, text);
    if (!error.isEmpty())
        tell(error, true);
}

void ClipboardExchange::LBpasteClick() {
    paste(ctrlDown());
}

void ClipboardExchange::ImportFileClick() {
    paste(true);
}

void ClipboardExchange::paste(bool csv) {
    TextTable::Rows rows;
    if (csv) {
        const QString path = askFilePath(PathRequest::Mode::OpenExisting,
                                         m_parts.captions.text(QStringLiteral("Import CSV")));
        if (path.isEmpty())
            return;
        // This way ends inside the block: IOF rows go to apply() with their own title and with
        // notes on the time zone and the teams left out, which the CSV and clipboard ways do not
        // have.
        if (IofXml::IsXmlPath(path)) {
            // A document refused shows why and leaves the competitors as they are.
            const IofXml::ReadResult read =
                IofXml::ReadFile(path, m_parts.captions.fieldLists(), m_parts.table.CurrentDay());
            if (!read.ok)
                tell(textOf(read.notice, read.error), true);
            else if (read.persons == 0)
                tell(caption("ImportNoPersons", "The file holds no competitors."), false);
            else
                apply(read.rows, m_parts.captions.text(QStringLiteral("Import IOF XML")),
                      {read.zone, ImportReport::teamsLeftOut(read.teams)});
            return;
        }
        TextTable::CsvFiles::RowsResult read = m_csv.readRows(path, TextTable::CsvSeparator);
        if (!read.ok) {
            tell(textOf(read.notice, read.error), true);
            return;
        }
        rows = std::move(read.rows);
    } else {
        // The length is checked before any parsing, so an oversized clipboard is turned away
        // without being split into rows.
        const QString text = QGuiApplication::clipboard()->text();
        // The clipboard is held to the limits of a file.
        if (text.size() > TextTable::MaxBytes) {
            tell(TextTable::TooLarge().text(&m_parts.captions), true);
            return;
        }
        rows =
            TextTable::Read(text, TextTable::ClipboardSeparator, TextTable::ClipboardSource(text));
        if (const ImportNotice refusal = TextTable::Refusal(rows); !refusal.isEmpty()) {
            tell(refusal.text(&m_parts.captions), true);
            return;
        }
    }
    // An empty clipboard or CSV file ends without a message, while an IOF file without persons
    // says so.
    if (rows.isEmpty())
        return;
    apply(rows, csv ? m_parts.captions.text(QStringLiteral("Import CSV"))
                    : m_parts.captions.text(QStringLiteral("Import")));
}

// A notice wins over the plain error, because it can be put into words through the captions.
QString ClipboardExchange::textOf(const ImportNotice &notice, const QString &error) const {
    return notice.isEmpty() ? error : notice.text(&m_parts.captions);
}

void ClipboardExchange::apply(const TextTable::Rows &rows, const QString &title,
                              const QList<ImportNotice> &notes) {
    // The same box is used twice: confirm() lets the user decide, and its grid then applies the
    // rows, so prepare() has to come first.
    TImport_box &box = m_parts.importBox;
    box.prepare(rows, title);
    if (!box.confirm())
        return;

    // Declared outside the try block, so the keys gathered before an exception are still there for
    // the code after it.
    ImportGrid::Result result;
    bool failed = false;
    try {
        // The rows meet the competitors as the file holds them now: applied under the lock,
        // after the other terminals' lines, so a row by number finds a number given elsewhere a
        // moment ago and a row changes only its own fields of the record. A flush that fails
        // is reported by the command runner (before the rows were applied, nothing changed;
        // after, the lines stay queued).
        failed = !m_parts.commands
                      .runJournal([&] {
                          return m_parts.journal.saveChangesWith([&] {
                              // The grid reports each run of rows it touched through the callback,
                              // which queues them in the journal while saveChangesWith() is still
                              // at work.
                              result = box.grid().apply(m_parts.table, [&](int first, int count) {
                                  m_parts.journal.queueChanges(first, count);
                              });
                          });
                      })
                      .ok;
    } catch (const std::exception &e) {
        tell(QString::fromUtf8(e.what()), true);
        failed = true;
    }
    CompetitorChanges changes;
    changes.added = result.addedKeys;
    changes.changed = result.changedKeys;
    changes.added.sort();
    changes.changed.sort();
    // Called after a failure too: the rows may already be in the table with their lines still
    // queued, and the views have to show what the table holds.
    if (m_afterImport)
        m_afterImport(changes);
    // A failure was told already (the runner reports a flush that failed).
    if (failed)
        return;
    // What the import did, as orvanta-cli prints it: the counts, then what else it noted.
    tell(ImportReport::messageText(result, notes, &m_parts.captions), false);
}
