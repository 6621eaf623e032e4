/*
 * Builds the terminal's main window: a top bar with page buttons, a stack of pages and an
 * on-screen keyboard, all working on the one OpenEvent passed in. The constructor first fills the
 * stack, partly with placeholders, then the install methods put in real pages and connect them to
 * the event's signals, the main clock and this window's own layoutChanged, pageShown and pageLeft.
 * The order of these calls matters, since later steps use objects made by earlier ones. The first
 * showing queues FormShow, which reads the local text files and then restores the stored state;
 * FormDestroy writes that state back once. While journalWorkRunning is true the table belongs to a
 * worker thread, so handlers that would touch it ask first.
 */
#include "riridur.h"

#include "callupvoice.h"
#include "clipboardexchange.h"
#include "competitorcommands.h"
#include "competitoreditor.h"
#include "competitorspage.h"
#include "competlist.h"
#include "courseeditor.h"
#include "coursespage.h"
#include "cpointeditor.h"
#include "databasewatcher.h"
#include "drawwindow.h"
#include "editcmp.h"
#include "eventsettingspage.h"
#include "exportfields.h"
#include "hardwarepage.h"
#include "icons.h"
#include "importbox.h"
#include "journaldebugpage.h"
#include "keyrouter.h"
#include "latecompetitors.h"
#include "mainclock.h"
#include "openevent.h"
#include "outlistwindow.h"
#include "setnumberswindow.h"
#include "settingswriter.h"
#include "setunitmonitor.h"
#include "splitpage.h"
#include "startclock.h"
#include "startpage.h"
#include "startscreen.h"
#include "storedsettings.h"
#include "stringspage.h"
#include "summarypanel.h"
#include "timeofday.h"
#include "topbar.h"
#include "touchkeyboard.h"
#include "touchwindows.h"
#include "translationtable.h"
#include "translator.h"
#include "vacancywindows.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QTranslator>
#include <QVBoxLayout>

namespace {
struct PageButton {
    const char *name;
    const char *hint;
    TopBarIcon icon;
};
// Row i must describe the page with index i: buildTopBar connects m_pageButtons by page index, and
// showPage marks button i as current by comparing i with the page's index. Moving a row without
// the enumeration would make buttons open or highlight the wrong page.
const PageButton PageButtons[6] = {
    {"StartTabSheet", "Start", TopBarIcon::Start},
    {"FinishTabSheet", "Finish", TopBarIcon::Finish},
    {"HardwareTabSheet", "Hardware setup", TopBarIcon::Hardware},
    {"CoursesTabSheet", "Courses", TopBarIcon::Courses},
    {"CompetitorsTabSheet", "Competitors", TopBarIcon::Competitors},
    {"BaseSettingsTabSheet", "Event settings", TopBarIcon::EventSettings},
};
} // namespace

TRiridur::TRiridur(OpenEvent &event, Options options, QWidget *parent)
    : QWidget(parent)
    , m_event(event)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("Riridur"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Controls large enough for a finger.
    setStyleSheet(QStringLiteral(
        "QLineEdit, QComboBox { min-height: 36px; }"
        "QLineEdit:read-only { background: #EEF2F7; color: #3C4A5C; }"
        "QPushButton { min-height: 44px; padding: 0 16px; }"
        // Boxes to tick and rows of lists a fingertip hits (9 mm).
        "QCheckBox::indicator, QRadioButton::indicator, QGroupBox::indicator"
        " { width: 34px; height: 34px; }"
        "QAbstractItemView::item { min-height: 34px; }"
        "TopBarButton { border: none; }"
        "TopBarButton[current=\"true\"] { background: white; border-bottom: 4px solid #E06C00; }"
        "TopBarButton:pressed { background: #D5DEE9; }"));

    // Made before anything else because the course editor, the competitor editor and this window
    // take their keyboards from it. The two lambdas are safe to set this early only in the sense
    // that they read m_captions when called; buildPages gives that pointer its value further down.
    m_touch = new TouchWindows(this);
    m_touch->setScreenArea([this] { return screenArea(); });
    m_touch->setTranslation([this](const QString &caption) { return m_captions->text(caption); });
    // The layout the user picks is stored at once; restoreKeyboardLayout reads it at the next
    // start.
    connect(m_touch, &TouchWindows::layoutChosen, this,
            [](bool cyrillic) { StoredSettings().setKeyboardCyrillic(cyrillic); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    buildPages();
    layout->addWidget(m_pages, 1);
    m_keyboard = m_touch->makeKeyboard(this);
    m_keyboard->setObjectName(QStringLiteral("TouchKeyb"));
    m_keyboard->hide();
    layout->addWidget(m_keyboard);
    // installCompetitorsPage registers its Enter and F2 routes here, so the router must exist
    // before that call.
    m_keys = new KeyRouter(*this);
    m_translated.append(this);
    installHardwarePage();
    installStartScreen();

    // The start page, the clipboard exchange and the set-up countdown all connect to or call this
    // clock, so it is made before their install calls. It starts ticking only at the end of the
    // constructor, when its receivers are in place.
    m_clock = new MainClock(m_event.clock(), m_event.tone(), m_event.pump(), this);
    // queryKeyboardModifiers asks the system for the keys held now. The modifiers remembered from
    // the last input event could be out of date when the clock asks without any key event having
    // reached this application.
    m_clock->setCtrlQuery(
        [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); });
    m_clock->setStationBeep([this] { m_event.link().beepWhenFree(); });
    connect(m_clock, &MainClock::clockTextChanged, m_clockPanel, &QLabel::setText);
    connect(m_clock, &MainClock::clockTextChanged, this,
            [this](const QString &text) { m_event.panelClock().setShown(text); });
    // The time shows at once, not only from the first tick.
    m_clockPanel->setText(TimeToText(m_event.clock().msecsOfDay() / 1000 * 1000));
    // The label was set directly, which emits no clockTextChanged, so the panel clock is brought
    // level by hand. The text comes from whole seconds: 45296789 ms / 1000 * 1000 gives 45296000,
    // which is 12:34:56.
    m_event.panelClock().setShown(m_clockPanel->text());
    installStartPage();
    installFinishPage();
    installCompetitorsPage();
    installBulkTools();
    installCoursesPage();
    installClipboardExchange();
    // Runs after the install calls because it reads the windows they made, among them the editors,
    // the import box and the export fields.
    fitWindowsToScreen();

    connect(&m_event, &OpenEvent::settingsChanged, m_settingsPage,
            &EventSettingsPage::showSettings);
    connect(&m_event, &OpenEvent::currentDayChanged, m_settingsPage,
            &EventSettingsPage::showSettings);
    connect(&m_event, &OpenEvent::databasePathChanged, this, &TRiridur::BaseFilenameClick);
    installWatcher();
    connect(&m_event, &OpenEvent::settingsChanged, this, &TRiridur::BaseFilenameClick);
    // The hints of the page buttons that are off say why in the interface's language.
    connect(m_captions, &Captions::captionsChanged, this, [this] {
        m_hintsTranslated = true;
        BaseFilenameClick();
    });

    // Step A: the start screen, 8/10 of the screen, centred; no database.
    showPage(StartScreenTS);
    placeOnScreen();
    BaseFilenameClick();
    m_clock->start();
}

// FormDestroy goes first because it reads the current page and the window's geometry, which need
// the pages and the window still whole. It does nothing if it has already run.
TRiridur::~TRiridur() {
    FormDestroy();
    // The pages are deleted after this part of the window, and the search box's focus leaves
    // with the window: that is no news for the keyboard's button any more.
    if (m_competitorsPage)
        disconnect(m_competitorsPage, &CompetitorsPage::searchFocusChanged, this, nullptr);
    // Nor is a settings box left as the pages go for the settings writer, which goes first.
    if (m_settingsPage)
        disconnect(m_settingsPage, nullptr, this, nullptr);
}

QWidget *TRiridur::buildTopBar() {
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("TopBar"));
    bar->setFixedHeight(TopBarButton::BarHeight);
    // A plain child widget paints no background of its own; without this flag the tint set in the
    // palette below would not show.
    bar->setAutoFillBackground(true);
    QPalette tint = bar->palette();
    tint.setColor(QPalette::Window, QColor(0xEE, 0xF2, 0xF7));
    bar->setPalette(tint);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The hint from the table goes in as the button's text argument in its untranslated form.
    for (int i = 0; i < 6; ++i) {
        const PageButton &b = PageButtons[i];
        m_pageButtons[i] = new TopBarButton(QString::fromLatin1(b.name),
                                            QString::fromLatin1(b.hint), topBarIcon(b.icon), bar);
        row->addWidget(m_pageButtons[i]);
    }
    m_waitStatus = new QLabel(bar);
    m_waitStatus->setObjectName(QStringLiteral("WaitStatus"));
    m_waitStatus->setStyleSheet(QStringLiteral("color: #B04A00; font-weight: bold;"));
    m_waitStatus->setContentsMargins(12, 0, 12, 0);
    // A long status wraps, and is cut rather than pushing the buttons and the clock aside.
    m_waitStatus->setWordWrap(true);
    m_waitStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_waitStatus, 1);
    m_keyboardButton =
        new TopBarButton(QStringLiteral("Keyboard"), QStringLiteral("Show / hide keyboard"),
                         topBarIcon(TopBarIcon::Keyboard), bar);
    m_fileOpen = new TopBarButton(QStringLiteral("FileOpen"), QStringLiteral("Open database"),
                                  topBarIcon(TopBarIcon::OpenBase), bar);
    m_fileNew = new TopBarButton(QStringLiteral("FileNew"), QStringLiteral("Create new database"),
                                 topBarIcon(TopBarIcon::NewBase), bar);
    m_stationButton =
        new TopBarButton(QStringLiteral("VirtualStation"), QStringLiteral("Virtual station"),
                         topBarIcon(TopBarIcon::Hardware), bar);
    m_stationButton->hide();
    m_clockPanel = new ClockPanel(bar);
    // From the right: the clock panel, then new, open and keyboard.
    row->addWidget(m_stationButton);
    row->addWidget(m_keyboardButton);
    row->addWidget(m_fileOpen);
    row->addWidget(m_fileNew);
    row->addWidget(m_clockPanel);

    // Held down, these open the hidden Strings and Debug pages, as with Ctrl held.
    m_pageButtons[HardwareTS]->setLongPressAsCtrl(true);
    m_pageButtons[BaseSettingsTS]->setLongPressAsCtrl(true);
    connect(m_pageButtons[StartTS], &TopBarButton::activated, this, &TRiridur::StartTabSheetClick);
    connect(m_pageButtons[FinishTS], &TopBarButton::activated, this,
            &TRiridur::FinishTabSheetClick);
    connect(m_pageButtons[HardwareTS], &TopBarButton::activated, this,
            &TRiridur::HardwareTabSheetClick);
    connect(m_pageButtons[CoursesTS], &TopBarButton::activated, this,
            &TRiridur::CoursesTabSheetClick);
    connect(m_pageButtons[CompetitorsTS], &TopBarButton::activated, this,
            &TRiridur::CompetitorsTabSheetClick);
    connect(m_pageButtons[BaseSettingsTS], &TopBarButton::activated, this,
            &TRiridur::BaseSettingsTabSheetClick);
    connect(m_keyboardButton, &TopBarButton::activated, this, &TRiridur::KeyboardClick);
    connect(m_stationButton, &TopBarButton::activated, this, &TRiridur::showStationWindow);
    connect(m_fileOpen, &TopBarButton::activated, this, &TRiridur::FileOpenClick);
    connect(m_fileNew, &TopBarButton::activated, this, &TRiridur::FileNewClick);
    connect(m_clockPanel, &ClockPanel::clicked, this, &TRiridur::ClockPanelClick);
    return bar;
}

void TRiridur::buildPages() {
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("MainPageControl"));
    using R = SplitPage::Rule;
    m_split[StartTS] =
        new SplitPage(R::StartKeypad, QStringLiteral("StartTS"), QStringLiteral("StartKeyPanel"),
                      QStringLiteral("StartGridPanel"), m_pages);
    m_split[FinishTS] =
        new SplitPage(R::FinishLeft, QStringLiteral("FinishTS"), QStringLiteral("FinLeftPanel"),
                      QStringLiteral("FinRightPanel"), m_pages);
    m_split[HardwareTS] =
        new SplitPage(R::HardwareLeft, QStringLiteral("HardwareTS"),
                      QStringLiteral("HardLeftPanel"), QStringLiteral("HardRightPanel"), m_pages);
    auto *courses = new QWidget(m_pages);
    courses->setObjectName(QStringLiteral("CoursesTS"));
    m_split[CompetitorsTS] =
        new SplitPage(R::CompetitorsRight, QStringLiteral("CompetitorsTS"),
                      QStringLiteral("CompRightPanel"), QStringLiteral("CompLeftPanel"), m_pages);
    // The Strings page and its captions come first, so that any page can take them when made.
    m_strings = new StringsPage(m_pages);
    m_captions = new StringsCaptions(*m_strings, this);
    m_settingsPage = new EventSettingsPage(m_event.settings(), m_event.table(), m_event.journal(),
                                           *this, *m_captions, m_pages);
    m_debugPage = new JournalDebugPage(m_event.journal(), *this, m_pages);
    m_startScreen = new StartScreen(m_pages);
    // The position in this array becomes the page's index in the stack, and showPage passes its
    // index straight to setCurrentIndex. The order must therefore follow the page enumeration.
    QWidget *pages[PageCount] = {
        m_split[StartTS],       m_split[FinishTS], m_split[HardwareTS], courses,
        m_split[CompetitorsTS], m_settingsPage,    m_debugPage,         m_strings,
        m_startScreen};
    for (QWidget *p : pages)
        m_pages->addWidget(p);
    connect(m_debugPage, &JournalDebugPage::baseFilenameClicked, this,
            &TRiridur::BaseFilenameClick);
}

void TRiridur::installHardwarePage() {
    auto *page =
        new HardwarePage(m_event.link(), m_event.panelClock(), m_event.pump(), *m_captions);
    replacePage(HardwareTS, page);
    m_hardwarePage = page;
    connect(this, &TRiridur::layoutChanged, page, &HardwarePage::setSideBySide);
    // pageShown and pageLeft are emitted for whichever page changes, so the page's own handler has
    // to filter by index. The same pattern is used for the start and competitors pages.
    connect(this, &TRiridur::pageShown, page, [page](int index) {
        if (index == HardwareTS)
            page->pageShown();
    });
    connect(this, &TRiridur::pageLeft, page, [page](int index) {
        if (index == HardwareTS)
            page->pageLeft();
    });
    // The page's file questions open in the event's folder, as the window's own do.
    page->setReaderPathDialog([this](const PathRequest &request) { return askPath(request); });
}

void TRiridur::installStartPage() {
    auto *page =
        new StartPage(m_event.table(), m_event.link(), m_event.panelClock(), m_event.pump());
    replacePage(StartTS, page);
    m_startPage = page;
    // The path and the day are handed over as functions, not values, so the page gets the current
    // ones each time it asks, also after another database was opened or the day changed.
    page->setEventSource([this] { return m_event.journal().databasePath(); },
                         [this] { return m_event.settings().currentDay(); });
    // Lets the page find out that a journal command runs on the worker thread. During that time
    // this thread must not touch the competitor table, although it goes on handling clicks and
    // ticks.
    page->setTableBusy([this] { return m_event.journalWorkRunning(); });
    page->setCaptions(&captions());
    page->desk().setErrorTone(&m_event.tone());
    connect(this, &TRiridur::layoutChanged, page, &StartPage::setSideBySide);
    connect(this, &TRiridur::pageShown, page, [page](int index) {
        if (index == StartTS)
            page->StartTSEnter();
    });
    connect(this, &TRiridur::pageLeft, page, [page](int index) {
        if (index == StartTS)
            page->StartTSExit();
    });
    // The start signal counts down to the next start time the desk finds.
    connect(&page->desk(), &StartDesk::startLineTimeChanged, m_clock, &MainClock::setStartLineTime);
    connect(page->signalBox(), &QCheckBox::toggled, m_clock, &MainClock::setSignalEnabled);
    installStartSchedule();
}

void TRiridur::installCompetitorsPage() {
    auto *page = new CompetitorsPage(m_event.table(), *m_captions);
    replacePage(CompetitorsTS, page);
    m_competitorsPage = page;
    page->setTableBusy([this] { return m_event.journalWorkRunning(); });
    connect(this, &TRiridur::layoutChanged, page, &CompetitorsPage::setSideBySide);
    connect(this, &TRiridur::pageShown, page, [page](int index) {
        if (index == CompetitorsTS)
            page->CompetitorsTSShow();
    });
    // Loads, compactions, flushes and other terminals' lines: the list follows the table.
    connect(&m_event, &OpenEvent::competitorRowsChanged, &page->shownList(),
            &ShownList::noteChanges);
    // A report of changed rows comes just before competitorsChanged, so noteChanges knows the rows
    // by the time refreshList runs. A change of day has no row report and goes straight to the
    // refresh.
    connect(&m_event, &OpenEvent::competitorsChanged, page, &CompetitorsPage::refreshList);
    connect(&m_event, &OpenEvent::currentDayChanged, page, &CompetitorsPage::refreshList);
    // The summary table in the right half, rebuilt whenever the competitors change; its
    // clicks filter the list, and its row field shows in the list's rows.
    auto *summary = new SummaryPanel(m_event.table(), page->shownList(), *m_captions);
    page->setSummaryPanel(summary);
    m_summaryPanel = summary;
    // Sets the field the panel starts with; the rowFieldChanged connection made below passes on
    // later changes only.
    page->setExtraField(summary->rowField());
    connect(&m_event, &OpenEvent::competitorsChanged, summary, &SummaryPanel::InRowsCBChange);
    connect(&m_event, &OpenEvent::currentDayChanged, summary, &SummaryPanel::InRowsCBChange);
    connect(summary, &SummaryPanel::rowFieldChanged, page, &CompetitorsPage::setExtraField);
    connect(summary, &SummaryPanel::searchFocusWanted, this, [this, page] {
        if (currentPage() == CompetitorsTS)
            page->searchBox()->setFocus();
    });
    m_keys->routeEnter(page->searchBox(), [page] { page->requestEdit(false); });
    m_keys->routeEnter(page->list(), [page] { page->requestEdit(false); });
    // The first function decides whether the key applies, the second acts. F2 adds a competitor
    // only while this page is shown and its add button is enabled, so the key can't do what the
    // button would refuse.
    m_keys->routeFunctionKey(
        Qt::Key_F2,
        [this, page] { return currentPage() == CompetitorsTS && page->addButton()->isEnabled(); },
        [page] { page->requestAdd(); });
    installCompetitorEditor(page);
    // Leaving the search box closes the keyboard (its room goes back to the list); the
    // keyboard's button stays for the next tap in the box.
    connect(page, &CompetitorsPage::searchFocusChanged, this, [this](bool inSearchBox) {
        // Only the visible keyboard is hidden; setKeyboardWanted is not called, so the choice
        // KeyboardClick last passed to m_touch is left as it was.
        if (!inSearchBox && m_keyboard->isVisible()) {
            m_keyboard->hide();
            FormResize();
        }
    });
}

// Builds the chain behind adding and editing: the editor window, the object that fills its boxes,
// then the commands that use both. The commands take the other two by reference, so these must be
// made first. Page signals enter the commands at the end, and the commands reach back to the
// window through the hooks.
void TRiridur::installCompetitorEditor(CompetitorsPage *page) {
    m_editCmp = new TEditCmp(*m_captions, this);
    TouchKeyb *keyboard = m_touch->makeKeyboard();
    keyboard->setObjectName(QStringLiteral("EditorKeyboard"));
    m_editCmp->setKeyboard(keyboard);
    addTranslatedWindow(m_editCmp);
    m_competitorEditorBoxes = std::make_unique<CompetitorEditor>(
        m_event.table(), *m_captions,
        [this](const QString &fileName) { return m_options.local.readLines(fileName); });
    m_competitorCommands =
        std::make_unique<CompetitorCommands>(m_event.table(), m_event.journal(), page->shownList(),
                                             *m_competitorEditorBoxes, *m_editCmp, *m_captions);
    CompetitorCommands::Hooks hooks;
    hooks.runJournal = [this](const std::function<JournalResult()> &command) {
        return runJournal(command);
    };
    hooks.rebuildSummary = [this] {
        if (m_summaryPanel)
            m_summaryPanel->InRowsCBChange();
    };
    // After a save the search text is selected: the next surname typed replaces it.
    hooks.focusSearch = [this, page] {
        // The user may be on another page by the time a save is over; moving the focus then would
        // take it to a box that isn't shown.
        if (currentPage() != CompetitorsTS)
            return;
        page->searchBox()->setFocus();
        page->searchBox()->selectAll();
    };
    m_competitorCommands->setHooks(std::move(hooks));
    // A request that arrives while a journal command runs is dropped, not queued: the commands
    // work on the table the worker is using. The user has to ask again afterwards.
    connect(page, &CompetitorsPage::editRequested, this, [this](bool allShown) {
        if (!m_event.journalWorkRunning())
            m_competitorCommands->CompetListDblClick(allShown);
    });
    connect(page, &CompetitorsPage::addRequested, this, [this] {
        if (!m_event.journalWorkRunning())
            m_competitorCommands->AddCompetitorClick();
    });
}

// The page learns the database's path from databasePathChanged alone here, so this connection must
// be made before FormShow opens the stored database. That holds because the constructor runs this
// method and FormShow comes later from the event loop.
void TRiridur::installCoursesPage() {
    m_coursesPage = new CoursesPage(m_event.pump());
    replacePage(CoursesTS, m_coursesPage);
    m_coursesPage->setPathDialog([this](const PathRequest &request) { return askPath(request); });
    connect(&m_event, &OpenEvent::databasePathChanged, m_coursesPage,
            &CoursesPage::setDatabasePath);
    // The editors are windows of their own, made once; the course editor has its own
    // keyboard. They are the last windows translated.
    auto *course = new TCourseEditor(*m_captions, m_touch->makeKeyboard(), this);
    auto *point = new TCPointEditor(this);
    course->setPointEditor(point);
    m_coursesPage->setCourseEditor(course);
    addTranslatedWindow(course);
    addTranslatedWindow(point);
}

// Needs installCompetitorsPage to have run, for the page, its list and its buttons, and the main
// clock to exist, for the Ctrl indicator.
void TRiridur::installClipboardExchange() {
    CompetitorsPage *page = m_competitorsPage;
    m_exportFields = new TExportFields(*m_captions, this);
    m_importBox = new TImport_box(*m_captions, this);
    addTranslatedWindow(m_exportFields);
    addTranslatedWindow(m_importBox);
    m_exchange = new ClipboardExchange({m_event.table(), m_event.journal(), *this, *m_captions,
                                        page->shownList(), *m_exportFields, *m_importBox},
                                       this);
    m_exchange->setCtrlQuery(
        [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); });
    m_exchange->setPathDialog([this](const PathRequest &request) { return askPath(request); });
    m_exchange->setEventSettings(&m_event.settings());
    // The exchange passes its text untranslated; it is looked up in the captions here, just before
    // showing.
    m_exchange->setMessage([this](const QString &text, bool error) {
        if (error)
            QMessageBox::critical(this, windowTitle(), m_captions->text(text));
        else
            QMessageBox::information(this, windowTitle(), m_captions->text(text));
    });
    // An import was written: the list and the summary table show it.
    m_exchange->setAfterImport([this, page](const CompetitorChanges &changes) {
        // The changed rows are noted before the list is refreshed at the end, the same order in
        // which the event's signals report changes.
        page->shownList().noteChanges(changes);
        if (m_summaryPanel)
            m_summaryPanel->InRowsCBChange();
        page->refreshList();
    });
    // While Ctrl is held both buttons say "CSV"; otherwise they keep their own captions (the
    // buttons carry words here, not pictures).
    for (const char *name : {"LBcopy", "LBpaste"}) {
        // Each button gets its own copy of the lambda's state, so the two captions are remembered
        // separately.
        QToolButton *button = page->bulkButton(QLatin1String(name));
        connect(m_clock, &MainClock::ctrlIndicatorChanged, button,
                [button, own = QString(), showing = false](const QString &indicator) mutable {
                    // Returns when nothing changes between shown and not shown. At first showing
                    // is false: an empty indicator gives true == true and is ignored, while "CSV"
                    // gives false == true and goes on, saving the caption and showing "CSV". The
                    // next empty text gives true == false and puts the caption back.
                    if (indicator.isEmpty() == !showing)
                        return;
                    // The caption is read at the moment Ctrl goes down, not when connecting, so a
                    // caption translated in between is the one restored.
                    showing = !indicator.isEmpty();
                    if (showing)
                        own = button->text();
                    button->setText(showing ? indicator : own);
                });
    }
    connect(page->bulkButton(QStringLiteral("LBcopy")), &QToolButton::clicked, m_exchange,
            &ClipboardExchange::LBcopyClick);
    connect(page->bulkButton(QStringLiteral("LBpaste")), &QToolButton::clicked, m_exchange,
            &ClipboardExchange::LBpasteClick);
    connect(page->bulkButton(QStringLiteral("ImportFile")), &QToolButton::clicked, m_exchange,
            &ClipboardExchange::ImportFileClick);
    connect(page->bulkButton(QStringLiteral("ExportFile")), &QToolButton::clicked, m_exchange,
            &ClipboardExchange::ExportFileClick);
}

// Hands the windows of the start page over once they exist. bigClock may be null, in which case no
// clock signals are connected; both m_startPage and m_clock must have been made before.
void TRiridur::setStartWindows(TLateCompetitors *late, TStartClock *bigClock) {
    m_startPage->setStartWindows(late, bigClock);
    addTranslatedWindow(late);
    if (bigClock) {
        connect(m_clock, &MainClock::startClockTimeChanged, bigClock, &TStartClock::setTime);
        connectBigClock(bigClock);
    }
}

// The monitor gets its countdown from the main clock, and the hardware page, where there is one,
// is told of the same window.
void TRiridur::setSetUnitMonitor(TSetUnitMonitor *monitor) {
    m_clock->setCountdown(monitor);
    addTranslatedWindow(monitor);
    if (m_hardwarePage)
        m_hardwarePage->setCountdownWindow(monitor);
}

// Exchanges a page without shifting the others. The settings, debug, strings and start screen
// pages are refused, as members such as m_settingsPage and m_startScreen point to them and are
// used without a check. A refused page is not taken over and stays with the caller.
void TRiridur::replacePage(int index, QWidget *page) {
    QWidget *old = m_pages->widget(index);
    if (!old || !page || index == BaseSettingsTS || index == DebugTS || index == StringsTS ||
        index == StartScreenTS)
        return;
    const bool current = currentPage() == index;
    // The new page goes in at the index and pushes the old one to index + 1; removing the old one
    // then brings the later pages back to their numbers. With index 2, the old page moves to 3 and
    // page 3 to 4, and after the removal page 3 is at 3 again.
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(old);
    // The old split page is about to go, so the pointer is cleared: FormResize skips null entries
    // and splitPage returns null for this index. removeWidget doesn't delete the widget, hence
    // deleteLater.
    m_split[index] = nullptr;
    old->deleteLater();
    if (current)
        m_pages->setCurrentIndex(index);
}

// The full size of the screen, or the size given in the options, which lets a layout be made for a
// screen that isn't there. Without any screen 1366x768 is assumed.
QSize TRiridur::screenSize() const {
    if (m_options.screenSize)
        return m_options.screenSize();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1366, 768);
}

// Unlike screenSize this leaves out what the desktop reserves, such as a taskbar, and carries the
// screen's position. A size given in the options is taken as wholly free, starting at 0,0.
QRect TRiridur::screenArea() const {
    if (m_options.screenSize)
        return QRect(QPoint(0, 0), m_options.screenSize());
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
}

void TRiridur::fitWindowsToScreen() {
    using K = TouchWindows::Keyboard;
    const QList<QWidget *> takingText = {m_setNumb,   m_drawWnd,   m_outList,   m_reserves,
                                         m_addReserv, m_delReserv, m_importBox, m_exportFields};
    for (QWidget *w : takingText)
        m_touch->adopt(w, K::Own);
    if (TCourseEditor *course = m_coursesPage->courseEditor()) {
        // The course editor carries a keyboard of its own.
        m_touch->fitAtEveryShowing(course);
        if (course->pointEditor())
            m_touch->adopt(course->pointEditor(), K::Own);
    }
    // This editor got its keyboard in installCompetitorEditor, so it is fitted to the screen but
    // not adopted with another one.
    m_touch->fitAtEveryShowing(m_editCmp);
}

// A stored choice wins, also when it is "not Cyrillic". Without one, Cyrillic is chosen if a
// translation file was read, so this must run after readLocalFiles has set m_translation.file.
void TRiridur::restoreKeyboardLayout() {
    const std::optional<bool> chosen = StoredSettings().keyboardCyrillic();
    m_touch->setCyrillic(chosen ? *chosen : !m_translation.file.isEmpty());
}

void TRiridur::placeOnScreen() {
    const QSize screen = screenSize();
    resize(screen.width() * 8 / 10, screen.height() * 8 / 10);
    // Called before the window is centred because it may enlarge it to the least size. On
    // 1920x1080 the window is 1536x864 and lands at 192,108; on a smaller screen the raised size
    // is the one that has to be centred.
    FormResize();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    // On a real screen the window comes back as it was left: size, place, screen, maximised.
    // (Tests and screenshots lay it out for a given screen size instead.)
    if (!m_options.screenSize) {
        const QByteArray geometry = StoredSettings().windowGeometry();
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
    }
}

int TRiridur::currentPage() const {
    return m_pages->currentIndex();
}

QWidget *TRiridur::page(int index) const {
    return m_pages->widget(index);
}

// Null for an index out of range, for a page that never was a split page and for one exchanged by
// replacePage.
SplitPage *TRiridur::splitPage(int index) const {
    return index >= 0 && index < PageCount ? m_split[index] : nullptr;
}

TopBarButton *TRiridur::pageButton(int index) const {
    return index >= 0 && index < 6 ? m_pageButtons[index] : nullptr;
}

bool TRiridur::databaseOpen() const {
    return m_event.journal().isOpen();
}

void TRiridur::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Step B runs once, from the event loop, when every window exists.
    if (!m_startQueued) {
        m_startQueued = true;
        QMetaObject::invokeMethod(this, &TRiridur::FormShow, Qt::QueuedConnection);
    }
}

void TRiridur::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// The local files come first: they translate the windows and fill the region and country lists, so
// that a database opened by restoreStoredState meets finished pages. m_started also tells
// FormDestroy that the window's geometry is worth storing.
void TRiridur::FormShow() {
    if (m_started)
        return;
    m_started = true;
    readLocalFiles();
    restoreStoredState();
    Q_EMIT formShown();
}

// Each file is optional: without Regions.txt or C_Q.txt the list stays empty, and without
// Strings.txt, or with translation switched off, the windows keep their built-in texts. The
// captions are refreshed in every case, since the pages fill their boxes from that.
void TRiridur::readLocalFiles() {
    QStringList regions;
    QStringList countries;
    if (auto lines = m_options.local.readLines(QStringLiteral("Regions.txt")))
        regions = *lines;
    if (auto lines = m_options.local.readLines(QStringLiteral("C_Q.txt")))
        countries = *lines;
    const QString strings =
        m_options.translate ? m_options.local.locate(QStringLiteral("Strings.txt")) : QString();
    if (!strings.isEmpty()) {
        if (auto lines = LocalFolder::readTextLines(strings)) {
            const TranslationTable table(*lines);
            m_translation.file = strings;
            m_translation.replaced = translateWindows(table, m_translated, &m_translation.missing);
            m_captions->setTable(table);
            loadQtTranslation();
        }
    }
    restoreKeyboardLayout();
    // Field lists from the translated captions, then the pages fill their boxes.
    m_captions->refresh(std::move(regions), std::move(countries));
}

void TRiridur::loadQtTranslation() {
    // The voice's language names the interface's: "ru" or "en-gb".
    const QString language =
        m_captions->caption(QStringLiteral("VoiceLanguage")).section(u'-', 0, 0);
    if (language.isEmpty() || language == QLatin1String("en"))
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + language, folder))
        return;
    // installTranslator takes no ownership, so the object must live on in m_qtTranslator. Moving
    // the unique_ptr leaves the translator at the same address, and a translator that failed to
    // load was already freed by the return above.
    QCoreApplication::installTranslator(translator.get());
    m_translation.qtFile = translator->filePath();
    m_qtTranslator = std::move(translator);
}

QStringList TRiridur::untranslatedTexts() const {
    return m_captions->untranslatedTexts();
}

const Captions &TRiridur::captions() const {
    return *m_captions;
}

void TRiridur::restoreStoredState() {
    const StoredSettings stored;
    m_startScreen->setRecentEvents(stored.recentFiles());
    m_startScreen->showAppearance(stored.scalePercent(),
                                  stored.palette() == StoredSettings::Palette::Daylight);
    // The last database's folder is where the file dialogs open, also when the file is gone.
    const QFileInfo last(stored.fileName());
    if (!stored.fileName().isEmpty() && last.absoluteDir().exists())
        m_lastFolder = last.absolutePath();
    // A database named on the command line takes the place of the stored one, and the stored page
    // is then not used. The path is made absolute against the current directory.
    if (!m_options.databaseOnCommandLine.isEmpty()) {
        openDatabase(QFileInfo(m_options.databaseOnCommandLine).absoluteFilePath());
        return;
    }
    const int page = stored.page();
    const QString path = stored.existingFileName();
    // No stored database, or its file is gone: the window stays on the start screen.
    if (path.isEmpty())
        return;
    m_event.journal().setDatabasePath(path);
    loadDatabase();
    if (page >= 0 && page < PageCount)
        showPage(page);
}

void TRiridur::FormDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    StoredSettings stored;
    // The start screen is never stored as the last page; the default page is stored in its place,
    // so the next start with a database opens on a working page.
    const int page = currentPage() == StartScreenTS ? StoredSettings::DefaultPage : currentPage();
    stored.store(page, m_event.journal().databasePath());
    // A window that never got as far as FormShow would otherwise replace the user's stored size
    // and place with the ones from the constructor.
    if (m_started)
        stored.setWindowGeometry(saveGeometry());
}

// Brings the minimum size, the button captions and the arrangement of the pages in line with the
// window's present size. It is called from resizeEvent and also directly where the layout must be
// renewed without a resize.
void TRiridur::FormResize() {
    if (m_inResize)
        return;
    // setMinimumSize and resize below can send a resize event, which calls this method again. The
    // flag makes that inner call return; the outer one goes on with the new size.
    m_inResize = true;
    const QSize screen = screenSize();
    // The least window of its kind of screen, but never more than the screen holds with the
    // window's title bar (a 1024x600 netbook).
    const QSize room = m_touch->roomFor(this).size();
    // A portrait screen of 1080x1920 gives 600x1000, a landscape one 1000x600. boundedTo then
    // takes the smaller of each side, so if the room is 1024x560 the least size becomes 1000x560.
    const QSize least =
        (screen.height() > screen.width() ? QSize(600, 1000) : QSize(1000, 600)).boundedTo(room);
    setMinimumSize(least);
    if (width() < least.width() || height() < least.height())
        resize(qMax(width(), least.width()), qMax(height(), least.height()));
    // Comes after the resize because it compares the final width.
    showCaptionsWhereTheyFit();
    // A square window counts as upright, with the halves not side by side.
    const bool sideBySide = height() < width();
    for (SplitPage *p : m_split)
        if (p)
            p->setSideBySide(sideBySide);
    m_settingsPage->setSideBySide(sideBySide);
    m_startScreen->setSideBySide(sideBySide);
    // Cleared before the signal, so a receiver of layoutChanged that causes another resize is
    // answered with a full pass.
    m_inResize = false;
    Q_EMIT layoutChanged(sideBySide);
}

void TRiridur::showCaptionsWhereTheyFit() {
    // Room kept for the status text (it wraps) between the page buttons and the commands.
    constexpr int StatusRoom = 160;
    // Adds up what the bar needs with captions: status text, clock, the page buttons at caption
    // width and three plain buttons for keyboard, open and new. The virtual station button isn't
    // counted. Captions are shown on all page buttons or on none.
    int needed = StatusRoom + ClockPanel::Width;
    for (TopBarButton *b : m_pageButtons)
        needed += b->captionWidth();
    // The keyboard button counts also where it is hidden: the captions stay from page to page.
    needed += 3 * TopBarButton::Width;
    const bool room = width() >= needed;
    for (TopBarButton *b : m_pageButtons)
        b->setCaptionShown(room);
}

// The one way to change pages, so that the buttons, the keyboard and the pages' own enter and
// leave steps stay in step. It doesn't check for an open database; the click handlers do that.
void TRiridur::showPage(int index) {
    if (index < 0 || index >= PageCount)
        return;
    const int old = currentPage();
    // Sent while the old page is still the current one. Showing the same page again sends no
    // pageLeft, but pageShown below is sent all the same.
    if (old != index)
        Q_EMIT pageLeft(old);
    m_pages->setCurrentIndex(index);
    // The debug and strings pages have no button: debug lights the event settings button and
    // strings the hardware button, the ones that open them.
    for (int i = 0; i < 6; ++i)
        m_pageButtons[i]->setCurrent(i == index || (i == BaseSettingsTS && index == DebugTS) ||
                                     (i == HardwareTS && index == StringsTS));
    // The start desk has its keypad, the start screen nothing to type into; every other page
    // keeps the keyboard's button.
    if (index == StartTS || index == CompetitorsTS || index == StartScreenTS)
        m_keyboard->hide();
    m_keyboardButton->setVisible(index != StartTS && index != StartScreenTS);
    // Emits layoutChanged, so the start page has its arrangement before pageShown makes it run
    // StartTSEnter.
    if (index == StartTS)
        FormResize();
    Q_EMIT pageShown(index);
}

void TRiridur::StartTabSheetClick() {
    showPage(StartTS);
}

// Finish, courses, competitors and event settings need an open database, and without one the click
// does nothing. Start and hardware can be shown without.
void TRiridur::FinishTabSheetClick() {
    if (databaseOpen())
        showPage(FinishTS);
}

// ctrlHeld selects the strings page; buildTopBar makes a long press on this button count as Ctrl.
// The event settings button reaches the debug page in the same way.
void TRiridur::HardwareTabSheetClick(bool ctrlHeld) {
    showPage(ctrlHeld ? StringsTS : HardwareTS);
}

void TRiridur::CoursesTabSheetClick() {
    if (databaseOpen())
        showPage(CoursesTS);
}

void TRiridur::CompetitorsTabSheetClick() {
    if (databaseOpen())
        showPage(CompetitorsTS);
}

void TRiridur::BaseSettingsTabSheetClick(bool ctrlHeld) {
    if (databaseOpen())
        showPage(ctrlHeld ? DebugTS : BaseSettingsTS);
}

void TRiridur::KeyboardClick() {
    m_keyboard->setVisible(!m_keyboard->isVisible());
    // Passes on the state after the switch, so m_touch learns what the user now wants.
    m_touch->setKeyboardWanted(m_keyboard->isVisible());
    FormResize();
}

void TRiridur::ClockPanelClick() {
    if (databaseOpen())
        // One attempt; a file held elsewhere is tried again at the next click, silently.
        execute([this] { return m_event.journal().ClockPanelClick(); }, false);
}
