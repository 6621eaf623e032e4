/*
 * Builds the start keypad page and connects its controls to m_desk, which holds the number, the
 * history, the grid and the pending log lines. Input goes from a widget's signal to a call on the
 * desk; results come back as desk signals that the show methods put on the screen. Questions about
 * a start or a void go through replaceable functions, with dialogs as the fallback, and afterwards
 * the number box gets the focus back. StartTSEnter() opens the desk for a database and day and
 * StartTSExit() leaves it; a timer retries unwritten log lines in between.
 */
#include "startpage.h"

#include "captions.h"

#include "latecompetitors.h"
#include "startclock.h"
#include "startpagewidgets.h"
#include "startquestiondialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace {
// The number box's own sheet (the window's would keep it at the height of any line edit); a
// number no card can hold turns it red until it is changed.
QString numberBoxSheet(bool refused) {
    return QStringLiteral("QLineEdit { min-height: 56px; font-size: 28pt; font-weight: bold; %1}")
        .arg(refused ? QStringLiteral("background: #FF9090; ") : QString());
}

// The outcome line: plain on success, white on red when the start did not happen.
QString outcomeSheet(bool failed) {
    return failed
               ? QStringLiteral("QLabel { background: #C00000; color: white; padding: 2px 6px; }")
               : QStringLiteral(
                     "QLabel { background: #E4F4E4; color: #003000; padding: 2px 6px; }");
}

QFont sized(QFont font, int points, bool bold) {
    font.setPointSize(qMax(1, points));
    font.setBold(bold);
    return font;
}
} // namespace

// m_desk is handed m_cards, so m_cards has to be declared before it in the class: members are
// built in declaration order, whatever the order of this list.
StartPage::StartPage(TCompetitorTable &table, TStationLink &link, const Clock &clock,
                     EventPump &pump, QWidget *parent)
    : SplitPage(Rule::StartKeypad, QStringLiteral("StartTS"), QStringLiteral("StartKeyPanel"),
                QStringLiteral("StartGridPanel"), parent)
    , m_cards(link, clock, pump)
    , m_desk(table, link, m_cards, clock, pump) {
    // The widgets have to exist before anything below: the connections and the event filter's
    // layOutPanel() use their pointers.
    buildPanel();
    panel()->installEventFilter(this);

    auto *gridLayout = new QVBoxLayout(otherPanel());
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new CurrentStartGrid(otherPanel());
    m_grid->setStarted([this](const QString &n) { return m_desk.isStarted(n); });
    m_grid->setNotStarted([this](const QString &n) { return m_desk.isMarkedNotStarted(n); });
    gridLayout->addWidget(m_grid);

    // Retries the log while starts wait for it. showLogError() starts it when there is an error
    // and the desk is entered; an empty error, a successful retry or leaving the page stops it.
    m_pendingRetry = new QTimer(this);
    m_pendingRetry->setInterval(PendingLogRetryMs);
    connect(m_pendingRetry, &QTimer::timeout, this, [this] {
        if (m_desk.writePendingLog())
            m_pendingRetry->stop();
    });

    // After a key with a caption other than +1 the box takes the focus with the cursor at the end
    // and nothing selected, so typing goes on at the end of the number.
    connect(m_keys, &StartKeyGrid::keyPressed, this, [this](int row, int column) {
        m_desk.pressKey(row, column);
        const QString caption = StartDesk::KeyCaption(row, column);
        if (caption != QLatin1String("+1") && !caption.isEmpty()) {
            m_number->setFocus();
            m_number->end(false);
        }
    });
    connect(m_grid, &CurrentStartGrid::cellTouched, this,
            [this](int column, int row) { m_desk.touchCell(column, row); });
    // textEdited comes only from the user's typing, so the setText() in the numberTextChanged
    // handler does not run back into the desk.
    connect(m_number, &QLineEdit::textEdited, &m_desk, &StartDesk::setNumberText);
    connect(m_write, &QPushButton::clicked, this, &StartPage::WriteNumberClick);
    connect(m_clearing, &QCheckBox::toggled, this, [this](bool on) { m_desk.setClearing(on); });
    // textChanged, unlike textEdited, also reports the setText() of stepLine(), so the arrow
    // buttons reach the desk by this same path.
    connect(m_line, &QLineEdit::textChanged, this, &StartPage::StartLineEdtChange);
    connect(m_lineDown, &QToolButton::clicked, this, [this] { stepLine(-1); });
    connect(m_lineUp, &QToolButton::clicked, this, [this] { stepLine(1); });
    connect(m_findLate, &QPushButton::clicked, this, &StartPage::FindLateClick);
    // clicked, not toggled: a tick set from code does not switch the big clock.
    connect(m_clockBox, &QCheckBox::clicked, this, &StartPage::StartClockCBClick);
    connect(m_void, &QToolButton::clicked, this, &StartPage::VoidStartClick);
    connect(m_history, &QListWidget::currentRowChanged, this,
            [this](int row) { m_void->setEnabled(row >= 0); });

    // The tool tip doubles as the mark that the box is red: the numberTextChanged handler below
    // clears both when it finds one.
    connect(&m_desk, &StartDesk::numberRefused, this, [this] {
        m_number->setStyleSheet(numberBoxSheet(true));
        const QString design =
            QStringLiteral("A card holds 0 to %1, with a suffix of 0 to 255 after a dot (57.2)");
        // Translated before the number goes in, since the text is looked up with its %1 still in
        // place.
        m_number->setToolTip(
            (m_captions ? m_captions->text(design) : design).arg(CardText::MaxCardNumber));
    });
    connect(&m_desk, &StartDesk::numberTextChanged, this, [this](const QString &text) {
        if (!m_number->toolTip().isEmpty()) {
            m_number->setStyleSheet(numberBoxSheet(false));
            m_number->setToolTip(QString());
        }
        // Setting the same text again would throw the cursor to the end while the user types in
        // the middle.
        if (m_number->text() != text)
            m_number->setText(text);
        m_grid->setTypedNumber(text);
    });
    connect(&m_desk, &StartDesk::cardKeyChanged, m_keys, &StartKeyGrid::setCardCaption);
    connect(&m_desk, &StartDesk::historyChanged, this, &StartPage::showHistory);
    connect(&m_desk, &StartDesk::gridChanged, this, &StartPage::showGrid);
    connect(&m_desk, &StartDesk::startLineTimeChanged, m_startLineTime, &QLabel::setText);
    connect(&m_desk, &StartDesk::shownStartTimeChanged, m_lineTime, &QLabel::setText);
    connect(&m_desk, &StartDesk::bigClockChanged, this, &StartPage::showBigClock);
    connect(&m_desk, &StartDesk::logErrorChanged, this, &StartPage::showLogError);
    connect(&m_desk, &StartDesk::started, this, [this] { m_number->setFocus(); });
    connect(&m_desk, &StartDesk::outcome, this, &StartPage::showOutcome);
    // m_askStart, when set, answers in place of the dialog. The focus goes back to the number box
    // whatever the answer.
    m_desk.setConfirm([this](const StartQuestion &q) {
        const bool yes =
            m_askStart ? m_askStart(q) : StartQuestionDialog::ask(q, StartTexts(m_captions), this);
        m_number->setFocus();
        return yes;
    });
    showGrid();
}

StartPage::~StartPage() = default;

void StartPage::setEventSource(std::function<QString()> databasePath,
                               std::function<int()> currentDay) {
    m_databasePath = std::move(databasePath);
    m_currentDay = std::move(currentDay);
    m_desk.setCurrentDaySource(m_currentDay);
}

// Either pointer may be null: the code that calls on the windows tests first. showBigClock() gives
// a window set now what the desk already holds.
void StartPage::setStartWindows(TLateCompetitors *late, TStartClock *bigClock) {
    m_late = late;
    m_bigClock = bigClock;
    showBigClock();
}

// True lets the caller go on. Each round tries the write first, so an answer other than Cancel or
// Close is a retry, and the loop ends by itself once the lines are out. Close gives up waiting for
// the log but leaves the lines in the warnings; Cancel returns false with them still queued.
bool StartPage::settlePendingStarts() {
    while (!m_desk.writePendingLog()) {
        const QStringList lines = m_desk.startLog().pendingLines();
        const PendingStartsAnswer answer =
            m_askPending ? m_askPending(lines, m_desk.logError())
                         : askPendingLinesWithMessageBox(
                               this, QStringLiteral("%1 start(s) are not in the start log yet."),
                               lines, m_desk.logError(), [c = m_captions](const QString &design) {
                                   return c ? c->text(design) : design;
                               });
        if (answer == PendingStartsAnswer::Cancel)
            return false;
        if (answer == PendingStartsAnswer::Close) {
            reportPendingStarts();
            return true;
        }
    }
    return true;
}

void StartPage::writeOrReportPendingStarts() {
    if (!m_desk.writePendingLog())
        reportPendingStarts();
}

void StartPage::reportPendingStarts() {
    qWarning("Closed with starts not in the start log: %s", qPrintable(m_desk.logError()));
    for (const QString &line : m_desk.startLog().pendingLines())
        qWarning("Not logged: %s", qPrintable(line));
}

// The texts come from hidden labels, so whatever changes the labels' texts changes the question.
// arg() with both values fills them in one pass, so a percent sign in the number is not taken for
// a placeholder.
bool StartPage::askVoidWithMessageBox(const QString &number, const QString &time) {
    QMessageBox box(QMessageBox::Question, window()->windowTitle(),
                    m_voidQuestion->text().arg(number, time), QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(m_voidYes->text(), QMessageBox::YesRole);
    QPushButton *no = box.addButton(m_voidNo->text(), QMessageBox::NoRole);
    for (QPushButton *b : {yes, no}) {
        b->setMinimumSize(160, 64);
        b->setFont(sized(b->font(), 16, true));
    }
    box.setDefaultButton(yes); // Enter
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void StartPage::VoidStartClick() {
    const int row = m_history->currentRow();
    // Rows and history() share their index, since showHistory() adds one item per entry in order;
    // -1 is no row.
    if (row < 0 || row >= m_desk.history().size())
        return;
    // A copy, not a reference: the question runs an event loop in which the history may change,
    // and the start asked about must be the one voided.
    const StartLogEntry start = m_desk.history().at(row);
    const bool yes = m_askVoid ? m_askVoid(start.number, start.time)
                               : askVoidWithMessageBox(start.number, start.time);
    m_number->setFocus();
    if (yes)
        m_desk.voidStart(start.number, start.time);
}

void StartPage::FindLateClick() {
    if (!m_late)
        return;
    const std::optional<QString> chosen = m_late->chooseNumber(m_desk.lateEntries());
    // Before the test below, so that leaving the window without a choice also returns the focus.
    m_number->setFocus();
    if (!chosen || chosen->isEmpty())
        return;
    // Started like a typed number (without a card it comes to the box); what is typed stays.
    m_desk.startGiven(*chosen);
}

void StartPage::StartClockCBClick() {
    if (!m_bigClock)
        return;
    if (m_clockBox->isChecked()) {
        // The desk checks the card and its values are handed over before the window comes on, so
        // it opens with the current ones.
        m_desk.checkCard(true);
        showBigClock();
        m_bigClock->switchOn(window());
    } else {
        m_bigClock->switchOff();
    }
    m_number->setFocus();
}

TLateCompetitors *StartPage::lateWindow() const {
    return m_late;
}

TStartClock *StartPage::bigClock() const {
    return m_bigClock;
}

void StartPage::showBigClock() {
    if (m_bigClock)
        m_bigClock->setStart(m_desk.callUp(), m_desk.bigClockNumbers(), m_desk.bigClockClasses());
}

void StartPage::buildPanel() {
    QWidget *p = panel();
    auto *row = new QHBoxLayout(p);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    m_counter = new QLabel(QStringLiteral("0"), p);
    m_counter->setObjectName(QStringLiteral("StartedNumber"));
    m_counter->setFont(sized(m_counter->font(), 16, true));
    m_counter->setContentsMargins(6, 4, 6, 4);
    left->addWidget(m_counter);
    m_history = new QListWidget(p);
    m_history->setObjectName(QStringLiteral("StartHistory"));
    m_history->setFixedWidth(HistoryWidth);
    // A view does not own its delegate; the list as parent is what deletes it.
    m_history->setItemDelegate(new StartHistoryDelegate(m_history));
    m_history->setUniformItemSizes(true);
    // Like the void button, the list refuses the focus, so a touch on it leaves the typing in the
    // number box.
    m_history->setFocusPolicy(Qt::NoFocus);
    m_history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(m_history, 1);
    m_void = new QToolButton(p);
    m_void->setObjectName(QStringLiteral("VoidStart"));
    m_void->setText(QStringLiteral("Void start"));
    m_void->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_void->setFocusPolicy(Qt::NoFocus);
    m_void->setFixedWidth(HistoryWidth);
    m_void->setMinimumHeight(44);
    m_void->setEnabled(false);
    left->addWidget(m_void);
    row->addLayout(left);
    // The question's texts, as the translation gives them.
    m_voidQuestion = new QLabel(QStringLiteral("Void the start of %1 at %2?"), p);
    m_voidQuestion->setObjectName(QStringLiteral("VoidStartQuestion"));
    m_voidYes = new QLabel(QStringLiteral("Void it"), p);
    m_voidYes->setObjectName(QStringLiteral("VoidStartYes"));
    m_voidNo = new QLabel(QStringLiteral("Keep it"), p);
    m_voidNo->setObjectName(QStringLiteral("VoidStartNo"));
    // They belong to no layout and only carry text; left visible they would lie over the panel's
    // corner.
    for (QLabel *hidden : {m_voidQuestion, m_voidYes, m_voidNo})
        hidden->hide();

    m_rightColumn = new QWidget(p);
    row->addWidget(m_rightColumn, 1);
    auto *right = new QVBoxLayout(m_rightColumn);
    right->setSpacing(4);

    // Its room is kept while it is hidden: the number box and the keypad never move.
    m_logError = new LogErrorBanner(m_rightColumn);
    right->addWidget(m_logError);

    // Always there, empty until the first start: a start's outcome never moves the keypad.
    m_outcome = new FittingLabel(m_rightColumn);
    m_outcome->setObjectName(QStringLiteral("StartOutcome"));
    m_outcome->setDesignFont(sized(m_outcome->font(), 15, true));
    m_outcome->setFixedHeight(64);
    m_outcome->setStyleSheet(outcomeSheet(false));
    right->addWidget(m_outcome);

    auto *numberRow = new QHBoxLayout;
    m_number = new QLineEdit(m_rightColumn);
    m_number->setObjectName(QStringLiteral("NumToWrite"));
    m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Its own sheet: the window's sheet would keep the box at the height of any line edit.
    m_number->setStyleSheet(numberBoxSheet(false));
    numberRow->addWidget(m_number, 1);
    m_write = new QPushButton(QStringLiteral("OK"), m_rightColumn);
    m_write->setObjectName(QStringLiteral("WriteNumber"));
    // One pixel wide, so it takes almost no room; Enter does the same through keyPressEvent().
    m_write->setFixedWidth(1);
    m_write->setFocusPolicy(Qt::NoFocus);
    m_write->setStyleSheet(QStringLiteral("QPushButton { min-height: 0; padding: 0; }"));
    numberRow->addWidget(m_write);
    m_clearing = new QCheckBox(QStringLiteral("Clearing"), m_rightColumn);
    m_clearing->setObjectName(QStringLiteral("ClearingCB"));
    m_clearing->setChecked(true);
    numberRow->addWidget(m_clearing);
    right->addLayout(numberRow);

    m_keyArea = new QWidget(m_rightColumn);
    auto *keyLayout = new QVBoxLayout(m_keyArea);
    m_keys = new StartKeyGrid(m_keyArea);
    keyLayout->addWidget(m_keys);
    right->addWidget(m_keyArea, 1);

    auto *boxes = new QHBoxLayout;
    m_findLate = new QPushButton(QStringLiteral("Latecomers"), m_rightColumn);
    m_findLate->setObjectName(QStringLiteral("FindLate"));
    m_findLate->setFocusPolicy(Qt::NoFocus);
    // Narrow padding: the boxes beside it need their room for finger-sized ticks.
    m_findLate->setStyleSheet(QStringLiteral("QPushButton { padding: 0 6px; }"));
    boxes->addWidget(m_findLate);
    m_clockBox = new QCheckBox(QStringLiteral("Clock"), m_rightColumn);
    m_clockBox->setObjectName(QStringLiteral("StartClockCB"));
    m_clockBox->setFocusPolicy(Qt::NoFocus);
    // The boxes in two rows beside the button, within its height: the least window has no room
    // for a fourth control in one row.
    auto *ticks = new QGridLayout;
    ticks->setContentsMargins(0, 0, 0, 0);
    ticks->setVerticalSpacing(0);
    ticks->setHorizontalSpacing(2);
    boxes->addLayout(ticks);
    ticks->addWidget(m_clockBox, 0, 0);
    m_signal = new QCheckBox(QStringLiteral("Signal"), m_rightColumn);
    m_signal->setObjectName(QStringLiteral("StartSignCB"));
    m_signal->setFocusPolicy(Qt::NoFocus);
    ticks->addWidget(m_signal, 0, 1);
    m_voice = new QCheckBox(QStringLiteral("Voice"), m_rightColumn);
    m_voice->setObjectName(QStringLiteral("StartVoiceCB"));
    m_voice->setFocusPolicy(Qt::NoFocus);
    ticks->addWidget(m_voice, 1, 1);
    boxes->addStretch(1);
    right->addLayout(boxes);

    auto *lineRow = new QHBoxLayout;
    // Narrow gaps: at the least window the time beside the line buttons has no room to spare.
    lineRow->setSpacing(2);
    auto *lineLabel = new QLabel(QStringLiteral("Line"), m_rightColumn);
    lineLabel->setObjectName(QStringLiteral("LineLabel"));
    lineRow->addWidget(lineLabel);
    m_lineDown = new QToolButton(m_rightColumn);
    m_lineDown->setObjectName(QStringLiteral("StartLineDown"));
    m_lineDown->setArrowType(Qt::LeftArrow);
    m_lineDown->setFocusPolicy(Qt::NoFocus);
    m_lineDown->setMinimumSize(44, 44);
    lineRow->addWidget(m_lineDown);
    m_line = new QLineEdit(QStringLiteral("1"), m_rightColumn);
    m_line->setObjectName(QStringLiteral("StartLineEdt"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setFixedWidth(40); // one digit, 1 to 5
    // The validator limits typing only and lets an empty box through as unfinished, so
    // StartLineEdtChange() may pass on an empty text and stepLine() sets its own bounds.
    m_line->setValidator(new QIntValidator(1, LineMax, m_line));
    m_line->setFocusPolicy(Qt::ClickFocus);
    lineRow->addWidget(m_line);
    m_lineUp = new QToolButton(m_rightColumn);
    m_lineUp->setObjectName(QStringLiteral("StartLineUp"));
    m_lineUp->setArrowType(Qt::RightArrow);
    m_lineUp->setFocusPolicy(Qt::NoFocus);
    m_lineUp->setMinimumSize(44, 44);
    lineRow->addWidget(m_lineUp);
    lineRow->addSpacing(4);
    m_lineTime = new QLabel(QStringLiteral("No data"), m_rightColumn);
    m_lineTime->setObjectName(QStringLiteral("LineTime"));
    m_lineTime->setFont(sized(m_lineTime->font(), 20, true));
    lineRow->addWidget(m_lineTime, 1);
    right->addLayout(lineRow);

    m_startLineTime = new QLabel(QStringLiteral("No data"), p);
    m_startLineTime->setObjectName(QStringLiteral("StartLineTime"));
    m_startLineTime->hide();
}

// Only watches: the event goes on to SplitPage, so the panel handles its resize as usual.
bool StartPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == panel() && event->type() == QEvent::Resize)
        layOutPanel();
    return SplitPage::eventFilter(watched, event);
}

void StartPage::layOutPanel() {
    // Margins follow the keypad panel's own size (never the page's, which is stale while the
    // page is hidden); the keypad takes what the rows leave.
    const QSize panelSize = panel()->size();
    // A twentieth of each side: a panel of 800 by 600 gives margins of 40 and 30.
    const int mx = panelSize.width() / 20;
    const int my = panelSize.height() / 20;
    m_keyArea->layout()->setContentsMargins(mx, my, mx, my);
    m_number->setTextMargins(mx, 0, 0, 0);
    m_clearing->setContentsMargins(0, 0, mx, 0);
}

// Rebuilds the whole list, so a row the user had chosen gives way to the newest start, which is
// then what the void button offers.
void StartPage::showHistory() {
    m_history->clear();
    for (const StartLogEntry &e : m_desk.history())
        m_history->addItem(e.number + QLatin1Char('\t') + e.time);
    if (m_history->count() > 0) {
        m_history->setCurrentRow(m_history->count() - 1);
        m_history->scrollToBottom();
    }
    m_counter->setText(QString::number(m_desk.startedCount()));
    m_void->setEnabled(m_history->currentRow() >= 0);
}

void StartPage::showGrid() {
    m_grid->setCells(m_desk.gridColumns(), m_desk.gridRows(), m_desk.gridCells());
    m_grid->setTypedNumber(m_desk.numberText());
}

void StartPage::stepLine(int by) {
    bool ok = false;
    int line = m_line->text().toInt(&ok);
    if (!ok)
        line = 1;
    m_line->setText(QString::number(qBound(1, line + by, LineMax)));
}

// Retries start only while the desk is entered; an error that comes outside a visit is shown
// without them.
void StartPage::showLogError(const QString &error) {
    m_logError->showError(m_captions ? m_captions->text(error) : error);
    if (error.isEmpty())
        m_pendingRetry->stop();
    else if (m_desk.entered())
        m_pendingRetry->start();
}

void StartPage::showOutcome(const StartOutcome &outcome) {
    m_outcome->showText(StartTexts(m_captions).outcome(outcome));
    m_outcome->setStyleSheet(outcomeSheet(!outcome.started()));
}

void StartPage::StartTSEnter() {
    // Without a source the path is empty and the day is 1; a source that gives 0 or less also
    // means day 1.
    const QString path = m_databasePath ? m_databasePath() : QString();
    const int day = m_currentDay ? m_currentDay() : 1;
    // Comes before showLogError(), which starts the retry timer only when the desk is entered.
    m_desk.enter(path, day > 0 ? day : 1);
    // Starts still waiting for the log from an earlier visit are offered to it again.
    showLogError(m_desk.logError());
    layOutPanel();
    m_number->setFocus();
}

// Stopping the timer does not drop the lines still queued; the next StartTSEnter() shows their
// error and starts the retries again.
void StartPage::StartTSExit() {
    m_pendingRetry->stop();
    m_desk.leave();
}

void StartPage::WriteNumberClick() {
    m_desk.startNumber();
}

void StartPage::StartLineEdtChange() {
    m_desk.setLineText(m_line->text());
}

void StartPage::keyPressEvent(QKeyEvent *event) {
    // Keys the focused control leaves end here: Enter anywhere on the page starts the number.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        WriteNumberClick();
        event->accept();
        return;
    }
    SplitPage::keyPressEvent(event);
}

// The pointer is kept, not a copy, so the captions have to outlive their use here. With null the
// log error and the tool tip show the texts written in the code. The keypad is told at once; the
// banner, the outcome and the tool tip use new captions from their next text on.
void StartPage::setCaptions(const Captions *captions) {
    m_captions = captions;
    m_keys->setCaptions(captions);
}
