#include "hardwarepage.h"

#include "clock.h"
#include "numberedit.h"
#include "setunitmonitor.h"
#include "splitpage.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// A style sheet rather than the palette: under the main window's style sheet the palette's
// base colour of a list is not what gets painted.
void setListBase(QListWidget *l, QColor colour) {
    const QString sheet = QStringLiteral("QListWidget { background: %1; }").arg(colour.name());
    if (l->styleSheet() != sheet) // every reader tick comes here
        l->setStyleSheet(sheet);
}

} // namespace

HardwarePage::HardwarePage(TStationLink &link, const Clock &clock, EventPump &pump,
                           const Captions &captions, QWidget *parent)
    : QWidget(parent)
    , m_captions(captions)
    , m_reports(captions)
    , m_runner(pump, link.guard())
    , m_cards(link, clock, m_runner)
    , m_setup(m_cards)
    , m_memory(m_cards)
    , m_reader(m_cards, clock) {
    setObjectName(QStringLiteral("HardwareTS"));
    buildControls();
    showActiveSpeeds();
    connect(&m_captions, &Captions::captionsChanged, this, &HardwarePage::showActiveSpeeds);
    // The translation came before: rows fold again for the translated captions.
    connect(&m_captions, &Captions::captionsChanged, this, &HardwarePage::layoutPanels);

    m_readerTimer = new QTimer(this);
    m_readerTimer->setObjectName(QStringLiteral("PermReader"));
    m_readerTimer->setInterval(ReaderInterval);
    connect(m_readerTimer, &QTimer::timeout, this, &HardwarePage::PermReaderTimer);
    m_runner.setProgressHook([this] { showProgress(); });
    layoutPanels();
}

HardwarePage::~HardwarePage() = default;

void HardwarePage::setSideBySide(bool on) {
    m_sideBySide = on;
    layoutPanels();
}

void HardwarePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void HardwarePage::layoutPanels() {
    const int w = width();
    m_result->setGeometry(0, 0, w, ResultHeight);
    const int y = ResultHeight + Gap / 2;
    const int h = qMax(0, height() - y);
    // The split of HardLeftPanel is the main window's page rule, from the one place it lives.
    const int extent =
        SplitPage::panelExtent(SplitPage::Rule::HardwareLeft, QSize(w, h), m_sideBySide);
    if (m_sideBySide) {
        const int left = extent;
        m_leftPanel->setGeometry(0, y, left, h);
        m_rightPanel->setGeometry(left + Gap, y, w - left - Gap, h);
    } else {
        const int top = extent;
        m_leftPanel->setGeometry(0, y, w, top);
        m_rightPanel->setGeometry(0, y + top + Gap, w, h - top - Gap);
    }
    const QSize l = m_leftPanel->size();
    const int setUnit = (l.width() - Gap) / 2;
    m_setUnit->setGeometry(0, 0, setUnit, l.height());
    m_specCard->setGeometry(setUnit + Gap, 0, l.width() - setUnit - Gap, l.height());

    const QSize r = m_rightPanel->size();
    const int column = (r.width() - Gap) / 3;
    m_checkUnits->setGeometry(0, 0, column, r.height());
    m_checkMem->setGeometry(column + Gap / 2, 0, column, r.height());
    m_extended->setGeometry(2 * column + Gap, 0, r.width() - 2 * column - Gap, r.height());
    m_cardDirect->setGeometry(0, 0, r.width(), r.height());
    fitGroups();
}

namespace {

// Whether the pieces of a row fit side by side in `width` pixels.
bool fitsInLine(QBoxLayout *row, int width) {
    // Empty items, such as hidden widgets, take no room and no spacing. Three pieces of 50 with a
    // spacing of 6 need 50 + 56 + 56 = 162.
    int needed = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *item = row->itemAt(i);
        if (item->isEmpty())
            continue;
        needed += item->minimumSize().width() + (needed > 0 ? row->spacing() : 0);
    }
    return needed <= width;
}

} // namespace

// Chooses a direction for each folding row from its group's current size, starting afresh every
// time, so rows unfold again when the group widens. Groups without a scroll area as a direct child
// are skipped.
void HardwarePage::fitGroups() {
    for (QGroupBox *g : {m_setUnit, m_specCard, m_checkUnits, m_checkMem, m_extended}) {
        auto *scroll = g->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        if (!scroll)
            continue;
        QLayout *column = scroll->widget()->layout();
        const QMargins m = column->contentsMargins();
        const QRect room = g->contentsRect();
        const auto fold = [&](int width) {
            for (const FoldingRow &f : std::as_const(m_foldingRows)) {
                if (f.group == g)
                    f.row->setDirection(fitsInLine(f.row, width) ? QBoxLayout::LeftToRight
                                                                 : QBoxLayout::TopToBottom);
            }
            column->invalidate(); // its cached sizes are the old rows'
        };
        const int width = room.width() - m.left() - m.right();
        // The full width is tried first, because the height that decides on a scroll bar depends
        // on which rows are stacked. With 192 pixels and a bar of 15, a row needing 180 lies in
        // one line at first and is stacked on the second pass, at 177.
        fold(width);
        // Too low for its controls: the column scrolls, and its bar takes some of the width.
        if (column->minimumSize().height() > room.height())
            fold(width - scroll->verticalScrollBar()->sizeHint().width());
        // The area fitted its column to the rows as they were: let it fit the column again now.
        QEvent refit(QEvent::LayoutRequest);
        // Sent, not posted: the area handles it before the call returns, so the event can live on
        // the stack.
        QCoreApplication::sendEvent(scroll, &refit);
    }
}

void HardwarePage::pageShown() {
    m_cNumber->setFocus(Qt::OtherFocusReason);
    m_cNumber->selectAll();
}

void HardwarePage::pageLeft() {
    // The click handler toggles, so without this test leaving the page would start a stopped
    // reader.
    if (readerRunning())
        PermanentReaderClick();
}

bool HardwarePage::runCardOperation(const std::function<void()> &operation, Progress progress) {
    if (m_runner.isBusy())
        return false;
    m_progressFrom = progress;
    if (progress != Progress::None) {
        m_progress->setValue(0);
        m_progressSlot->setCurrentWidget(m_progress);
    }
    const OperationTrace::Mark before = OperationTrace::mark(m_cards.link(), m_cards);
    m_runner.run(operation);
    m_trace = OperationTrace::since(before, m_cards.link(), m_cards);
    showBoxes();
    operationEnded();
    return true;
}

void HardwarePage::operationEnded() {
    // The bar is only for the operation that runs; afterwards the strip at the top says how it
    // ended.
    m_progressFrom = Progress::None;
    m_progressSlot->setCurrentWidget(m_progressIdle);
}

void HardwarePage::showReport(const CardReport &report) {
    m_report = report;
    m_result->showText(report.text);
    QString colours = QStringLiteral("color: #1B5E20; background: #E3F2E5;");
    if (report.kind == CardReport::Kind::Warning)
        colours = QStringLiteral("color: black; background: #FFC266;");
    else if (report.isFailure())
        colours = QStringLiteral("color: white; background: #C62828;");
    m_result->setStyleSheet(QStringLiteral("QLabel { %1 padding: 0 %2px; }")
                                .arg(report.text.isEmpty() ? QString() : colours)
                                .arg(ResultStrip::Padding));
}

void HardwarePage::showProgress() {
    if (m_progressFrom == Progress::None)
        return;
    const CellBoxes &b = m_cards.boxes();
    const QString index = m_progressFrom == Progress::Reads ? b.cellToRead : b.cellToWrite;
    // The added 1 makes the bar count cells begun: cell 0 shows 1, and the limit keeps the last
    // one within CellCount.
    if (!index.isEmpty())
        m_progress->setValue(qMin(CardText::byteAt(index, 0) + 1, CardText::CellCount));
}

// An empty cell box means there is nothing to show, so what the user typed stays. When the cell is
// set but its value is empty, the old value is cleared, so it cannot pass for the new cell's.
void HardwarePage::showBoxes() {
    const CellBoxes &b = m_cards.boxes();
    if (!b.cellToRead.isEmpty()) {
        m_cellToRead->setText(b.cellToRead);
        m_valueRead->setText(b.valueRead);
    }
    if (!b.cellToWrite.isEmpty()) {
        m_cellToWrite->setText(b.cellToWrite);
        m_valueToWrite->setText(b.valueToWrite);
    }
}

void HardwarePage::ActiveOnClick() {
    bool ok = false;
    if (runCardOperation([&] { ok = m_cards.ActiveOn(m_activeSpeed->currentIndex()); }))
        showReport(m_reports.serviceCard(m_trace, ok, CardReports::ServiceCard::ActiveOn,
                                         m_activeSpeed->currentText()));
}

void HardwarePage::ActiveOffClick() {
    runServiceCard([this] { return m_cards.ActiveOff(); }, CardReports::ServiceCard::ActiveOff);
}

void HardwarePage::BatCheckClick() {
    runServiceCard([this] { return m_cards.BatCheck(); }, CardReports::ServiceCard::BatteryCheck);
}

void HardwarePage::runServiceCard(const std::function<bool()> &write,
                                  CardReports::ServiceCard card) {
    bool ok = false;
    if (runCardOperation([&] { ok = write(); }))
        showReport(m_reports.serviceCard(m_trace, ok, card));
}

void HardwarePage::FormatCardClick() {
    FormatResult result;
    const bool ran = runCardOperation(
        [&] { result = m_cards.FormatCard(m_fcNum->text(), m_fcInc->isChecked()); },
        Progress::Writes);
    if (!ran)
        return;
    showReport(m_reports.format(m_trace, result, m_fcNum->text()));
    m_fcNum->setText(result.numberText);
    m_fcNum->setFocus(Qt::OtherFocusReason);
    m_fcNum->selectAll();
}

void HardwarePage::SimpleReadClick() {
    QString value;
    if (runCardOperation([&] { value = m_cards.ReadCell(m_cellToRead->text()); }))
        showReport(m_reports.cellRead(m_trace, m_cards.boxes().cellToRead, value));
}

void HardwarePage::SimpleWriteClick() {
    QString value;
    if (runCardOperation(
            [&] { value = m_cards.WriteCell(m_cellToWrite->text(), m_valueToWrite->text()); }))
        showReport(m_reports.cellWritten(m_trace, m_cards.boxes().cellToWrite, value));
}

void HardwarePage::BeepBtnClick() {
    // The beep reopens the link, so it waits its turn like any other exchange.
    if (runCardOperation([this] { m_cards.link().StationBeep(); }))
        showReport(m_reports.beep(m_trace));
}

void HardwarePage::SetAsControlClick() {
    auto *b = qobject_cast<QToolButton *>(sender());
    // A sender that is no tool button casts to null and also ends up as the Control button. setAs
    // relies on that, as it reads the sender's text.
    if (b != m_setAsClearing && b != m_setAsStart && b != m_setAsFinish)
        b = m_setAsControl;
    setAs(b);
}

void HardwarePage::setAs(QToolButton *sender) {
    StationRole role = StationRole::Control;
    if (sender == m_setAsClearing)
        role = StationRole::Clearing;
    else if (sender == m_setAsStart)
        role = StationRole::Start;
    else if (sender == m_setAsFinish)
        role = StationRole::Finish;
    SetupResult result;
    const bool ran = runCardOperation([&] {
        result = m_setup.SetAsControlClick(role, m_cNumber->text(), m_incrementCB->isChecked(),
                                           sender->text());
    });
    if (!ran)
        return;
    // A set-up that worked shows its count-down; one that did not says why here.
    showReport(result.ok ? CardReport() : m_reports.setupFailed(m_trace));
    if (result.ok && m_monitor)
        m_monitor->showSetUp(result.unitName, result.setTime, window()->size());
    if (role == StationRole::Control) {
        m_cNumber->setText(result.controlNumberText);
        m_cNumber->setFocus(Qt::OtherFocusReason);
        m_cNumber->selectAll();
    }
}

void HardwarePage::CheckControlsClick() {
    CardListResult result;
    const bool ran = runCardOperation([&] {
        m_checkControlsLB->clear();
        result = m_setup.CheckControlsClick();
        m_checkControlsLB->addItems(result.items);
    });
    if (ran)
        showReport(m_reports.punches(m_trace, result));
}

void HardwarePage::BeaconOnClick() {
    runServiceCard([this] { return m_setup.BeaconOn(); }, CardReports::ServiceCard::BeaconOn);
}

void HardwarePage::BeaconOffClick() {
    runServiceCard([this] { return m_setup.BeaconOff(); }, CardReports::ServiceCard::BeaconOff);
}

void HardwarePage::RepeatDelayBtnClick() {
    runServiceCard([this] { return m_setup.RepeatDelayBtnClick(m_repeatDelay->displayText()); },
                   CardReports::ServiceCard::Delay);
}

void HardwarePage::SetPinClick() {
    const bool clear = sender() == m_clearPin;
    runServiceCard([this, clear] { return m_setup.SetPinClick(m_pin->text(), clear); },
                   CardReports::ServiceCard::Pin);
}

void HardwarePage::MakeExchangeCardClick() {
    const ExchangeLayout layout =
        m_fullNumber->isChecked() ? ExchangeLayout::FullNumber : ExchangeLayout::FullTime;
    runCardOperation(
        [this, layout] { m_memory.MakeExchangeCardClick(layout, m_exchangeStart->displayText()); });
}

void HardwarePage::CheckExchangeCardClick() {
    // Layout and start are taken from the controls as they stand at the click, just as when the
    // exchange card is made.
    const ExchangeLayout layout =
        m_fullNumber->isChecked() ? ExchangeLayout::FullNumber : ExchangeLayout::FullTime;
    runCardOperation([this, layout] {
        m_unitMemory->clear();
        m_unitMemory->addItems(
            m_memory.CheckExchangeCardClick(layout, m_exchangeStart->displayText()).items);
    });
}

// Works on the list as shown and not on the station, so it needs no runner and is possible during
// an operation.
void HardwarePage::CopyUnitMemoryClick() {
    QStringList items;
    for (int i = 0; i < m_unitMemory->count(); ++i)
        items.append(m_unitMemory->item(i)->text());
    QGuiApplication::clipboard()->setText(unitMemoryText(items));
}

bool HardwarePage::readerRunning() const {
    return m_reader.isRunning();
}

void HardwarePage::PermanentReaderClick() {
    // Starting waits until no other operation holds the link; stopping is always possible.
    if (!readerRunning() && m_runner.isBusy())
        return;
    setReaderRunning(!readerRunning());
}

void HardwarePage::setReaderRunning(bool on) {
    const QString caption = m_permanentReader->text();
    m_permanentReader->setText(m_stRead->text());
    m_stRead->setText(caption);
    if (on) {
        m_reader.start();
        m_readerTimer->start();
        showReport(m_reader.outputFileName().isEmpty() ? m_reports.readerWithoutFile()
                                                       : CardReport());
    } else {
        m_readerTimer->stop();
        m_reader.stop();
    }
    for (QGroupBox *g : {m_setUnit, m_specCard, m_checkMem, m_extended})
        g->setEnabled(!on);
    m_checkControls->setVisible(!on);
    m_checkControlsLB->setVisible(!on);
    m_reader01->setVisible(on);
    m_reader02->setVisible(on);
    showReaderLists();
}

void HardwarePage::OpenReaderOutClick() {
    // The reader appends to its file: a save dialog that accepts a new name and replaces none.
    PathRequest request;
    request.mode = PathRequest::Mode::Save;
    request.filter = QStringLiteral("CSV files (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    request.confirmOverwrite = false;
    const QString path = m_pathDialog ? m_pathDialog(request) : askWithFileDialog(this, request);
    // An empty path is a cancelled choice; the name shown and the reader's file both stay as they
    // were.
    if (path.isEmpty())
        return;
    m_readerFileName->setText(path);
    m_reader.setOutputFileName(path);
}

void HardwarePage::PermReaderTimer() {
    if (!m_reader.isRunning())
        return; // a time-out queued before the reader was stopped
    // Stopped for the length of the tick, so that a slow exchange cannot have a second tick arrive
    // on top of it.
    m_readerTimer->stop();
    // A tick that finds the station taken (the count-down beep) waits for the next one.
    m_runner.run([this] { m_reader.PermReaderTimer(); });
    showReaderLists();
    // Asked again because the reader can be stopped during the tick, even while the runner is
    // busy; restarting the timer regardless would leave it ticking for a stopped reader.
    if (m_reader.isRunning())
        m_readerTimer->start();
}

void HardwarePage::showReaderLists() {
    const QStringList &pending = m_reader.pendingLines();
    // The count and the first line stand for the whole list, which avoids rebuilding it at every
    // tick. Comparing counts first also guarantees that item 0 exists when its text is read.
    if (m_reader01->count() != pending.size() ||
        (!pending.isEmpty() && m_reader01->item(0)->text() != pending.constFirst())) {
        m_reader01->clear();
        m_reader01->addItems(pending);
    }
    // Written lines only grow: add the new ones.
    const QStringList &written = m_reader.writtenLines();
    for (qsizetype i = m_reader02->count(); i < written.size(); ++i)
        m_reader02->addItem(written.at(i));
    const bool handled = m_reader.cardState() == PermanentReader::CardState::Handled;
    setListBase(m_reader01, handled ? QColor::fromRgb(CardHandled) : QColor(Qt::white));
}

CardGrid HardwarePage::gridFromTable() const {
    // Table column 0 is not part of the grid, so grid column 0 is table column 1. Each cell in
    // columns 1 to 4 must have an item, as its text is read without a null test.
    CardGrid grid;
    for (int r = 0; r < CardGrid::Rows; ++r) {
        for (int c = 0; c < 4; ++c)
            grid.bytes[size_t(r)][size_t(c)] = m_cardGrid->item(r, c + 1)->text();
    }
    return grid;
}

void HardwarePage::showGrid(const CardGrid &grid) {
    for (int r = 0; r < CardGrid::Rows; ++r) {
        for (int c = 0; c < 4; ++c)
            m_cardGrid->item(r, c + 1)->setText(grid.bytes[size_t(r)][size_t(c)]);
    }
}

void HardwarePage::ReadCardClick() {
    CardGrid grid = gridFromTable();
    bool ok = false;
    int rows = 0;
    if (runCardOperation([&] { ok = m_cards.ReadCard(grid, &rows); }, Progress::Reads)) {
        showGrid(grid);
        showReport(m_reports.cardRead(m_trace, ok, rows));
    }
}

void HardwarePage::WriteCardClick() {
    const CardGrid grid = gridFromTable();
    bool ok = false;
    int rows = 0;
    if (runCardOperation([&] { ok = m_cards.WriteCard(grid, &rows); }, Progress::Writes))
        showReport(m_reports.cardWritten(m_trace, ok, rows));
}

void HardwarePage::InsertInCardClick() {
    CardGrid grid = gridFromTable();
    // Changes the table only; the card gets the result with the next WriteCardClick. The row is -1
    // when no cell is current.
    CardOperations::InsertInCard(grid, m_cardGrid->currentRow());
    showGrid(grid);
}

void HardwarePage::DeleteInCardClick() {
    // Works on a copy like the insertion, and puts the whole grid back so that every shifted row
    // is shown.
    CardGrid grid = gridFromTable();
    CardOperations::DeleteInCard(grid, m_cardGrid->currentRow());
    showGrid(grid);
}

void HardwarePage::CopyCardClick() {
    // Copies the table as it stands, including edits not yet written to a card.
    QGuiApplication::clipboard()->setText(CardOperations::CopyCard(gridFromTable()));
}
