#include "station/hardwarepage.h"

#include "data/clock.h"
#include "station/hardwarelistdelegate.h"
#include "station/setunitmonitor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// A number box that selects its whole text when it gets the focus, also by a click, so that
// the next number typed replaces it.
class HardwareNumberEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override {
        QLineEdit::focusInEvent(event);
        selectAll();
        m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        QLineEdit::mouseReleaseEvent(event);
        if (m_selectOnRelease)
            selectAll();
        m_selectOnRelease = false;
    }

private:
    bool m_selectOnRelease = false;
};

namespace {

constexpr int ControlHeight = 44;
constexpr int PageFontSize = 12;
constexpr int UpDownMin = 1, UpDownMax = 239;

QLabel *label(const QString &name, const QString &caption, QWidget *parent) {
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *edit(QLineEdit *e, const QString &name, const QString &text) {
    e->setObjectName(name);
    e->setText(text);
    e->setMinimumHeight(ControlHeight);
    return e;
}

QLineEdit *maskedTime(const QString &name, const QString &text, QWidget *parent) {
    // Two digits, a colon and two digits; the first digit may be left out.
    auto *e = new QLineEdit(parent);
    e->setInputMask(QStringLiteral("09:99;_"));
    return edit(e, name, text);
}

QValidator *digitsOnly(QObject *parent) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

QGroupBox *group(const QString &name, const QString &title, QWidget *parent) {
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

QVBoxLayout *column(QGroupBox *g) {
    auto *v = new QVBoxLayout(g);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    return v;
}

QListWidget *list(const QString &name, QWidget *parent) {
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    return l;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets) {
    auto *r = new QHBoxLayout;
    r->setSpacing(4);
    for (QWidget *w : widgets)
        r->addWidget(w, w->inherits("QLabel") ? 0 : 1);
    return r;
}

// A small loudspeaker for the beep button.
QIcon beepIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.setPen(Qt::NoPen);
    const QPointF cone[] = {{4, 12}, {10, 12}, {18, 5}, {18, 27}, {10, 20}, {4, 20}};
    p.drawPolygon(cone, 6);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(14, 10, 10, 12), -50 * 16, 100 * 16);
    p.drawArc(QRectF(12, 5, 18, 22), -50 * 16, 100 * 16);
    return QIcon(pixmap);
}

QString defaultReaderPath(QWidget *parent) {
    QFileDialog dialog(parent, QString(), QString(), QStringLiteral("CSV files (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a new file may be named
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void setListBase(QListWidget *l, QColor colour) {
    QPalette p = l->palette();
    p.setColor(QPalette::Base, colour);
    l->setPalette(p);
}

} // namespace

HardwarePage::HardwarePage(TStationLink &link, const Clock &clock, EventPump &pump, QWidget *parent)
    : QWidget(parent)
    , m_runner(pump)
    , m_cards(link, clock, m_runner)
    , m_setup(m_cards)
    , m_memory(m_cards)
    , m_reader(m_cards, clock) {
    setObjectName(QStringLiteral("HardwareTS"));
    QFont f = font();
    f.setPointSize(PageFontSize);
    setFont(f);

    m_leftPanel = new QWidget(this);
    m_leftPanel->setObjectName(QStringLiteral("HardLeftPanel"));
    m_rightPanel = new QWidget(this);
    m_rightPanel->setObjectName(QStringLiteral("HardRightPanel"));
    m_setUnit = buildSetUnit();
    m_specCard = buildSpecCard();
    m_checkUnits = buildCheckUnits();
    m_checkMem = buildCheckMem();
    m_extended = buildExtended();
    m_cardDirect = buildCardDirect();
    m_cardDirect->hide();

    m_readerTimer = new QTimer(this);
    m_readerTimer->setObjectName(QStringLiteral("PermReader"));
    m_readerTimer->setInterval(ReaderInterval);
    connect(m_readerTimer, &QTimer::timeout, this, &HardwarePage::PermReaderTimer);
    m_runner.setProgressHook([this] { showProgress(); });
    layoutPanels();
}

HardwarePage::~HardwarePage() = default;

QToolButton *HardwarePage::button(const QString &name, const QString &caption,
                                  void (HardwarePage::*slot)()) {
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(ControlHeight);
    connect(b, &QToolButton::clicked, this, slot);
    return b;
}

QGroupBox *HardwarePage::buildSpecCard() {
    QGroupBox *g =
        group(QStringLiteral("SpecCardGB"), QStringLiteral("Service cards"), m_leftPanel);
    QVBoxLayout *v = column(g);
    v->addWidget(button(QStringLiteral("ActiveOn"), QStringLiteral("Active Mode On"),
                        &HardwarePage::ActiveOnClick));
    m_activeSpeed = new QComboBox(g);
    m_activeSpeed->setObjectName(QStringLiteral("ActiveSpeed"));
    m_activeSpeed->setMinimumHeight(ControlHeight);
    setActiveSpeeds(ServiceCardValue::activeSpeeds().split(QLatin1Char(';')));
    v->addWidget(m_activeSpeed);
    v->addWidget(button(QStringLiteral("ActiveOff"), QStringLiteral("Active Mode Off"),
                        &HardwarePage::ActiveOffClick));
    v->addStretch(1);

    v->addWidget(button(QStringLiteral("FormatCard"), QStringLiteral("Format Card"),
                        &HardwarePage::FormatCardClick));
    m_fcNum = new HardwareNumberEdit(g);
    edit(m_fcNum, QStringLiteral("FCnum"), QStringLiteral("0"));
    m_fcNum->setValidator(digitsOnly(m_fcNum));
    connect(m_fcNum, &QLineEdit::returnPressed, this, &HardwarePage::FormatCardClick);
    QFont number = m_fcNum->font();
    number.setPointSize(16);
    number.setBold(true);
    m_fcNum->setFont(number);
    m_fcNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fcInc = new QCheckBox(QStringLiteral("Increment"), g);
    m_fcInc->setObjectName(QStringLiteral("FCinc"));
    // The check box goes under the number: the column is too narrow for all three in a line.
    v->addLayout(row({label(QStringLiteral("FCnumLabel"), QStringLiteral("Number"), g), m_fcNum}));
    v->addWidget(m_fcInc);

    m_cellToRead = edit(new QLineEdit(g), QStringLiteral("CellToRead"), QStringLiteral("00"));
    m_valueRead = edit(new QLineEdit(g), QStringLiteral("ValueRead"), QString());
    m_cellToWrite = edit(new QLineEdit(g), QStringLiteral("CellToWrite"), QStringLiteral("00"));
    m_valueToWrite = edit(new QLineEdit(g), QStringLiteral("ValueToWrite"), QString());
    QFont hex = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    hex.setPointSize(PageFontSize - 2);
    for (QLineEdit *box : {m_cellToRead, m_valueRead, m_cellToWrite, m_valueToWrite}) {
        box->setFont(hex);
        box->setTextMargins(0, 0, 0, 0);
    }
    const int indexWidth = QFontMetrics(hex).horizontalAdvance(QStringLiteral("7F")) + 12;
    m_cellToRead->setFixedWidth(indexWidth);
    m_cellToWrite->setFixedWidth(indexWidth);
    const auto narrow = [this](const QString &name, const QString &caption,
                               void (HardwarePage::*slot)()) {
        QToolButton *b = button(name, caption, slot);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFixedSize(b->fontMetrics().horizontalAdvance(caption) + 12, ControlHeight);
        return b;
    };
    auto *readRow = row({m_cellToRead, m_valueRead});
    readRow->addWidget(narrow(QStringLiteral("SimpleRead"), QStringLiteral("Read"),
                              &HardwarePage::SimpleReadClick));
    v->addLayout(readRow);
    auto *writeRow = row({m_cellToWrite, m_valueToWrite});
    writeRow->addWidget(narrow(QStringLiteral("SimpleWrite"), QStringLiteral("Write"),
                               &HardwarePage::SimpleWriteClick));
    QToolButton *beep = narrow(QStringLiteral("BeepBtn"), QString(), &HardwarePage::BeepBtnClick);
    beep->setIcon(beepIcon());
    beep->setIconSize(QSize(24, 24));
    beep->setToolButtonStyle(Qt::ToolButtonIconOnly);
    beep->setFixedSize(ControlHeight - 10, ControlHeight);
    writeRow->addWidget(beep);
    v->addLayout(writeRow);

    m_progress = new QProgressBar(g);
    m_progress->setObjectName(QStringLiteral("CardProgress"));
    m_progress->setRange(0, CardText::CellCount);
    m_progress->setValue(0);
    m_progress->setFormat(QString()); // until a whole-card operation runs
    v->addWidget(m_progress);
    return g;
}

QGroupBox *HardwarePage::buildSetUnit() {
    QGroupBox *g = group(QStringLiteral("SetUnitGB"), QStringLiteral("Station setup"), m_leftPanel);
    QVBoxLayout *v = column(g);
    v->addWidget(button(QStringLiteral("BatCheck"), QStringLiteral("Battery Check"),
                        &HardwarePage::BatCheckClick));
    v->addStretch(1);
    m_setAsControl = button(QStringLiteral("SetAsControl"), QStringLiteral("Control"),
                            &HardwarePage::SetAsControlClick);
    v->addWidget(m_setAsControl);

    m_cNumber = new HardwareNumberEdit(g);
    edit(m_cNumber, QStringLiteral("CNumber"), QStringLiteral("31"));
    QFont big = m_cNumber->font();
    big.setPointSize(24);
    big.setBold(true);
    m_cNumber->setFont(big);
    m_cNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cNumber->setMinimumHeight(2 * ControlHeight - 8);
    connect(m_cNumber, &QLineEdit::returnPressed, this, &HardwarePage::SetAsControlClick);

    auto *upDown = new QWidget(g);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto *arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (int step : {1, -1}) {
        auto *arrow = new QToolButton(upDown);
        arrow->setObjectName(step > 0 ? QStringLiteral("UpDown1Up")
                                      : QStringLiteral("UpDown1Down"));
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(36, ControlHeight - 4);
        arrow->setAutoRepeat(true);
        // The arrows keep their own range; a number typed outside it is left to the box.
        connect(arrow, &QToolButton::clicked, this, [this, step] {
            const int n = qBound(UpDownMin, controlNumber(m_cNumber->text()), UpDownMax);
            m_cNumber->setText(QString::number(qBound(UpDownMin, n + step, UpDownMax)));
        });
        arrows->addWidget(arrow);
    }
    m_incrementCB = new QCheckBox(QStringLiteral("Increment"), g);
    m_incrementCB->setObjectName(QStringLiteral("IncrementCB"));
    m_incrementCB->setChecked(true);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_cNumber, 1);
    numberRow->addWidget(upDown);
    v->addLayout(numberRow);
    v->addWidget(m_incrementCB);
    v->addStretch(1);

    m_setAsClearing = button(QStringLiteral("SetAsClearing"), QStringLiteral("Clearing"),
                             &HardwarePage::SetAsControlClick);
    m_setAsStart = button(QStringLiteral("SetAsStart"), QStringLiteral("Start"),
                          &HardwarePage::SetAsControlClick);
    m_setAsFinish = button(QStringLiteral("SetAsFinish"), QStringLiteral("Finish"),
                           &HardwarePage::SetAsControlClick);
    for (QToolButton *b : {m_setAsClearing, m_setAsStart, m_setAsFinish})
        v->addWidget(b);
    return g;
}

QGroupBox *HardwarePage::buildExtended() {
    QGroupBox *g =
        group(QStringLiteral("ExtStationGB"), QStringLiteral("Station functions"), m_rightPanel);
    QVBoxLayout *v = column(g);
    m_pin = edit(new QLineEdit(g), QStringLiteral("PIN"), QString());
    m_pin->setMaxLength(4);
    m_pin->setValidator(digitsOnly(m_pin));
    v->addLayout(row({label(QStringLiteral("PINLabel"), QStringLiteral("PIN code"), g), m_pin}));
    v->addWidget(
        button(QStringLiteral("SetPin"), QStringLiteral("Set PIN"), &HardwarePage::SetPinClick));
    m_clearPin =
        button(QStringLiteral("ClearPin"), QStringLiteral("Clear PIN"), &HardwarePage::SetPinClick);
    v->addWidget(m_clearPin);
    v->addStretch(1);
    m_repeatDelay = maskedTime(QStringLiteral("RepeatDelay"), QStringLiteral("00:30"), g);
    v->addLayout(row({label(QStringLiteral("RepeatDelayLabel"), QStringLiteral("Repeat delay"), g),
                      m_repeatDelay}));
    v->addWidget(button(QStringLiteral("RepeatDelayBtn"), QStringLiteral("Set delay"),
                        &HardwarePage::RepeatDelayBtnClick));
    v->addStretch(1);
    v->addWidget(button(QStringLiteral("BeaconOn"), QStringLiteral("Beacon mode On"),
                        &HardwarePage::BeaconOnClick));
    v->addWidget(button(QStringLiteral("BeaconOff"), QStringLiteral("Beacon mode Off"),
                        &HardwarePage::BeaconOffClick));
    return g;
}

QGroupBox *HardwarePage::buildCheckUnits() {
    QGroupBox *g =
        group(QStringLiteral("CheckUnitsGB"), QStringLiteral("Station check"), m_rightPanel);
    QVBoxLayout *v = column(g);
    m_checkControls = button(QStringLiteral("CheckControls"), QStringLiteral("Check Controls"),
                             &HardwarePage::CheckControlsClick);
    v->addWidget(m_checkControls);
    m_checkControlsLB = list(QStringLiteral("CheckControlsLB"), g);
    m_checkControlsLB->setItemDelegate(new HardwareListDelegate(false, m_checkControlsLB));
    v->addWidget(m_checkControlsLB, 1);

    m_permanentReader = button(QStringLiteral("PermanentReader"), QStringLiteral("Start reader"),
                               &HardwarePage::PermanentReaderClick);
    v->addWidget(m_permanentReader);
    m_stRead = label(QStringLiteral("StRead"), QStringLiteral("Stop reader"), g);
    m_stRead->hide();
    m_readerFileName = edit(new QLineEdit(g), QStringLiteral("ReaderFileName"), QString());
    m_readerFileName->setReadOnly(true);
    QToolButton *open = button(QStringLiteral("OpenReaderOut"), QStringLiteral("..."),
                               &HardwarePage::OpenReaderOutClick);
    open->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    open->setFixedSize(ControlHeight, ControlHeight);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_readerFileName, 1);
    fileRow->addWidget(open);
    v->addLayout(fileRow);
    m_reader01 = list(QStringLiteral("Reader01"), g);
    m_reader02 = list(QStringLiteral("Reader02"), g);
    setListBase(m_reader01, Qt::white);
    for (QListWidget *l : {m_reader01, m_reader02}) {
        l->hide();
        v->addWidget(l, 1);
    }
    return g;
}

QGroupBox *HardwarePage::buildCheckMem() {
    QGroupBox *g =
        group(QStringLiteral("CheckMemGB"), QStringLiteral("Station memory"), m_rightPanel);
    QVBoxLayout *v = column(g);
    v->addWidget(button(QStringLiteral("MakeExchangeCard"), QStringLiteral("Make exchange card"),
                        &HardwarePage::MakeExchangeCardClick));
    m_exchangeStart = maskedTime(QStringLiteral("ExchangeStart"), QStringLiteral("12:00"), g);
    v->addLayout(
        row({label(QStringLiteral("ExchangeStartLabel"), QStringLiteral("Starting from"), g),
             m_exchangeStart}));
    m_fullNumber = new QRadioButton(QStringLiteral("Full number"), g);
    m_fullNumber->setObjectName(QStringLiteral("FullNumber"));
    m_fullNumber->setChecked(true);
    auto *fullTime = new QRadioButton(QStringLiteral("Full time"), g);
    fullTime->setObjectName(QStringLiteral("FullTime"));
    v->addWidget(m_fullNumber);
    v->addWidget(fullTime);
    v->addWidget(button(QStringLiteral("CheckExchangeCard"), QStringLiteral("Check exchange card"),
                        &HardwarePage::CheckExchangeCardClick));
    m_unitMemory = list(QStringLiteral("UnitMemory"), g);
    m_unitMemory->setItemDelegate(new HardwareListDelegate(true, m_unitMemory));
    v->addWidget(m_unitMemory, 1);
    v->addWidget(button(QStringLiteral("CopyUnitMemory"), QStringLiteral("Copy"),
                        &HardwarePage::CopyUnitMemoryClick));
    return g;
}

QGroupBox *HardwarePage::buildCardDirect() {
    QGroupBox *g =
        group(QStringLiteral("CardDirectCB"), QStringLiteral("Card cells"), m_rightPanel);
    QVBoxLayout *v = column(g);
    m_cardGrid = new QTableWidget(CardGrid::Rows, 5, g);
    m_cardGrid->setObjectName(QStringLiteral("CardDirectGrid"));
    m_cardGrid->horizontalHeader()->hide();
    m_cardGrid->verticalHeader()->hide();
    for (int r = 0; r < CardGrid::Rows; ++r) {
        auto *index = new QTableWidgetItem(CardText::indexText(r));
        index->setFlags(index->flags() & ~Qt::ItemIsEditable);
        m_cardGrid->setItem(r, 0, index);
        for (int c = 1; c <= 4; ++c)
            m_cardGrid->setItem(r, c, new QTableWidgetItem);
    }
    v->addWidget(m_cardGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(
        button(QStringLiteral("ReadCard"), QStringLiteral("Read"), &HardwarePage::ReadCardClick));
    buttons->addWidget(button(QStringLiteral("WriteCard"), QStringLiteral("Write"),
                              &HardwarePage::WriteCardClick));
    buttons->addWidget(button(QStringLiteral("InsertInCard"), QStringLiteral("Insert"),
                              &HardwarePage::InsertInCardClick));
    buttons->addWidget(button(QStringLiteral("DeleteInCard"), QStringLiteral("Delete"),
                              &HardwarePage::DeleteInCardClick));
    buttons->addWidget(
        button(QStringLiteral("CopyCard"), QStringLiteral("Copy"), &HardwarePage::CopyCardClick));
    v->addLayout(buttons);
    return g;
}

void HardwarePage::setActiveSpeeds(const QStringList &speeds) {
    m_activeSpeed->clear();
    m_activeSpeed->addItems(speeds);
    m_activeSpeed->setCurrentIndex(0);
}

// --- layout ---

void HardwarePage::setSideBySide(bool on) {
    m_sideBySide = on;
    layoutPanels();
}

void HardwarePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void HardwarePage::layoutPanels() {
    const int w = width(), h = height();
    if (m_sideBySide) {
        const int left = (w - Gap) * 2 / 5;
        m_leftPanel->setGeometry(0, 0, left, h);
        m_rightPanel->setGeometry(left + Gap, 0, w - left - Gap, h);
    } else {
        const int top = (h - Gap) / 2;
        m_leftPanel->setGeometry(0, 0, w, top);
        m_rightPanel->setGeometry(0, top + Gap, w, h - top - Gap);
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
}

// --- page shown and left ---

void HardwarePage::pageShown() {
    m_cNumber->setFocus(Qt::OtherFocusReason);
    m_cNumber->selectAll();
}

void HardwarePage::pageLeft() {
    if (readerRunning())
        PermanentReaderClick();
}

// --- running operations ---

bool HardwarePage::runCardOperation(const std::function<void()> &operation, Progress progress) {
    if (m_runner.isBusy())
        return false;
    m_progressFrom = progress;
    if (progress != Progress::None) {
        m_progress->setFormat(QStringLiteral("Cell %v of %m"));
        m_progress->setValue(0);
    }
    m_runner.run(operation);
    showBoxes();
    return true;
}

void HardwarePage::showProgress() {
    if (m_progressFrom == Progress::None)
        return;
    const CellBoxes &b = m_cards.boxes();
    const QString index = m_progressFrom == Progress::Reads ? b.cellToRead : b.cellToWrite;
    if (!index.isEmpty())
        m_progress->setValue(qMin(CardText::byteAt(index, 0) + 1, CardText::CellCount));
}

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

// --- card tools ---

void HardwarePage::ActiveOnClick() {
    runCardOperation([this] { m_cards.ActiveOn(m_activeSpeed->currentIndex()); });
}

void HardwarePage::ActiveOffClick() {
    runCardOperation([this] { m_cards.ActiveOff(); });
}

void HardwarePage::BatCheckClick() {
    runCardOperation([this] { m_cards.BatCheck(); });
}

void HardwarePage::FormatCardClick() {
    FormatResult result;
    const bool ran = runCardOperation(
        [&] { result = m_cards.FormatCard(m_fcNum->text(), m_fcInc->isChecked()); },
        Progress::Writes);
    if (!ran)
        return;
    m_fcNum->setText(result.numberText);
    m_fcNum->setFocus(Qt::OtherFocusReason);
    m_fcNum->selectAll();
}

void HardwarePage::SimpleReadClick() {
    runCardOperation([this] { m_cards.ReadCell(m_cellToRead->text()); });
}

void HardwarePage::SimpleWriteClick() {
    runCardOperation([this] { m_cards.WriteCell(m_cellToWrite->text(), m_valueToWrite->text()); });
}

void HardwarePage::BeepBtnClick() {
    // The beep reopens the link, so it waits its turn like any other exchange.
    runCardOperation([this] { m_cards.link().StationBeep(); });
}

// --- station set-up ---

void HardwarePage::SetAsControlClick() {
    auto *b = qobject_cast<QToolButton *>(sender());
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
    if (result.ok && m_monitor)
        m_monitor->showSetUp(result.unitName, result.setTime, window()->size());
    if (role == StationRole::Control) {
        m_cNumber->setText(result.controlNumberText);
        m_cNumber->setFocus(Qt::OtherFocusReason);
        m_cNumber->selectAll();
    }
}

void HardwarePage::CheckControlsClick() {
    runCardOperation([this] {
        m_checkControlsLB->clear();
        m_checkControlsLB->addItems(m_setup.CheckControlsClick().items);
    });
}

void HardwarePage::BeaconOnClick() {
    runCardOperation([this] { m_setup.BeaconOn(); });
}

void HardwarePage::BeaconOffClick() {
    runCardOperation([this] { m_setup.BeaconOff(); });
}

void HardwarePage::RepeatDelayBtnClick() {
    runCardOperation([this] { m_setup.RepeatDelayBtnClick(m_repeatDelay->text()); });
}

void HardwarePage::SetPinClick() {
    const bool clear = sender() == m_clearPin;
    runCardOperation([this, clear] { m_setup.SetPinClick(m_pin->text(), clear); });
}

// --- station memory ---

void HardwarePage::MakeExchangeCardClick() {
    const ExchangeLayout layout =
        m_fullNumber->isChecked() ? ExchangeLayout::FullNumber : ExchangeLayout::FullTime;
    runCardOperation(
        [this, layout] { m_memory.MakeExchangeCardClick(layout, m_exchangeStart->text()); });
}

void HardwarePage::CheckExchangeCardClick() {
    const ExchangeLayout layout =
        m_fullNumber->isChecked() ? ExchangeLayout::FullNumber : ExchangeLayout::FullTime;
    runCardOperation([this, layout] {
        m_unitMemory->clear();
        m_unitMemory->addItems(
            m_memory.CheckExchangeCardClick(layout, m_exchangeStart->text()).items);
    });
}

void HardwarePage::CopyUnitMemoryClick() {
    QStringList items;
    for (int i = 0; i < m_unitMemory->count(); ++i)
        items.append(m_unitMemory->item(i)->text());
    QGuiApplication::clipboard()->setText(unitMemoryText(items));
}

// --- permanent reader ---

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
    const QString path = m_pathDialog ? m_pathDialog(this) : defaultReaderPath(this);
    if (path.isEmpty())
        return;
    m_readerFileName->setText(path);
    m_reader.setOutputFileName(path);
}

void HardwarePage::PermReaderTimer() {
    if (!m_reader.isRunning())
        return; // a time-out queued before the reader was stopped
    m_readerTimer->stop();
    m_reader.PermReaderTimer();
    showReaderLists();
    if (m_reader.isRunning())
        m_readerTimer->start();
}

void HardwarePage::showReaderLists() {
    const QStringList &pending = m_reader.pendingLines();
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

// --- card grid ---

CardGrid HardwarePage::gridFromTable() const {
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
    if (runCardOperation([&] { m_cards.ReadCard(grid); }, Progress::Reads))
        showGrid(grid);
}

void HardwarePage::WriteCardClick() {
    const CardGrid grid = gridFromTable();
    runCardOperation([&] { m_cards.WriteCard(grid); }, Progress::Writes);
}

void HardwarePage::InsertInCardClick() {
    CardGrid grid = gridFromTable();
    CardOperations::InsertInCard(grid, m_cardGrid->currentRow());
    showGrid(grid);
}

void HardwarePage::DeleteInCardClick() {
    CardGrid grid = gridFromTable();
    CardOperations::DeleteInCard(grid, m_cardGrid->currentRow());
    showGrid(grid);
}

void HardwarePage::CopyCardClick() {
    QGuiApplication::clipboard()->setText(CardOperations::CopyCard(gridFromTable()));
}
