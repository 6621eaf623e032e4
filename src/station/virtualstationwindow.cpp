/*
 * Builds a window onto a simulated station's card and keeps the two in step in both directions.
 * Cell edits, punches and clearing go to the station first, and the table is then redrawn from
 * what the station holds. Changes made elsewhere are noticed by a timer, which compares the
 * station's exchange count, beep count and card presence with what was last shown. Two flags,
 * m_filling and m_showingNow, mark changes the code itself makes to the table and the time box, so
 * that their change signals are not taken for the user's input.
 */
#include "virtualstationwindow.h"

#include "captions.h"

#include "clock.h"
#include "simulatedstation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int IndexColumn = 0;
constexpr int ValueColumn = 1;
constexpr int LastPunchCell = 4; // byte 0 of cell 4 is the index of the last punch cell
const QColor RefusedColour(0xFF, 0x80, 0x80);

// A time digit pair is stored as the byte whose hex digits are the two decimal digits.
char clockByte(int value) {
    // For example 47 gives 4 * 16 + 7 = 71, which is 0x47. This holds for 0 to 99, which covers
    // hours, minutes and seconds.
    return char((value / 10) * 16 + value % 10);
}

QString cellText(const QByteArray &cell) {
    return QString::fromLatin1(cell.toHex().toUpper());
}

} // namespace

VirtualStationWindow::VirtualStationWindow(SimulatedStation &station, const Clock *clock,
                                           QWidget *parent)
    : QWidget(parent)
    , m_station(station)
    , m_clock(clock) {
    setObjectName(QStringLiteral("VirtualStationWindow"));
    setWindowTitle(QStringLiteral("Virtual station"));

    m_cardButton = new QPushButton(this);
    m_cardButton->setObjectName(QStringLiteral("cardButton"));
    m_cardButton->setCheckable(true);
    // Connected to clicked, not toggled: setChecked() in updateCardButton() emits toggled alone,
    // so showing the card's presence cannot move the card.
    connect(m_cardButton, &QPushButton::clicked, this, &VirtualStationWindow::toggleCard);
    m_beeps = new QLabel(this);
    m_beeps->setObjectName(QStringLiteral("beeps"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_cardButton, 1);
    top->addWidget(m_beeps);

    m_cells = new QTableWidget(SimulatedStation::CellCount, 2, this);
    m_cells->setObjectName(QStringLiteral("cells"));
    m_cells->setHorizontalHeaderLabels({QStringLiteral("Cell"), QStringLiteral("Value")});
    m_cells->verticalHeader()->hide();
    m_cells->horizontalHeader()->setStretchLastSection(true);
    m_cells->horizontalHeader()->setSectionResizeMode(IndexColumn, QHeaderView::ResizeToContents);
    m_cells->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cells->setFont(QFont(QStringLiteral("monospace")));
    for (int i = 0; i < SimulatedStation::CellCount; ++i) {
        // Cell numbers are shown as two hexadecimal digits, so row 10 reads "0A" and row 127 "7F".
        auto *index =
            new QTableWidgetItem(QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper());
        // Enabled without the editable flag: the number column cannot be typed into.
        index->setFlags(Qt::ItemIsEnabled);
        m_cells->setItem(i, IndexColumn, index);
        m_cells->setItem(i, ValueColumn, new QTableWidgetItem);
    }
    // Connected after the items exist, so filling the empty table does not reach cellEdited().
    // Later changes made by the code are held back by m_filling.
    connect(m_cells, &QTableWidget::itemChanged, this, &VirtualStationWindow::cellEdited);

    m_punchCode = new QSpinBox(this);
    m_punchCode->setObjectName(QStringLiteral("punchCode"));
    m_punchCode->setRange(1, 255);
    m_punchCode->setValue(31);
    m_punchCode->setToolTip(QStringLiteral("Station code: 1 to 239 a control, 240 finish, "
                                           "241 start, 243 clearing"));
    m_punchTime = new QTimeEdit(this);
    m_punchTime->setObjectName(QStringLiteral("punchTime"));
    m_punchTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_punchNow = new QCheckBox(QStringLiteral("Now"), this);
    m_punchNow->setObjectName(QStringLiteral("punchNow"));
    m_punchNow->setChecked(true);
    // Ticking the box sets the current time at once instead of at the next poll.
    connect(m_punchNow, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            showNow();
    });
    connect(m_punchTime, &QTimeEdit::timeChanged, this, [this] {
        if (!m_showingNow)
            m_punchNow->setChecked(false); // a time of the user's own
    });
    // The first time shown; it runs through the guard, so "Now" stays ticked although the time box
    // is already connected.
    showNow();
    auto *addPunchButton = new QPushButton(QStringLiteral("Add punch"), this);
    addPunchButton->setObjectName(QStringLiteral("addPunch"));
    connect(addPunchButton, &QPushButton::clicked, this, &VirtualStationWindow::addPunchClicked);
    auto *punchRow = new QHBoxLayout;
    punchRow->addWidget(new QLabel(QStringLiteral("Station"), this));
    punchRow->addWidget(m_punchCode);
    punchRow->addWidget(m_punchTime);
    punchRow->addWidget(m_punchNow);
    punchRow->addWidget(addPunchButton, 1);

    // The station's round trip, as --virtual-station-latency sets it.
    m_latency = new QSpinBox(this);
    m_latency->setObjectName(QStringLiteral("latency"));
    m_latency->setRange(0, MaxLatencyMs);
    m_latency->setSuffix(QStringLiteral(" ms"));
    m_latency->setValue(m_station.latencyMs());
    m_latency->setToolTip(QStringLiteral("How long each exchange with the station takes; past "
                                         "the terminal's read time-out its reads find nothing"));
    // Connected after the station's value is in the box, so opening the window does not write a
    // latency back.
    connect(m_latency, &QSpinBox::valueChanged, this,
            [this](int ms) { m_station.setLatencyMs(ms); });
    auto *latencyRow = new QHBoxLayout;
    latencyRow->addWidget(new QLabel(QStringLiteral("Round trip"), this));
    latencyRow->addWidget(m_latency);
    latencyRow->addStretch(1);

    auto *clearButton = new QPushButton(QStringLiteral("Clear card"), this);
    clearButton->setObjectName(QStringLiteral("clearCard"));
    connect(clearButton, &QPushButton::clicked, this, &VirtualStationWindow::clearCardClicked);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_cells, 1);
    layout->addLayout(punchRow);
    layout->addLayout(latencyRow);
    layout->addWidget(clearButton);
    layout->addWidget(m_status);
    resize(360, 560);

    // The terminal reaches the station only through its exchanges; new ones mean a changed card.
    m_poll = new QTimer(this);
    m_poll->setObjectName(QStringLiteral("stationPoll"));
    connect(m_poll, &QTimer::timeout, this, &VirtualStationWindow::pollStation);
    m_poll->start(PollInterval);

    // Fills the value column and the button and takes the first counts, so that the first poll
    // compares with real numbers and not with -1.
    refresh();
}

// The table still exists in this body and is deleted by the base class afterwards, so the
// connection has to be cut here.
VirtualStationWindow::~VirtualStationWindow() {
    // An editor still open commits its text while the table is destroyed; this object is gone
    // by then.
    disconnect(m_cells, nullptr, this, nullptr);
}

// Redraws everything from the station and notes the counts it has shown, which keeps pollStation()
// quiet until one of them moves. A refused text still standing in a cell is replaced by the card's
// value here.
void VirtualStationWindow::refresh() {
    m_seenExchanges = m_station.exchangeCount();
    m_seenBeeps = m_station.beepCount();
    for (int i = 0; i < SimulatedStation::CellCount; ++i)
        showRow(i);
    m_beeps->setText(text(QStringLiteral("Beeps: %1")).arg(m_seenBeeps));
    if (m_latency->value() != m_station.latencyMs())
        m_latency->setValue(m_station.latencyMs());
    updateCardButton();
}

// Rewrites a row when its text differs from the card. A refused entry always differs, so its red
// background and tooltip go together with its text; an unchanged row is left alone and causes no
// signals.
void VirtualStationWindow::showRow(int index) {
    QTableWidgetItem *item = m_cells->item(index, ValueColumn);
    const QString text = cellText(m_station.cell(index));
    if (item->text() == text)
        return;
    // setText(), setData() and setToolTip() can each emit itemChanged, and without the flag
    // cellEdited() would take them for typing.
    m_filling = true;
    item->setText(text);
    item->setData(Qt::BackgroundRole, QVariant());
    item->setToolTip(QString());
    m_filling = false;
}

QTime VirtualStationWindow::now() const {
    const QTime time = m_clock ? m_clock->now().time() : QTime::currentTime();
    // Milliseconds are cut off, so polls within the same second give the time box an equal time.
    return QTime(time.hour(), time.minute(), time.second());
}

// Sets the time box under m_showingNow; without the flag the timeChanged handler would untick
// "Now" at the first change of the second.
void VirtualStationWindow::showNow() {
    m_showingNow = true;
    m_punchTime->setTime(now());
    m_showingNow = false;
}

void VirtualStationWindow::pollStation() {
    if (m_punchNow->isChecked())
        showNow();
    // Presence is compared as well as the counts, since the button must also follow a card that
    // was laid on or taken away without a new exchange or beep.
    if (m_station.exchangeCount() != m_seenExchanges || m_station.beepCount() != m_seenBeeps ||
        m_station.cardPresent() != m_cardButton->isChecked())
        refresh();
}

// Stores a typed cell on the card or marks it as refused. Spaces are dropped and either letter
// case is accepted, so "ab 12 cd 34" is stored as four bytes and shown as "AB12CD34".
void VirtualStationWindow::cellEdited(QTableWidgetItem *item) {
    if (m_filling || item->column() != ValueColumn)
        return;
    static const QRegularExpression eightHexDigits(QStringLiteral("^[0-9A-Fa-f]{8}$"));
    QString typed = item->text();
    typed.remove(QLatin1Char(' '));
    // Held over both branches, because the new text, colour and tooltip would otherwise call this
    // slot again.
    m_filling = true;
    if (eightHexDigits.match(typed).hasMatch()) {
        m_station.setCell(item->row(), QByteArray::fromHex(typed.toLatin1()));
        // Read back from the station, so the cell shows what the card holds and not what was
        // typed.
        item->setText(cellText(m_station.cell(item->row())));
        item->setData(Qt::BackgroundRole, QVariant());
        item->setToolTip(QString());
        m_status->clear();
    } else {
        // Kept on screen so the user sees what was refused; the card keeps its value.
        item->setBackground(RefusedColour);
        item->setToolTip(text(QStringLiteral("Not stored: a cell holds 8 hexadecimal digits")));
        m_status->setText(
            text(QStringLiteral("Cell %1 not stored: a cell holds 8 hexadecimal digits"))
                .arg(m_cells->item(item->row(), IndexColumn)->text()));
    }
    m_filling = false;
}

// Takes the index from byte 0 of cell 4, read as unsigned. A blank card gives max(0, 5) + 1 = 6; a
// card whose last punch is in cell 9 gives 10. With 128 cells an index of 127 gives 128, so
// nothing is written and the result is false.
bool VirtualStationWindow::addPunch(int stationCode, const QTime &time) {
    QByteArray counter = m_station.cell(LastPunchCell);
    // A blank card names no punch cell yet; the first punch goes into cell 6 all the same.
    const int next = qMax(int(quint8(counter.at(0))), FirstPunchCell - 1) + 1;
    if (next >= SimulatedStation::CellCount)
        return false;
    // Four bytes: the station code, then hour, minute and second as digit pairs. Code 31 at
    // 09:05:30 becomes 1F 09 05 30.
    QByteArray punch;
    punch.append(char(stationCode))
        .append(clockByte(time.hour()))
        .append(clockByte(time.minute()))
        .append(clockByte(time.second()));
    m_station.setCell(next, punch);
    // Byte 0 alone is replaced; the other bytes of cell 4 go back as they were read. The punch is
    // already in its cell when cell 4 starts to name it.
    counter[0] = char(next);
    m_station.setCell(LastPunchCell, counter);
    refresh();
    return true;
}

void VirtualStationWindow::addPunchClicked() {
    if (m_punchNow->isChecked())
        showNow(); // the time of the click, not of the last poll
    if (addPunch(m_punchCode->value(), m_punchTime->time()))
        m_status->clear();
    else
        m_status->setText(text(QStringLiteral("The card is full: no free punch cell")));
}

// The click has already flipped the button's own checked state, so the station is asked what to do
// and updateCardButton() then sets the button from the result.
void VirtualStationWindow::toggleCard() {
    if (m_station.cardPresent())
        m_station.takeCardAway();
    else
        m_station.layCard();
    updateCardButton();
}

void VirtualStationWindow::clearCardClicked() {
    m_station.clearCard();
    m_status->clear();
    refresh();
}

void VirtualStationWindow::updateCardButton() {
    const bool present = m_station.cardPresent();
    m_cardButton->setChecked(present);
    m_cardButton->setText(present ? text(QStringLiteral("Card on the station: take it away"))
                                  : text(QStringLiteral("No card on the station: lay it on")));
}

// Keeps the pointer without owning it, so the captions must stay valid while text() can be called.
// The connection ends with the window, which is its context object.
void VirtualStationWindow::setCaptions(const Captions *captions) {
    m_captions = captions;
    if (captions)
        connect(captions, &Captions::captionsChanged, this, [this] {
            updateCardButton();
            refresh();
        });
}

// Looks up the untranslated text, with "%1" still in it; callers fill in the number afterwards.
QString VirtualStationWindow::text(const QString &design) const {
    return m_captions ? m_captions->text(design) : design;
}
