// The main window's database commands: new and open, the path dialogs, the journal commands
// run beside the window's thread, and closing with changes the file does not hold yet.
#include "riridur.h"

#include "touchwindows.h"

#include "eventsettingspage.h"
#include "finishpage.h"
#include "journaldebugpage.h"
#include "neweventdialog.h"
#include "openevent.h"
#include "startpage.h"
#include "startscreen.h"
#include "storedsettings.h"
#include "stringspage.h"
#include "topbar.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>

namespace {
const QString ProductName = QStringLiteral("Orvanta terminal");
const QString DatabaseFilter = QStringLiteral("Orvanta terminal database (*.riridur)");
const QString BasesFilter = QStringLiteral("Orvanta terminal bases (*.riridur)");
const QString Suffix = QStringLiteral("riridur");
} // namespace

UnwrittenAnswer askUnwrittenWithMessageBox(QWidget *parent,
                                           const TEventJournal::Unwritten &unwritten,
                                           bool newDatabase, const Captions *captions) {
    const auto text = [captions](const QString &design) {
        return captions ? captions->text(design) : design;
    };
    QStringList what;
    if (unwritten.competitors > 0)
        what << (unwritten.competitors == 1
                     ? text(QStringLiteral("1 competitor added, changed or deleted here"))
                     : text(QStringLiteral("%1 competitors added, changed or deleted here"))
                           .arg(unwritten.competitors));
    if (unwritten.settings)
        what << text(QStringLiteral("the event settings"));
    QMessageBox box(QMessageBox::Warning, text(ProductName),
                    newDatabase
                        ? text(QStringLiteral("The new database has not been saved yet."))
                        : text(QStringLiteral("Some changes are not in the database file yet.")),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        text(QStringLiteral("Not written: %1.")).arg(what.join(QStringLiteral(", "))));
    QPushButton *write = box.addButton(newDatabase ? text(QStringLiteral("Save"))
                                                   : text(QStringLiteral("Write again")),
                                       QMessageBox::AcceptRole);
    write->setObjectName(QStringLiteral("WriteAgain"));
    QPushButton *discard =
        box.addButton(text(QStringLiteral("Discard")), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("Discard"));
    QPushButton *cancel = box.addButton(text(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    box.setDefaultButton(write);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == write)
        return UnwrittenAnswer::WriteAgain;
    if (box.clickedButton() == discard)
        return UnwrittenAnswer::Discard;
    return UnwrittenAnswer::Cancel;
}

void TRiridur::closeEvent(QCloseEvent *event) {
    if (!m_closeWithoutAsking) {
        // A command waiting for the file runs the event loop; the window stays until it ends.
        if (m_journalBusy || !settleUnwritten() ||
            (m_startPage && !m_startPage->settlePendingStarts()) || !settlePendingReads()) {
            event->ignore();
            return;
        }
    } else if (m_journalBusy) {
        // The command runs beside this thread: the journal is read once it is over.
        m_closeAfterCommand = true;
        event->ignore();
        return;
    } else {
        if (m_event.journal().unwrittenChanges().any())
            logUnwritten();
        if (m_startPage)
            m_startPage->writeOrReportPendingStarts();
        if (m_finishPage)
            writeOrReportPendingReads(m_finishPage->desk());
    }
    QWidget::closeEvent(event);
}

void TRiridur::closeWithoutAsking() {
    m_closeWithoutAsking = true;
    close();
}

void TRiridur::logUnwritten() {
    const TEventJournal::Unwritten unwritten = m_event.journal().unwrittenChanges();
    qWarning("Closed with changes not in the database file \"%s\": %d competitors%s",
             qPrintable(m_event.journal().databasePath()), unwritten.competitors,
             unwritten.settings ? ", the event settings" : "");
    // The lines a flush could not write, so that they can be appended by hand.
    for (const QString &line : m_event.journal().PendingChanges())
        qWarning("Not written: %s", qPrintable(line));
}

bool TRiridur::settleUnwritten() {
    TEventJournal &journal = m_event.journal();
    for (;;) {
        const TEventJournal::Unwritten unwritten = journal.unwrittenChanges();
        if (!unwritten.any())
            return true;
        const bool newDatabase = !journal.isOpen();
        const UnwrittenAnswer answer =
            m_options.askUnwritten
                ? m_options.askUnwritten(unwritten, newDatabase)
                : askUnwrittenWithMessageBox(this, unwritten, newDatabase, m_captions);
        switch (answer) {
        case UnwrittenAnswer::Discard:
            // A load of the same file would keep queued lines and write them.
            journal.discardPendingChanges();
            return true;
        case UnwrittenAnswer::Cancel:
            return false;
        case UnwrittenAnswer::WriteAgain:
            // Lines a flush gave up on are appended again; settings, deletions and a new
            // database reach the file only by a compaction.
            if (newDatabase || unwritten.settings || unwritten.deleted > 0 ||
                unwritten.pendingLines == 0)
                compact(journal);
            else
                runJournal([&journal] { return journal.SaveChangesClick(); });
            break; // asked again if anything is still unwritten
        }
    }
}

void TRiridur::FileNewClick() {
    if (m_journalBusy)
        return;
    NewEventAnswer proposal;
    proposal.folder =
        databaseOpen() ? QFileInfo(m_event.journal().databasePath()).absolutePath() : m_lastFolder;
    if (proposal.folder.isEmpty())
        proposal.folder = QDir::homePath();
    const std::optional<NewEventAnswer> answer = askNewEvent(proposal);
    // Asked once the new event is named: a discard then always goes with the new file.
    if (!answer || !settleUnwritten())
        return;
    if (!createEvent(*answer))
        return;
    showPage(BaseSettingsTS);
    m_settingsPage->eventTitle()->setFocus();
}

std::optional<NewEventAnswer> TRiridur::askNewEvent(const NewEventAnswer &proposal) {
    if (m_options.askNewEvent)
        return m_options.askNewEvent(proposal);
    return askNewEventWithDialog(proposal);
}

std::optional<NewEventAnswer> TRiridur::askNewEventWithDialog(const NewEventAnswer &proposal) {
    return NewEventDialog::ask(
        *m_captions, [this](const PathRequest &request) { return askPath(request); }, proposal,
        this, m_touch);
}

bool TRiridur::createEvent(const NewEventAnswer &answer) {
    const QString path = NewEvent::path(answer);
    if (NewEvent::check(answer) != NewEvent::Problem::None)
        return false;
    TEventJournal &journal = m_event.journal();
    const QString previous = journal.databasePath();
    journal.FileNew();
    TEventSettings &settings = m_event.settings();
    settings.eventTitle = QStringList{answer.name};
    settings.SetNumberOfDaysText(QString::number(answer.days));
    m_event.table().SetDayCount(settings.dayCount());
    // The file exists from the start: the first compaction writes it at the path chosen.
    const JournalResult result =
        runJournal([&journal, path] { return journal.OptimizationClick([path] { return path; }); });
    m_settingsPage->showSettings();
    BaseFilenameClick();
    if (!result.ok) {
        // The file could not be made (the error was shown): the event open before comes back.
        journal.discardPendingChanges();
        if (!previous.isEmpty())
            openDatabase(previous);
        else
            showPage(StartScreenTS);
        return false;
    }
    m_lastFolder = answer.folder;
    StoredSettings().setFileName(path);
    rememberRecent(path);
    return true;
}

void TRiridur::FileOpenClick() {
    if (m_journalBusy)
        return;
    PathRequest request;
    request.title = QStringLiteral("Open database");
    request.filter = DatabaseFilter;
    request.defaultSuffix = Suffix;
    const QString path = askPath(request);
    // Asked once the file is chosen: a discard then always goes with the load.
    if (!path.isEmpty() && settleUnwritten())
        openDatabase(path);
}

void TRiridur::openDatabase(const QString &path) {
    // While a command waits for the file, no other database may take its place.
    if (m_journalBusy)
        return;
    m_event.journal().setDatabasePath(path);
    StoredSettings().setFileName(path);
    const JournalResult loaded = loadDatabase();
    if (loaded.ok)
        rememberRecent(path);
    showPage(databaseOpen() ? BaseSettingsTS : StartScreenTS);
}

QString TRiridur::askNewDatabasePath() {
    // Asked from within a compaction, which runs beside this thread: the dialog runs here.
    QString path;
    m_event.runOnEventThread([&] {
        PathRequest request;
        request.mode = PathRequest::Mode::Save;
        request.filter = BasesFilter;
        request.defaultSuffix = Suffix;
        path = askPath(request);
    });
    return path;
}

QString TRiridur::askPath(PathRequest request) {
    if (request.folder.isEmpty())
        request.folder = databaseOpen() ? QFileInfo(m_event.journal().databasePath()).absolutePath()
                                        : m_lastFolder;
    const QString path = m_options.pathDialog ? m_options.pathDialog(request)
                                              : askWithFileDialog(this, request, m_touch);
    if (!path.isEmpty())
        m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void TRiridur::BaseFilenameClick() {
    const QString path = m_event.journal().databasePath();
    // The name once; the platform adds nothing, as no application display name is set. The
    // event's title comes first among what names the database.
    const QString product = m_captions->text(ProductName);
    const QString title = m_event.settings().eventTitle.join(QLatin1Char(' ')).simplified();
    if (path.isEmpty())
        setWindowTitle(product);
    else
        setWindowTitle(product + QStringLiteral(" - ") +
                       (title.isEmpty() ? path : title + QStringLiteral(" - ") + path));
    const bool open = !path.isEmpty();
    // Off without an event, and the hint says so (the caption under the icon stays the hint);
    // the note joins the hints once they are translated, in the interface's language.
    const QString why =
        m_hintsTranslated ? m_strings->caption(QStringLiteral("NeedEvent")) : QString();
    for (int i : {StartTS, FinishTS, CoursesTS, CompetitorsTS, BaseSettingsTS}) {
        m_pageButtons[i]->setEnabled(open);
        m_pageButtons[i]->setNote(open ? QString() : why);
    }
}

JournalResult TRiridur::runJournal(const std::function<JournalResult()> &command) {
    return execute(command, true);
}

JournalResult TRiridur::loadDatabase() {
    const JournalResult result = execute([this] { return m_event.journal().LoadAllClick(); }, true,
                                         QStringLiteral("LoadingBase"));
    // What the load passed over stays in the status line until the next command.
    QStringList report;
    if (result.skippedLines > 0)
        report << m_strings->caption(QStringLiteral("SkippedLines")).arg(result.skippedLines);
    if (result.unfinishedLastLine)
        report << m_strings->caption(QStringLiteral("UnfinishedLine"));
    m_waitStatus->setText(report.join(QLatin1Char(' ')));
    return result;
}

void TRiridur::setEventControlsEnabled(bool on) {
    // The hardware page and the strings page use the station and the clock only.
    for (int i = 0; i < PageCount; ++i)
        if (i != HardwareTS && i != StringsTS)
            m_pages->widget(i)->setEnabled(on);
    for (int i : {StartTS, FinishTS, CoursesTS, CompetitorsTS, BaseSettingsTS})
        m_pageButtons[i]->setEnabled(on && databaseOpen());
    m_fileNew->setEnabled(on);
    m_fileOpen->setEnabled(on);
}

JournalResult TRiridur::execute(const std::function<JournalResult()> &command, bool reportFailure,
                                const QString &status) {
    // The journal lets events run while it waits for the file; a second command started from
    // one of them would interleave with the first.
    if (m_journalBusy) {
        JournalResult busy;
        busy.ok = false;
        return busy;
    }
    m_journalBusy = true;
    m_waitStatus->setText(m_strings->caption(status));
    // The command runs beside this thread, which goes on ticking the clock and painting; the
    // controls that reach the table, the settings or the journal stay off meanwhile.
    setEventControlsEnabled(false);
    JournalResult result;
    {
        const auto restore = qScopeGuard([this] {
            m_waitStatus->clear();
            m_journalBusy = false;
            setEventControlsEnabled(true);
        });
        result = m_event.runJournalWork(command);
    }
    if (m_closeAfterCommand) {
        m_closeAfterCommand = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    m_settingsPage->showLocks();
    m_settingsPage->showUnwritten(m_event.journal().settingsUnwritten());
    m_debugPage->refresh();
    BaseFilenameClick();
    if (reportFailure && !result.ok && !result.cancelled && !result.error.isEmpty())
        QMessageBox::critical(this, m_captions->text(ProductName), m_captions->text(result.error));
    return result;
}
