// The controls of the hardware page and their places inside the groups.
#include "hardwarelistdelegate.h"
#include "hardwarepage.h"
#include "numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedLayout>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the widgets of the hardware page in code and connects their signals to the page's slots.
// buildControls() sets font and style sheet first, then makes the two side panels, and only then
// calls the group builders, because a group takes a panel as its parent and its boxes are measured
// in the inherited font. A builder makes a titled group, gets a scrolling column for it and fills
// that column from top to bottom. Controls that later code needs are kept in members; the rest
// stay reachable by object name. Rows that may fold are also noted in m_foldingRows together with
// their group.
constexpr int ControlHeight = 44;
constexpr int ColumnMargin = 4;
constexpr int UpDownMin = 1, UpDownMax = 239;

QLabel *label(const QString &name, const QString &caption, QWidget *parent) {
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Names, fills and sizes a box the caller has made and hands the same pointer back, so a
// NumberEdit goes through it as well as a plain QLineEdit. An input mask has to be set before this
// call, since the text is fitted to the mask that is in force when it is set.
QLineEdit *edit(QLineEdit *e, const QString &name, const QString &text) {
    e->setObjectName(name);
    e->setText(text);
    e->setMinimumHeight(ControlHeight);
    return e;
}

QLineEdit *maskedTime(const QString &name, const QString &text, QWidget *parent) {
    // Two digits, a colon and two digits; the first digit may be left out. The box is read by
    // position from its shown text (text() drops the blanks, which shifts the digits).
    auto *e = new QLineEdit(parent);
    // The character after the semicolon is shown for a blank position, so the shown text keeps its
    // five characters and the colon stays third, whatever has been typed. CardText::boxTimeDigits
    // relies on that: it would take "1_:30" as 1030.
    e->setInputMask(QStringLiteral("90:00;_"));
    return edit(e, name, text);
}

// Limits the kind of character, not the value: empty text passes too, and so does a number of any
// size. Since QLineEdit emits returnPressed only for text its validator accepts, Return also works
// in an empty box. The parent owns the validator.
QValidator *digitsOnly(QObject *parent) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

QGroupBox *group(const QString &name, const QString &title, QWidget *parent) {
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

// The column of a group: it scrolls when the group is lower than its controls (the keyboard
// shown on a small window), so that they keep their size instead of being squeezed together.
QVBoxLayout *column(QGroupBox *g) {
    auto *frame = new QVBoxLayout(g);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(g);
    // The names of the scroll area and its content come from the group's name, for example
    // "SpecCardGBScroll" and "SpecCardGBColumn", so the group must have its name before column()
    // is called.
    scroll->setObjectName(g->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the size of the scroll area while there is room, which is what
    // lets the stretches and lists in a column take up spare height. Without it the content would
    // stay at its own size hint.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto *content = new QWidget(scroll);
    content->setObjectName(g->objectName() + QStringLiteral("Column"));
    // setWidget() turns autoFillBackground on for the widget it is given, so the call that turns
    // it off must come after this one.
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // the group's own background shows through
    frame->addWidget(scroll);
    // This inner layout is what callers fill. Controls created with the group as parent move under
    // the content widget as soon as they, or the row that holds them, are added to it.
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(ColumnMargin, ColumnMargin, ColumnMargin, ColumnMargin);
    v->setSpacing(4);
    return v;
}

// A box at least as wide as the widest text it is made for.
void fitText(QLineEdit *e, const QString &widest) {
    // Measures with the font and text margins the box has now, so both must be set before the
    // call. A text 60 pixels wide without margins gives 70; one of 20 pixels would give 30 and is
    // raised to 44, the least size for a finger.
    const QMargins m = e->textMargins();
    e->setMinimumWidth(qMax(ControlHeight, e->fontMetrics().horizontalAdvance(widest) + m.left() +
                                               m.right() + 10));
}

// A label keeps its own width (stretch 0) and anything else shares what is left (stretch 1). The
// layout has no parent yet; the caller must add it to another one, which then owns it and places
// its widgets.
QHBoxLayout *pair(QWidget *a, QWidget *b) {
    auto *r = new QHBoxLayout;
    r->setSpacing(4);
    r->addWidget(a, a->inherits("QLabel") ? 0 : 1);
    r->addWidget(b, b->inherits("QLabel") ? 0 : 1);
    return r;
}

void fingerSized(QAbstractButton *b) {
    b->setMinimumHeight(ControlHeight);
}

QListWidget *list(const QString &name, QWidget *parent) {
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    return l;
}

// Draws a button's caption broken at its spaces when the button is narrower than the caption
// in one line (two lines fit the height of a button), so that a long or translated caption
// stays whole. A filter, not a subclass: the translation pass knows buttons by their exact
// class.
class CaptionWrap : public QObject {
public:
    using QObject::QObject;

    static constexpr int TextPadding = 4;

    // Steps in only for the paint event of a text-only button that is narrower than its size hint;
    // in every other case false lets the button handle the event itself. The size hint is asked
    // for at each paint, so a new caption or width counts at once without any notice to the
    // filter.
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *b = qobject_cast<QToolButton *>(watched);
        if (!b || event->type() != QEvent::Paint || b->text().isEmpty() ||
            b->toolButtonStyle() != Qt::ToolButtonTextOnly || b->width() >= b->sizeHint().width())
            return false;
        QStylePainter p(b);
        // The option is filled by hand and its text stays empty, so the style draws the button's
        // frame and background but no caption of its own under the wrapped one.
        QStyleOptionToolButton option;
        option.initFrom(b);
        option.subControls = QStyle::SC_ToolButton;
        option.features = QStyleOptionToolButton::None;
        option.toolButtonStyle = Qt::ToolButtonTextOnly;
        // initFrom() knows general widget states such as enabled, focus and mouse over, but not
        // whether a button is pressed or checked. Without these additions a narrow button would
        // give no sign of being pressed.
        option.state |= b->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (b->isChecked())
            option.state |= QStyle::State_On;
        option.activeSubControls = b->isDown() ? QStyle::SC_ToolButton : QStyle::SC_None;
        p.drawComplexControl(QStyle::CC_ToolButton, option);
        // The pen takes its colour from the disabled group when the button is disabled, since
        // drawText() on its own would not grey the caption.
        p.setPen(b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                    QPalette::ButtonText));
        // The text gets the button's width less 4 pixels on either side, so 80 leaves 72. Lines
        // break between words only: a single word wider than that is not divided.
        p.drawText(b->rect().adjusted(TextPadding, 0, -TextPadding, 0),
                   Qt::AlignCenter | Qt::TextWordWrap, b->text());
        // True keeps the event from the button. Its own painting would otherwise follow and put
        // the one-line caption over this one.
        return true;
    }
};

// A small loudspeaker for the beep button.
QIcon beepIcon() {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined content, so it must be cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.setPen(Qt::NoPen);
    const QPointF cone[] = {{4, 12}, {10, 12}, {18, 5}, {18, 27}, {10, 20}, {4, 20}};
    p.drawPolygon(cone, 6);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2.5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counted from three o'clock with positive values
    // counter-clockwise. A start of -50 and a span of 100 degrees make both arcs run from 50
    // degrees below the middle to 50 above it, open towards the cone. Both rectangles are centred
    // on y = 16, like the cone, which reaches from 5 to 27.
    p.drawArc(QRectF(14, 10, 10, 12), -50 * 16, 100 * 16);
    p.drawArc(QRectF(12, 5, 18, 22), -50 * 16, 100 * 16);
    return QIcon(pixmap);
}

} // namespace

ResultStrip::ResultStrip(QWidget *parent)
    : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ResultStrip::showText(const QString &text) {
    setText(text);
    fit();
}

void ResultStrip::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    fit();
}

void ResultStrip::fit() {
    // The largest bold size at which the whole text fits the strip, wrapped.
    const QRect room = contentsRect().adjusted(Padding, 0, -Padding, 0);
    QFont f = font();
    f.setBold(true);
    for (int points = LargestPoints; points >= SmallestPoints; --points) {
        f.setPointSize(points);
        const QRect needed = QFontMetrics(f).boundingRect(QRect(0, 0, room.width(), 10000),
                                                          Qt::TextWordWrap, text());
        if (needed.height() <= room.height())
            break;
    }
    if (f != font())
        setFont(f);
}

void HardwarePage::buildControls() {
    QFont f = font();
    f.setPointSize(PageFontSize);
    setFont(f);
    // Boxes and tick marks a finger can hit (the window's style sheet makes boxes lower).
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { min-height: %1px; }"
                                 "QCheckBox::indicator, QRadioButton::indicator "
                                 "{ width: 34px; height: 34px; }")
                      .arg(ControlHeight - 2));
    m_result = new ResultStrip(this);
    m_result->setObjectName(QStringLiteral("CardResult"));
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
}

QToolButton *HardwarePage::button(const QString &name, const QString &caption,
                                  void (HardwarePage::*slot)()) {
    // Made without a parent. The caller must put the button in a layout, which gives it its parent
    // and with that its owner and the page's font.
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // As wide as the column, whatever the caption: a caption wider than that breaks at spaces.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->setMinimumHeight(ControlHeight);
    b->setProperty("wrapsText", true);
    // installEventFilter() does not take ownership, so the filter is made a child of its button
    // and goes away with it.
    b->installEventFilter(new CaptionWrap(b));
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
    m_activeSpeed->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    v->addWidget(m_activeSpeed);
    v->addWidget(button(QStringLiteral("ActiveOff"), QStringLiteral("Active Mode Off"),
                        &HardwarePage::ActiveOffClick));
    v->addStretch(1);

    v->addWidget(button(QStringLiteral("FormatCard"), QStringLiteral("Format Card"),
                        &HardwarePage::FormatCardClick));
    m_fcNum = new NumberEdit(g);
    edit(m_fcNum, QStringLiteral("FCnum"), QStringLiteral("0"));
    m_fcNum->setValidator(digitsOnly(m_fcNum));
    connect(m_fcNum, &QLineEdit::returnPressed, this, &HardwarePage::FormatCardClick);
    QFont number = m_fcNum->font();
    number.setPointSize(16);
    number.setBold(true);
    m_fcNum->setFont(number);
    m_fcNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitText(m_fcNum, QStringLiteral("39999"));
    m_fcInc = new QCheckBox(QStringLiteral("Increment"), g);
    m_fcInc->setObjectName(QStringLiteral("FCinc"));
    fingerSized(m_fcInc);
    QBoxLayout *numberRow = foldingRow(g);
    numberRow->addLayout(
        pair(label(QStringLiteral("FCnumLabel"), QStringLiteral("Number"), g), m_fcNum), 1);
    numberRow->addWidget(m_fcInc);
    v->addLayout(numberRow);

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
    for (QLineEdit *box : {m_cellToRead, m_cellToWrite}) {
        fitText(box, QStringLiteral("7F"));
        box->setFixedWidth(box->minimumWidth());
    }
    fitText(m_valueRead, QStringLiteral("DEADBEEF"));
    fitText(m_valueToWrite, QStringLiteral("DEADBEEF"));
    const auto narrow = [this](const QString &name, const QString &caption,
                               void (HardwarePage::*slot)()) {
        QToolButton *b = button(name, caption, slot);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // As wide as its caption: no fixed or least width, so that its size hint (which
        // follows a translated caption) is what the row folds by.
        return b;
    };
    // Index, value and button in a line; on a narrow column the button goes below.
    QBoxLayout *readRow = foldingRow(g);
    readRow->addLayout(pair(m_cellToRead, m_valueRead), 1);
    readRow->addWidget(narrow(QStringLiteral("SimpleRead"), QStringLiteral("Read"),
                              &HardwarePage::SimpleReadClick),
                       0, Qt::AlignRight);
    v->addLayout(readRow);
    QToolButton *beep = narrow(QStringLiteral("BeepBtn"), QString(), &HardwarePage::BeepBtnClick);
    beep->setIcon(beepIcon());
    beep->setIconSize(QSize(24, 24));
    beep->setToolButtonStyle(Qt::ToolButtonIconOnly);
    beep->setFixedSize(ControlHeight, ControlHeight);
    QBoxLayout *writeRow = foldingRow(g);
    writeRow->addLayout(pair(m_cellToWrite, m_valueToWrite), 1);
    auto *writeButtons = new QHBoxLayout;
    writeButtons->setSpacing(4);
    writeButtons->addWidget(narrow(QStringLiteral("SimpleWrite"), QStringLiteral("Write"),
                                   &HardwarePage::SimpleWriteClick));
    writeButtons->addWidget(beep);
    writeRow->addLayout(writeButtons);
    writeRow->setAlignment(writeButtons, Qt::AlignRight);
    v->addLayout(writeRow);

    // One line at the bottom: the progress of a whole-card operation while it runs, empty
    // otherwise (the strip at the top of the page tells how it ended).
    auto *slot = new QWidget(g);
    slot->setObjectName(QStringLiteral("CardProgressSlot"));
    m_progressSlot = new QStackedLayout(slot);
    m_progress = new QProgressBar(slot);
    m_progress->setObjectName(QStringLiteral("CardProgress"));
    m_progress->setRange(0, CardText::CellCount);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("Cell %v of %m"));
    m_progressIdle = new QWidget(slot);
    m_progressIdle->setObjectName(QStringLiteral("CardProgressIdle"));
    m_progressSlot->addWidget(m_progress);
    m_progressSlot->addWidget(m_progressIdle);
    m_progressSlot->setCurrentWidget(m_progressIdle);
    slot->setMinimumHeight(m_progress->sizeHint().height());
    v->addWidget(slot);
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

    m_cNumber = new NumberEdit(g);
    edit(m_cNumber, QStringLiteral("CNumber"), QStringLiteral("31"));
    QFont big = m_cNumber->font();
    big.setPointSize(24);
    big.setBold(true);
    m_cNumber->setFont(big);
    m_cNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Measured after the 24-point bold font is set; "239" is the highest number the arrows reach.
    fitText(m_cNumber, QStringLiteral("239"));
    // As high as the two arrows beside it.
    m_cNumber->setFixedHeight(2 * (ControlHeight - 4));
    connect(m_cNumber, &QLineEdit::returnPressed, this, &HardwarePage::SetAsControlClick);

    auto *upDown = new QWidget(g);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto *arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // The order matters: the step of +1 comes first, so the up arrow ends up on top.
    for (int step : {1, -1}) {
        auto *arrow = new QToolButton(upDown);
        arrow->setObjectName(step > 0 ? QStringLiteral("UpDown1Up")
                                      : QStringLiteral("UpDown1Down"));
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        // Two arrows of 44 - 4 = 40 pixels without spacing make 80, the fixed height of the number
        // box.
        arrow->setFixedSize(ControlHeight, ControlHeight - 4);
        // While an arrow is held down clicked is emitted again and again, so the number keeps
        // running until the limit.
        arrow->setAutoRepeat(true);
        // The arrows keep their own range; a number typed outside it is left to the box.
        connect(arrow, &QToolButton::clicked, this, [this, step] {
            // The number is brought into range before the step and again after it. A typed 300
            // counts as 239, so down gives 238 and up gives 239; a typed 0 counts as 1, so up
            // gives 2.
            const int n = qBound(UpDownMin, controlNumber(m_cNumber->text()), UpDownMax);
            m_cNumber->setText(QString::number(qBound(UpDownMin, n + step, UpDownMax)));
        });
        arrows->addWidget(arrow);
    }
    m_incrementCB = new QCheckBox(QStringLiteral("Increment"), g);
    m_incrementCB->setObjectName(QStringLiteral("IncrementCB"));
    m_incrementCB->setChecked(true);
    fingerSized(m_incrementCB);
    // Box and arrows sit in a row of their own inside the folding one, so they stay side by side
    // when the tick mark moves below them.
    auto *number = new QHBoxLayout;
    number->addWidget(m_cNumber, 1);
    number->addWidget(upDown);
    QBoxLayout *numberRow = foldingRow(g);
    numberRow->addLayout(number, 1);
    numberRow->addWidget(m_incrementCB);
    v->addLayout(numberRow);
    v->addStretch(1);

    // These three buttons share their slot with the Control button and with Return in the number
    // box, so a change to SetAsControlClick() affects all five. The slot gets no argument; only
    // the sender differs.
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
    // Length and validator together allow up to four digits. Shorter input and an empty box pass
    // as well, so code that reads the PIN cannot count on four characters.
    m_pin->setMaxLength(4);
    m_pin->setValidator(digitsOnly(m_pin));
    fitText(m_pin, QStringLiteral("0000"));
    QBoxLayout *pinRow = foldingRow(g);
    pinRow->addWidget(label(QStringLiteral("PINLabel"), QStringLiteral("PIN code"), g));
    pinRow->addWidget(m_pin, 1);
    v->addLayout(pinRow);
    v->addWidget(
        button(QStringLiteral("SetPin"), QStringLiteral("Set PIN"), &HardwarePage::SetPinClick));
    // Connected to the same slot as Set PIN, and kept in a member while that button is not.
    m_clearPin =
        button(QStringLiteral("ClearPin"), QStringLiteral("Clear PIN"), &HardwarePage::SetPinClick);
    v->addWidget(m_clearPin);
    v->addStretch(1);
    m_repeatDelay = maskedTime(QStringLiteral("RepeatDelay"), QStringLiteral("00:30"), g);
    fitText(m_repeatDelay, QStringLiteral("00:30"));
    QBoxLayout *delayRow = foldingRow(g);
    delayRow->addWidget(
        label(QStringLiteral("RepeatDelayLabel"), QStringLiteral("Repeat delay"), g));
    delayRow->addWidget(m_repeatDelay, 1);
    v->addLayout(delayRow);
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
    // setItemDelegate() does not take ownership, so the list is also given as the delegate's
    // parent and deletes it.
    m_checkControlsLB->setItemDelegate(new HardwareListDelegate(false, m_checkControlsLB));
    // With stretch 1 the list gets the height the buttons and the file row leave over.
    v->addWidget(m_checkControlsLB, 1);

    // While the reader runs its two lists take the place of the punch list, so the button and
    // the file name below stay where they were.
    m_reader01 = list(QStringLiteral("Reader01"), g);
    m_reader02 = list(QStringLiteral("Reader02"), g);
    // Each list has a delegate of its own, because Qt advises against sharing one between views.
    // Hidden widgets take no room in a layout, so until they are shown the punch list has the
    // height to itself; shown together, the two share it equally.
    for (QListWidget *l : {m_reader01, m_reader02}) {
        l->setItemDelegate(new ReaderLineDelegate(l));
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The rows follow the width: a resize lays the items out again.
        l->setResizeMode(QListView::Adjust);
        l->hide();
        v->addWidget(l, 1);
    }
    m_permanentReader = button(QStringLiteral("PermanentReader"), QStringLiteral("Start reader"),
                               &HardwarePage::PermanentReaderClick);
    v->addWidget(m_permanentReader);
    m_stRead = label(QStringLiteral("StRead"), QStringLiteral("Stop reader"), g);
    // Hidden and in no layout, so it takes no room in the column.
    m_stRead->hide();
    m_readerFileName = edit(new QLineEdit(g), QStringLiteral("ReaderFileName"), QString());
    m_readerFileName->setReadOnly(true);
    QToolButton *open = button(QStringLiteral("OpenReaderOut"), QStringLiteral("..."),
                               &HardwarePage::OpenReaderOutClick);
    // Undoes the ignored width from button(), so that the button stays a 44-pixel square and the
    // file name gets the rest of the row.
    open->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    open->setFixedSize(ControlHeight, ControlHeight);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_readerFileName, 1);
    fileRow->addWidget(open);
    v->addLayout(fileRow);
    return g;
}

QGroupBox *HardwarePage::buildCheckMem() {
    QGroupBox *g =
        group(QStringLiteral("CheckMemGB"), QStringLiteral("Station memory"), m_rightPanel);
    QVBoxLayout *v = column(g);
    v->addWidget(button(QStringLiteral("MakeExchangeCard"), QStringLiteral("Make exchange card"),
                        &HardwarePage::MakeExchangeCardClick));
    m_exchangeStart = maskedTime(QStringLiteral("ExchangeStart"), QStringLiteral("12:00"), g);
    fitText(m_exchangeStart, QStringLiteral("12:00"));
    QBoxLayout *startRow = foldingRow(g);
    startRow->addWidget(
        label(QStringLiteral("ExchangeStartLabel"), QStringLiteral("Starting from"), g));
    startRow->addWidget(m_exchangeStart, 1);
    v->addLayout(startRow);
    m_fullNumber = new QRadioButton(QStringLiteral("Full number"), g);
    m_fullNumber->setObjectName(QStringLiteral("FullNumber"));
    m_fullNumber->setChecked(true);
    // Radio buttons with the same parent exclude each other. Both end up under the column's
    // content widget, so they form a pair without a button group, and m_fullNumber alone tells
    // which is chosen. Another radio button added to this column would join the pair.
    auto *fullTime = new QRadioButton(QStringLiteral("Full time"), g);
    fullTime->setObjectName(QStringLiteral("FullTime"));
    fingerSized(m_fullNumber);
    fingerSized(fullTime);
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
        // Row and cell index are the same number, so row 31 is labelled "1F" and the last row,
        // 127, "7F".
        auto *index = new QTableWidgetItem(CardText::indexText(r));
        // Takes away only the editing flag: the index can still be selected but not overwritten.
        index->setFlags(index->flags() & ~Qt::ItemIsEditable);
        m_cardGrid->setItem(r, 0, index);
        // An item is made for every byte as well, because item() returns null for a table cell
        // that was never given one. Column c holds byte c - 1 of the cell. The table owns the
        // items.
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

void HardwarePage::showActiveSpeeds() {
    // Captions without the label keep the designed choices; the position is what a card gets.
    QString speeds = m_captions.caption(QStringLiteral("ActiveSpeeds"));
    // An empty caption falls back to "Fast;Normal;Slow;Economy". Since only the position counts, a
    // translation must keep this order and number of items: the third entry is index 2, whatever
    // it is called.
    if (speeds.isEmpty())
        speeds = ServiceCardValue::activeSpeeds();
    // Clearing first makes a repeated call, for example after a change of language, replace the
    // items instead of adding to them. The choice made before is lost and goes back to the first
    // item.
    m_activeSpeed->clear();
    // split() keeps empty parts, so a semicolon at the end of a caption would add a blank item.
    m_activeSpeed->addItems(speeds.split(QLatin1Char(';')));
    m_activeSpeed->setCurrentIndex(0);
}

// The row starts as a single line and is recorded with its group, so that its direction can be
// changed later to suit the group's width. It has no parent: the caller must add it to the group's
// column, which then owns it. m_foldingRows holds plain pointers, so an entry is valid only as
// long as its group's controls exist.
QBoxLayout *HardwarePage::foldingRow(QGroupBox *group) {
    auto *r = new QBoxLayout(QBoxLayout::LeftToRight);
    r->setSpacing(4);
    m_foldingRows.append({group, r});
    return r;
}
