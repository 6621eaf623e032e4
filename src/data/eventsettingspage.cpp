/*
 * Builds the page on which the event settings are edited and keeps its boxes and the shared
 * TEventSettings in step. Edits travel from widget signals into the settings and are announced by
 * settingsEdited while a text is being typed and by editLeft once an edit is complete. The other
 * way, showSettings fills the widgets from the settings with m_showing raised, so that handlers do
 * not take the page's own writes for edits. The number of days and the current day are also handed
 * on to the competitor table. Settings reach the database file only by a compaction, which the
 * save button and a current day changed by the user request through JournalCommands.
 */
#include "eventsettingspage.h"

#include "competitortable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The validator restrains typing only: setText still shows whatever text the settings hold. The
// pattern also accepts an empty box, which TextValue reads as 1.
QLineEdit *digitsBox(const QString &name, QWidget *parent) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setMaximumWidth(120);
    return box;
}

// Setting even an equal text would move the cursor to the end and drop the selection and the undo
// history.
void setBoxText(QLineEdit *box, const QString &text) {
    if (box->text() != text)
        box->setText(text);
}

// Unlike a line edit, setPlainText emits textChanged even for an equal text, and it puts the
// cursor back at the start.
void setMemoText(QPlainTextEdit *box, const QString &text) {
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

QPlainTextEdit *memo(const QString &name, QWidget *parent) {
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Each line of the memo is one entry of the settings, so a long entry must not look like two.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}
} // namespace

// The arrows keep no value of their own: the number lives in the buddy box, which has to outlive
// this widget.
DayUpDown::DayUpDown(QLineEdit &buddy, QWidget *parent)
    : QWidget(parent)
    , m_buddy(buddy)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this)) {
    setObjectName(QStringLiteral("DayUpDown"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *b : {m_down, m_up}) {
        b->setMinimumSize(48, 40);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

// Steps from the value of the box's text, not from a remembered number. With a minimum of 1 and a
// maximum of 3, "3" stepped up stays 3 and nothing is emitted, while "7" stepped either way
// becomes 3. An empty box counts as 1, so stepping down also gives 1, but the text differs from
// "1" and is therefore written and announced.
void DayUpDown::step(int delta) {
    const int value = TEventSettings::TextValue(m_buddy.text());
    // The inner qMax keeps the range valid when the maximum is below the minimum, since qBound
    // needs ordered bounds.
    const int next = qBound(minimum(), value + delta, qMax(minimum(), m_maximum));
    if (next == value && m_buddy.text() == QString::number(value))
        return;
    m_buddy.setText(QString::number(next));
    // setText does not raise the box's textEdited, so this signal is what tells the page that the
    // user changed the day.
    Q_EMIT stepped();
}

// The handlers use the settings, table, journal, commands and captions long after construction, so
// these must outlive the page. Members are initialized in the order of their declaration, and
// m_curDay has to come before m_upDown, which is given the box.
EventSettingsPage::EventSettingsPage(TEventSettings &settings, TCompetitorTable &table,
                                     TEventJournal &journal, JournalCommands &commands,
                                     const Captions &captions, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_table(table)
    , m_journal(journal)
    , m_commands(commands)
    , m_captions(captions)
    , m_title(memo(QStringLiteral("EventTitle"), this))
    , m_organizers(memo(QStringLiteral("Organizers"), this))
    , m_numOfDays(digitsBox(QStringLiteral("NumOfDays"), this))
    , m_curDay(digitsBox(QStringLiteral("CurDayEdit"), this))
    , m_upDown(new DayUpDown(*m_curDay, this))
    , m_type(new QComboBox(this))
    , m_schedule(new QTableWidget(this))
    , m_director(new QLineEdit(this))
    , m_secretary(new QLineEdit(this))
    , m_optimization(new QPushButton(QStringLiteral("Save database"), this))
    , m_unwritten(new QLabel(QStringLiteral("Not yet saved in the database file"), this))
    , m_watch(new QCheckBox(QStringLiteral("Show other terminals' changes at once"), this)) {
    setObjectName(QStringLiteral("BaseSettingsTS"));
    m_type->setObjectName(QStringLiteral("ETypeBox"));
    // The position in this list is the stored eventType (0, 1, 2), so the order must not change.
    m_type->addItems(
        {QStringLiteral("Individual"), QStringLiteral("Relay"), QStringLiteral("Team")});
    m_type->setProperty("fixedChoices", true);
    m_director->setObjectName(QStringLiteral("RefInChief"));
    m_secretary->setObjectName(QStringLiteral("SecInChief"));
    m_optimization->setObjectName(QStringLiteral("Optimization"));
    m_optimization->setMinimumHeight(48);
    buildSchedule();

    auto *memos = new QVBoxLayout;
    memos->addWidget(caption(QStringLiteral("Event title"), m_title, this));
    memos->addWidget(m_title, 1);
    memos->addWidget(caption(QStringLiteral("Organizers"), m_organizers, this));
    memos->addWidget(m_organizers, 1);

    auto *form = new QGridLayout;
    form->setVerticalSpacing(8);
    form->setHorizontalSpacing(12);
    // A caption and its field share a row: the counter advances only with the second of the two.
    int row = 0;
    form->addWidget(caption(QStringLiteral("Number of days"), m_numOfDays, this), row, 0);
    form->addWidget(m_numOfDays, row++, 1);
    auto *day = new QHBoxLayout;
    day->addWidget(m_curDay);
    day->addWidget(m_upDown);
    day->addStretch();
    form->addWidget(caption(QStringLiteral("Current day"), m_curDay, this), row, 0);
    form->addLayout(day, row++, 1);
    form->addWidget(caption(QStringLiteral("Event type"), m_type, this), row, 0);
    form->addWidget(m_type, row++, 1);
    form->addWidget(caption(QStringLiteral("Event director"), m_director, this), row, 0);
    form->addWidget(m_director, row++, 1);
    form->addWidget(caption(QStringLiteral("Event secretary"), m_secretary, this), row, 0);
    form->addWidget(m_secretary, row++, 1);
    m_unwritten->setObjectName(QStringLiteral("SettingsUnwritten"));
    m_unwritten->setStyleSheet(QStringLiteral("QLabel { color: #C62828; font-weight: bold; }"));
    m_unwritten->setWordWrap(true);
    // The label keeps its place while hidden, so the controls do not jump when showUnwritten shows
    // or hides it. sizePolicy returns a copy, which has to be set again to take effect.
    QSizePolicy keepRoom = m_unwritten->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_unwritten->setSizePolicy(keepRoom);
    m_unwritten->hide();
    m_watch->setObjectName(QStringLiteral("WatchDatabaseCB"));
    m_watch->setChecked(true);
    m_watch->setMinimumHeight(44); // a finger's size, as the page's boxes
    form->addWidget(m_unwritten, row++, 0, 1, 2);
    // The counter is 6 here: this empty row takes the spare height and pushes the button (row 7)
    // and the check box (row 8) to the bottom.
    form->setRowStretch(row, 1);
    form->addWidget(m_optimization, row + 1, 0, 1, 2);
    form->addWidget(m_watch, row + 2, 0, 1, 2);
    form->setColumnStretch(1, 1);

    // Title and organizers beside the other settings, or above them on a tall window.
    m_top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_top->setSpacing(16);
    m_top->addLayout(memos, 3);
    m_top->addLayout(form, 2);

    // The page scrolls when the window (with the keyboard shown) is lower than its controls, so
    // they keep their sizes instead of being drawn over each other.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("BaseSettingsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    auto *content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("BaseSettingsColumn"));
    m_scroll->setWidget(content);
    // Has to follow setWidget, which turns background filling on for the widget it is given.
    content->setAutoFillBackground(false); // the page's own background shows through
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);
    // Boxes a finger can hit (the window's style sheet makes them lower).
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { min-height: 42px; }"
                                 "QCheckBox::indicator { width: 34px; height: 34px; }"));
    for (QPlainTextEdit *box : {m_title, m_organizers})
        box->setMinimumHeight(2 * box->fontMetrics().lineSpacing() + 16);

    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(12, 12, 12, 12);
    // The controls were created as children of the page; joining the layout of content makes them
    // its children, so they scroll with it.
    page->addLayout(m_top, 4);
    page->addWidget(caption(QStringLiteral("Event shedule"), m_schedule, this));
    page->addWidget(m_schedule, 3);

    // textChanged also fires for setText, so showing other settings passes a changed number of
    // days to the table as well. The current-day box uses textEdited, which only the user's typing
    // raises.
    connect(m_numOfDays, &QLineEdit::textChanged, this, &EventSettingsPage::NumOfDaysChange);
    connect(m_curDay, &QLineEdit::textEdited, this, [this] { CurDayEditChange(true); });
    connect(m_upDown, &DayUpDown::stepped, this, [this] { CurDayEditChange(true); });
    connect(m_optimization, &QPushButton::clicked, this, &EventSettingsPage::OptimizationClick);
    connectEdits();
    // Comes after the connections: the number box starts empty, so filling it already runs
    // NumOfDaysChange and gives the table its day count.
    showSettings();
}

// The memos offer only textChanged, which setPlainText raises too, hence their check of m_showing.
// Without it, showing could alter the settings: the entries "A" and "" are shown as "A" and a line
// break, which memoLines reads back as "A" alone. Director and secretary use textEdited and need
// no check.
void EventSettingsPage::connectEdits() {
    connect(m_title, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        m_settings.eventTitle = memoLines(m_title);
        Q_EMIT settingsEdited();
    });
    connect(m_organizers, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        m_settings.organizers = memoLines(m_organizers);
        Q_EMIT settingsEdited();
    });
    // A choice is whole at once.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A combo box reports index -1 when nothing is selected, which is no event type.
        if (m_showing || index < 0)
            return;
        m_settings.eventType = index;
        Q_EMIT editLeft();
    });
    connect(m_director, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_settings.director = text;
        Q_EMIT settingsEdited();
    });
    connect(m_secretary, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_settings.secretary = text;
        Q_EMIT settingsEdited();
    });
    for (QLineEdit *box : {m_director, m_secretary})
        connect(box, &QLineEdit::editingFinished, this, &EventSettingsPage::editLeft);
    // A plain text edit has no editingFinished signal, so eventFilter watches for its loss of
    // focus instead.
    for (QPlainTextEdit *box : {m_title, m_organizers})
        box->installEventFilter(this);
}

bool EventSettingsPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut && (watched == m_title || watched == m_organizers))
        Q_EMIT editLeft();
    // The base class lets the event pass, so the memo still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void EventSettingsPage::showUnwritten(bool unwritten) {
    m_unwritten->setVisible(unwritten);
}

void EventSettingsPage::buildSchedule() {
    m_schedule->setObjectName(QStringLiteral("EventShedule"));
    m_schedule->setColumnCount(5);
    m_schedule->verticalHeader()->hide();
    m_schedule->horizontalHeader()->setHighlightSections(false);
    m_schedule->horizontalHeader()->setMinimumSectionSize(20);
    for (int c = 0; c < 5; ++c)
        m_schedule->setColumnWidth(c, ScheduleColumnWidths[c]);
    m_schedule->horizontalHeader()->setStretchLastSection(true);
    // The same 36 is counted as the height of one day in the minimum height below; change both
    // together.
    m_schedule->verticalHeader()->setDefaultSectionSize(36);
    showScheduleHeader();
    connect(&m_captions, &Captions::captionsChanged, this, &EventSettingsPage::showScheduleHeader);
    // Room for the titles, one day and a scroll bar.
    m_schedule->setMinimumHeight(m_schedule->horizontalHeader()->sizeHint().height() + 36 +
                                 m_schedule->horizontalScrollBar()->sizeHint().height() +
                                 2 * m_schedule->frameWidth());
    connect(m_schedule, &QTableWidget::itemChanged, this, &EventSettingsPage::scheduleEdited);
}

// Runs again at each captionsChanged, which also sets the column widths anew, including those the
// user has dragged.
void EventSettingsPage::showScheduleHeader() {
    // Captions without the label keep the designed titles.
    QString header = m_captions.caption(QStringLiteral("SheduleCaption"));
    if (header.isEmpty())
        header = QStringLiteral("#;Day title;Day date;Day place;URL");
    const QStringList captions = header.split(u';');
    // A header with fewer than five parts leaves the remaining titles blank; parts beyond the
    // fifth are ignored.
    for (int c = 0; c < 5; ++c) {
        const QString text = c < captions.size() ? captions.at(c) : QString();
        m_schedule->setHorizontalHeaderItem(c, new QTableWidgetItem(text));
        // The designed width, or the title's where it is wider.
        const int margin = m_schedule->style()->pixelMetric(QStyle::PM_HeaderMargin);
        const int title = m_schedule->horizontalHeader()->fontMetrics().horizontalAdvance(text);
        // A title 60 pixels wide with a margin of 4 needs 76, so a column designed for 50 would
        // become 76 wide.
        m_schedule->setColumnWidth(c, qMax(ScheduleColumnWidths[c], title + 4 * margin));
    }
}

// An empty memo gives no entries, where split alone would give one empty entry. One closing line
// break is not an entry of its own: "A\nB\n" gives "A" and "B", while "A\n\n" gives "A" and an
// empty entry.
QStringList EventSettingsPage::memoLines(const QPlainTextEdit *memo) {
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

void EventSettingsPage::showSettings() {
    const bool wasShowing = m_showing;
    m_showing = true;
    // Only what differs: a box being typed in keeps its cursor when another terminal's
    // settings arrive (its own edits stay in the settings).
    setMemoText(m_title, m_settings.eventTitle.join(u'\n'));
    setMemoText(m_organizers, m_settings.organizers.join(u'\n'));
    setBoxText(m_numOfDays, m_settings.numberOfDaysText);
    setBoxText(m_curDay, m_settings.currentDayText);
    // Passed on directly, because setText on the current-day box does not run CurDayEditChange.
    m_table.SetCurrentDay(m_settings.currentDay());
    showLocks();
    // An eventType outside the list is shown as the nearest choice, 5 as "Team", while the
    // settings keep their number because m_showing is raised.
    m_type->setCurrentIndex(qBound(0, m_settings.eventType, m_type->count() - 1));
    setBoxText(m_director, m_settings.director);
    setBoxText(m_secretary, m_settings.secretary);
    // Needed even when the number of days is unchanged and NumOfDaysChange did not run, since the
    // texts of the days may differ.
    showScheduleRows();
    m_showing = wasShowing;
}

void EventSettingsPage::setSideBySide(bool on) {
    m_top->setDirection(on ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The scroll area fitted the page to the layout as it was.
    m_scroll->widget()->layout()->invalidate();
    // Sent rather than posted, so the scroll area refits before this method returns; an event on
    // the stack must not be posted.
    QEvent refit(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scroll, &refit);
}

void EventSettingsPage::showLocks() {
    m_numOfDays->setReadOnly(m_settings.numberOfDaysLocked);
    m_upDown->setMaximum(m_settings.upDownLimit);
}

void EventSettingsPage::showScheduleRows() {
    // showSettings can get here through NumOfDaysChange while it is still filling the page.
    // Restoring the former value instead of false keeps the guard raised for the rest of that
    // fill. The guard is needed because setItem raises itemChanged, which would run scheduleEdited
    // for the cells filled here.
    const bool wasShowing = m_showing;
    m_showing = true;
    const int days = int(m_settings.schedule.size());
    m_schedule->setRowCount(days);
    for (int r = 0; r < days; ++r) {
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        // Enabled alone, without the editable and selectable flags, so the day number cannot be
        // typed over.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        m_schedule->setItem(r, 0, number);
        const TScheduleRow &day = m_settings.schedule.at(std::size_t(r));
        const QString texts[4] = {day.title, day.date, day.place, day.url};
        for (int c = 0; c < 4; ++c)
            m_schedule->setItem(r, c + 1, new QTableWidgetItem(texts[c]));
    }
    m_showing = wasShowing;
}

void EventSettingsPage::scheduleEdited(QTableWidgetItem *item) {
    if (m_showing || item->column() == 0)
        return;
    const auto row = std::size_t(item->row());
    if (row >= m_settings.schedule.size())
        return;
    TScheduleRow &day = m_settings.schedule[row];
    // The order must match the texts in showScheduleRows. Column 0 is the day number, so columns
    // are shifted by one: an edit in column 2 goes to cells[1], the date.
    QString *cells[4] = {&day.title, &day.date, &day.place, &day.url};
    *cells[item->column() - 1] = item->text();
    // The grid hands over a cell's text when its editor closes.
    Q_EMIT editLeft();
}

void EventSettingsPage::NumOfDaysChange() {
    // When showSettings filled the box, the settings already hold this text and must not be
    // changed; only the table and the grid follow.
    if (m_settings.numberOfDaysText != m_numOfDays->text())
        m_settings.SetNumberOfDaysText(m_numOfDays->text());
    m_table.SetDayCount(m_settings.dayCount());
    showScheduleRows();
}

void EventSettingsPage::CurDayEditChange(bool byUser) {
    if (m_showing)
        byUser = false;
    // The settings keep the text as typed, while the table gets its value: an empty box gives day
    // 1 and "150" gives 100, the most TextValue returns.
    m_settings.currentDayText = m_curDay->text();
    m_table.SetCurrentDay(m_settings.currentDay());
    if (byUser)
        m_commands.compact(m_journal);
}

void EventSettingsPage::OptimizationClick() {
    m_commands.compact(m_journal);
}
