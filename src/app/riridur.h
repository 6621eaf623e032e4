#pragma once

#include "captions.h"
#include "eventcheck.h"
#include "journalcommands.h"
#include "localfolder.h"
#include "newevent.h"
#include "pathdialog.h"
#include "pendingreads.h"
#include "translator.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ClipboardExchange;
class ClockPanel;
class CompetitorCommands;
class CompetitorEditor;
class CompetitorsPage;
class TEditCmp;
class SummaryPanel;
class CoursesPage;
class DatabaseWatcher;
class SettingsWriter;
class EventSettingsPage;
class HardwarePage;
class JournalDebugPage;
class KeyRouter;
class MainClock;
class OpenEvent;
class QLabel;
class QStackedWidget;
class QTranslator;
class SplitPage;
class StartPage;
class FinishPage;
class StartScreen;
class StartSchedule;
class CallUpVoice;
class StringsCaptions;
class StringsPage;
class TopBarButton;
class TouchKeyb;
class TouchWindows;
class TExportFields;
class TImport_box;
class TLateCompetitors;
class TSetUnitMonitor;
class TStartClock;
class TCSetNumb;
class TOutList;
class TDrawWnd;
class TAddReserv;
class TDelReserv;
class TReserves;
class TEventCheck;

// What to do with changes the database file does not hold yet (TEventJournal::Unwritten) before
// another database takes the event's place or the window closes.
enum class UnwrittenAnswer { WriteAgain, Discard, Cancel };
// Asks the user; `newDatabase`: no file yet, writing asks for one.
using UnwrittenQuestion =
    std::function<UnwrittenAnswer(const TEventJournal::Unwritten &, bool newDatabase)>;
// Asks for a new event's name, folder and days, starting from `proposal`; none: cancelled.
using NewEventQuestion = std::function<std::optional<NewEventAnswer>(const NewEventAnswer &)>;
// The product's question: a message box with "Write again" (or "Save" for a new database),
// "Discard" and "Cancel".
UnwrittenAnswer askUnwrittenWithMessageBox(QWidget *parent,
                                           const TEventJournal::Unwritten &unwritten,
                                           bool newDatabase, const Captions *captions = nullptr);

// The main window: the top bar with the page buttons, the clock panel, the database commands
// and the keyboard button; the pages; the on-screen keyboard across the bottom. It composes
// the pages and switches them; the pages carry their own logic.
class TRiridur : public QWidget, public JournalCommands {
    Q_OBJECT
public:
    enum Page {
        StartTS,
        FinishTS,
        HardwareTS,
        CoursesTS,
        CompetitorsTS,
        BaseSettingsTS,
        DebugTS,
        StringsTS,
        // What shows while no event is open: new, open, the recent events.
        StartScreenTS,
        PageCount
    };

    struct Options {
        LocalFolder local = LocalFolder::forProgram();
        PathDialog pathDialog;             // default: QFileDialog
        std::function<QSize()> screenSize; // default: the window's screen
        QString databaseOnCommandLine;     // opened as the open command opens a file
        UnwrittenQuestion askUnwritten;    // default: askUnwrittenWithMessageBox
        // Asked on closing with reads the read-out log has not taken; default: a message box.
        PendingReadsQuestion askPendingReads;
        NewEventQuestion askNewEvent; // default: NewEventDialog, folders by pathDialog
        bool translate = true;        // false: the design captions (English)
    };

    // What the translation pass at the first showing did.
    struct Translation {
        QString file; // the Strings.txt read, empty when none was
        int replaced = 0;
        QList<UntranslatedCaption> missing; // captions the file has no line for
        QString qtFile; // Qt's own translation loaded for its dialogs, empty when none was
    };

    TRiridur(OpenEvent &event, Options options, QWidget *parent = nullptr);
    ~TRiridur() override;

    OpenEvent &openEvent() { return m_event; }
    int currentPage() const;
    QWidget *page(int index) const;
    SplitPage *splitPage(int index) const;
    EventSettingsPage *eventSettingsPage() const { return m_settingsPage; }
    StartPage *startPage() const { return m_startPage; }
    FinishPage *finishPage() const { return m_finishPage; }
    StartScreen *startScreen() const { return m_startScreen; }
    // Keeps the start signal and the big clock on the schedule while the start page is not shown.
    StartSchedule *startSchedule() const { return m_schedule; }
    CallUpVoice *callUpVoice() const { return m_callUpVoice.get(); }
    CompetitorsPage *competitorsPage() const { return m_competitorsPage; }
    // The summary table of the competitors page; its InRowsCBChange() rebuilds it.
    SummaryPanel *summaryPanel() const { return m_summaryPanel; }
    // The competitor editor's window (made once, with its own on-screen keyboard) and the
    // commands that open it on the competitors page's list (the vacancies open it there too).
    TEditCmp *competitorEditor() const { return m_editCmp; }
    CompetitorCommands *competitorCommands() const { return m_competitorCommands.get(); }
    // The competitors page's number and draw windows.
    TCSetNumb *setNumbersWindow() const { return m_setNumb; }
    TDrawWnd *drawWindow() const { return m_drawWnd; }
    TOutList *outListWindow() const { return m_outList; }
    TReserves *reservesWindow() const { return m_reserves; }
    TEventCheck *eventCheckWindow() const { return m_eventCheck; }
    TAddReserv *addReservesWindow() const { return m_addReserv; }
    TDelReserv *deleteReservesWindow() const { return m_delReserv; }
    CoursesPage *coursesPage() const { return m_coursesPage; }
    // The copy and paste buttons' handlers and their windows.
    ClipboardExchange *clipboardExchange() const { return m_exchange; }
    TExportFields *exportFields() const { return m_exportFields; }
    TImport_box *importBox() const { return m_importBox; }
    JournalDebugPage *debugPage() const { return m_debugPage; }
    StringsPage *stringsPage() const { return m_strings; }
    // Follows the other terminals' lines at every tick of the main clock (riridurwatch.cpp).
    DatabaseWatcher *databaseWatcher() const { return m_watcher.get(); }
    SettingsWriter *settingsWriter() const { return m_settingsWriter.get(); }
    // What a tick of the main clock does beside the clock: the watcher's look at the file, the
    // settings written after a pause, the marks of rows changed elsewhere aged.
    void watchTick();
    TopBarButton *pageButton(int index) const;
    TopBarButton *keyboardButton() const { return m_keyboardButton; }
    TopBarButton *fileNewButton() const { return m_fileNew; }
    TopBarButton *fileOpenButton() const { return m_fileOpen; }
    // Shown while the virtual station's window is closed: it brings the window back.
    TopBarButton *stationButton() const { return m_stationButton; }
    ClockPanel *clockPanel() const { return m_clockPanel; }
    QLabel *waitStatus() const { return m_waitStatus; }
    TouchKeyb *touchKeyboard() const { return m_keyboard; }
    // The keyboards' shared layout, the fitting of every window to the screen, and the
    // keyboards of the windows that take text.
    TouchWindows &touchWindows() const { return *m_touch; }
    MainClock &mainClock() { return *m_clock; }
    KeyRouter &keys() { return *m_keys; }
    // After the first showing (step B of start-up).
    bool started() const { return m_started; }
    const Translation &translation() const { return m_translation; }
    // Texts the windows asked the captions for (Captions::text) that have no line.
    QStringList untranslatedTexts() const;
    // The windows the translation pass walks, in its order: this one first.
    const QList<QWidget *> &translatedWindows() const { return m_translated; }

    // The message captions, field lists and choice lists, for the pages to read: built from
    // the Strings page and the Local folder at the first showing (captionsChanged).
    const Captions &captions() const;
    // Windows translated after this one, in order (number assignment, draw, course editor,
    // control point editor), as they come.
    void addTranslatedWindow(QWidget *window) { m_translated.append(window); }
    // Puts a page built elsewhere in place of the empty one at `index`; the window owns it.
    // The page learns of the layout and of being shown and left through layoutChanged,
    // pageShown and pageLeft.
    void replacePage(int index, QWidget *page);
    // The station set-up count-down window, created right after this one: the hardware
    // page shows it and the main clock counts it down.
    void setSetUnitMonitor(TSetUnitMonitor *monitor);
    // The latecomers dialog and the big start clock, created right after this one: the start
    // page opens and switches them, the main clock sets the big clock's time.
    void setStartWindows(TLateCompetitors *late, TStartClock *bigClock);
    // The virtual station's window: placed beside this one and shown; once closed, the top
    // bar's station button brings it back.
    void setVirtualStationWindow(QWidget *window);

    // The product's new-event question (NewEventDialog; its folder through the path dialog).
    std::optional<NewEventAnswer> askNewEventWithDialog(const NewEventAnswer &proposal);

    // JournalCommands
    JournalResult runJournal(const std::function<JournalResult()> &command) override;
    QString askNewDatabasePath() override;

public Q_SLOTS:
    void FormShow();
    void FormResize();
    void FormDestroy();
    void showPage(int index);

    void StartTabSheetClick();
    void FinishTabSheetClick();
    void HardwareTabSheetClick(bool ctrlHeld);
    void CoursesTabSheetClick();
    void CompetitorsTabSheetClick();
    void BaseSettingsTabSheetClick(bool ctrlHeld);
    void KeyboardClick();
    void ClockPanelClick();
    void FileNewClick();
    void FileOpenClick();
    void BaseFilenameClick();
    // The competitors page's number button: numbers for the shown list, then a compaction.
    void SetNumbersClick();
    // The competitors page's draw button: the draw window, then the views follow.
    void DrawClick();
    void PrintListClick();
    // The competitors page's vacancy button (and F3): the vacancies window, then the vacancy in
    // the editor, or vacancies added or deleted and a compaction.
    void VacancyClick();
    // The competitors page's check button: what will hurt at the start or the finish, with the
    // way to its competitors and the look-alike spellings' renames.
    void EventCheckClick();
    // Opens a database file as the open command does once its dialog is answered (and the
    // question about unwritten changes, if any).
    void openDatabase(const QString &path);
    // Closes the window without asking about unwritten changes, for a request to end the
    // program (a signal) that no one at the screen may answer; what is lost goes to the log.
    void closeWithoutAsking();

Q_SIGNALS:
    // The layout rules ran: pages lay their controls out side by side or stacked.
    void layoutChanged(bool sideBySide);
    void pageShown(int index);
    void pageLeft(int index);
    // The first showing is done: files read, the stored database loaded.
    void formShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildTopBar();
    void installHardwarePage();
    void installStartScreen();
    void showStationWindow();
    // The databases opened lately, for the start screen; `path` joins them first.
    void rememberRecent(const QString &path);
    // A new event's file made at once from the answer: header, title, days (a compaction).
    bool createEvent(const NewEventAnswer &answer);
    std::optional<NewEventAnswer> askNewEvent(const NewEventAnswer &proposal);
    void installStartPage();
    // The start signal and the big clock on the schedule whatever page is shown (riridurstart.cpp).
    void installStartSchedule();
    void connectBigClock(TStartClock *bigClock);
    void installCallUpVoice();
    void installCompetitorsPage();
    // The finish page and its desk (riridurfinish.cpp).
    void installFinishPage();
    void installBulkTools();
    void installEventCheck();
    QList<EventCheck::Finding> checkEvent() const;
    void installCompetitorEditor(CompetitorsPage *page);
    void installCoursesPage();
    void installClipboardExchange();
    void installWatcher();
    bool mayReadNow() const;
    JournalResult writeSettingsNow();
    qint64 nowMs() const;
    void buildPages();
    void placeOnScreen();
    // Runs a journal command off this thread (one at a time), showing the caption `status` of
    // the strings page meanwhile.
    JournalResult execute(const std::function<JournalResult()> &command, bool reportFailure,
                          const QString &status = QStringLiteral("WaitingForBase"));
    JournalResult loadDatabase();
    void setEventControlsEnabled(bool on);
    void readLocalFiles();
    // Qt's own texts (its dialogs' buttons) in the interface's language.
    void loadQtTranslation();
    void restoreStoredState();
    QSize screenSize() const;
    // Where windows may lie: the screen less its panels (the whole simulated screen in tests).
    QRect screenArea() const;
    // The windows made with this one fit the screen, those that take text with a keyboard.
    void fitWindowsToScreen();
    // The keyboards start in the interface's language, or in the layout chosen last.
    void restoreKeyboardLayout();
    // Asks in the event's folder: the database's, else the one of the last path given.
    QString askPath(PathRequest request);
    // Before the event's data is replaced or the window closes: true when nothing unwritten is
    // left, or the user wrote it or let it go; false when the user cancelled.
    bool settleUnwritten();
    // Reads the read-out log has not taken: written, or let go by the official; false: stay open.
    bool settlePendingReads();
    void logUnwritten();
    bool databaseOpen() const;
    // Captions under the page buttons' icons where the bar has room for them.
    void showCaptionsWhereTheyFit();

    OpenEvent &m_event;
    Options m_options;
    QList<QWidget *> m_translated;
    Translation m_translation;
    std::unique_ptr<QTranslator> m_qtTranslator;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
    bool m_inResize = false;
    bool m_journalBusy = false;
    bool m_closeAfterCommand = false; // closed without asking while a command ran
    bool m_closeWithoutAsking = false;
    bool m_hintsTranslated = false; // the translation pass is over: notes may join the hints
    QString m_lastFolder;

    TopBarButton *m_pageButtons[6] = {};
    TopBarButton *m_fileNew = nullptr;
    TopBarButton *m_fileOpen = nullptr;
    TopBarButton *m_keyboardButton = nullptr;
    TopBarButton *m_stationButton = nullptr;
    QPointer<QWidget> m_stationWindow;
    ClockPanel *m_clockPanel = nullptr;
    QLabel *m_waitStatus = nullptr;
    QStackedWidget *m_pages = nullptr;
    SplitPage *m_split[PageCount] = {};
    EventSettingsPage *m_settingsPage = nullptr;
    JournalDebugPage *m_debugPage = nullptr;
    StringsPage *m_strings = nullptr;
    StringsCaptions *m_captions = nullptr;
    TouchKeyb *m_keyboard = nullptr;
    TouchWindows *m_touch = nullptr;
    MainClock *m_clock = nullptr;
    KeyRouter *m_keys = nullptr;
    QPointer<HardwarePage> m_hardwarePage;
    StartPage *m_startPage = nullptr;
    FinishPage *m_finishPage = nullptr;
    StartScreen *m_startScreen = nullptr;
    StartSchedule *m_schedule = nullptr;
    std::unique_ptr<CallUpVoice> m_callUpVoice;
    CompetitorsPage *m_competitorsPage = nullptr;
    SummaryPanel *m_summaryPanel = nullptr;
    TEditCmp *m_editCmp = nullptr;
    std::unique_ptr<CompetitorEditor> m_competitorEditorBoxes;
    std::unique_ptr<CompetitorCommands> m_competitorCommands;
    TCSetNumb *m_setNumb = nullptr;
    TDrawWnd *m_drawWnd = nullptr;
    TOutList *m_outList = nullptr;
    TReserves *m_reserves = nullptr;
    TAddReserv *m_addReserv = nullptr;
    TDelReserv *m_delReserv = nullptr;
    TEventCheck *m_eventCheck = nullptr;
    CoursesPage *m_coursesPage = nullptr;
    TExportFields *m_exportFields = nullptr;
    TImport_box *m_importBox = nullptr;
    ClipboardExchange *m_exchange = nullptr;
    std::unique_ptr<DatabaseWatcher> m_watcher;
    std::unique_ptr<SettingsWriter> m_settingsWriter;
};
