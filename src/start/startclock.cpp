/*
 * Lays out a window of large texts and fits their fonts to it by measuring. New clock texts go
 * through showTime(), which changes only the time label's text and colour; new start data goes
 * through setStart(), which also refits a visible window. FormResize() decides the geometry, the
 * fonts and which list shows, and runs again on a resize and on switching on. It fits the call-up
 * time before the lists, because its point size is the upper limit for theirs.
 */
#include "startclock.h"

#include "caselesstext.h"
#include "clickablelabel.h"
#include "timeofday.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStringListModel>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

// Tests a single line: the font's full line height counts, not the ink of the letters in this
// text, so the height test is the same for all texts in one font.
bool fits(const QFont &font, const QString &text, QSize box) {
    const QFontMetrics m(font);
    return m.height() <= box.height() && m.horizontalAdvance(text) <= box.width();
}

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

// Sets two pairs of roles because labels and plain widgets draw with Window and WindowText, item
// views with Base and Text. QColor::fromRgb() ignores the alpha byte, so a constant such as
// 0x000020 comes out opaque.
void paintPanel(QWidget *w, QRgb background, QRgb text) {
    QPalette pal = w->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        pal.setColor(role, QColor::fromRgb(background));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        pal.setColor(role, QColor::fromRgb(text));
    w->setPalette(pal);
    // A child widget does not fill its Window background by itself; without this the parent's
    // colour would show through.
    w->setAutoFillBackground(true);
}

// Makes a list for display only. It takes no focus, so key presses such as Escape are left to the
// window. The view does not own the model; both belong to their QObject parents.
QListView *makeList(QWidget *parent, const char *name, QStringListModel *model) {
    auto *list = new QListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setModel(model);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFont(bold(list->font()));
    paintPanel(list, TStartClock::Panel, 0xFFFF00);
    // Stays hidden until FormResize() has chosen and sized it.
    list->hide();
    return list;
}

// A text to measure: the caption's own, or a clock text of the usual width while it is empty.
QString measured(const QString &text, const QString &standIn) {
    return text.isEmpty() ? standIn : text;
}

} // namespace

// Draws the text alone, without the base class, so no selection or focus marking appears.
void ClockLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    // Leaves 10 pixels free at either side; the widths FormResize() fits to allow for these 20.
    const QRect room = option.rect.adjusted(10, 0, -10, 0);
    painter->drawText(room, m_alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                      ShownText(index.data(Qt::DisplayRole).toString(), option.font, room.width()));
    painter->restore();
}

QString ClockLineDelegate::ShownText(const QString &text, const QFont &font, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

// The height is what setLineHeight() was last given. The view is not told of a change, so a new
// height needs a new layout of the items.
QSize ClockLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    return QSize(option.rect.width(), m_lineHeight);
}

// The members are built in the order the header declares them, which matters here: each list needs
// the panel as its parent and its model to exist already. The delegates are children of their
// lists, since a view does not take ownership of its delegate.
TStartClock::TStartClock(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_time(new ClickableLabel(this))
    , m_close(new QToolButton(this))
    , m_callUp(new QLabel(this))
    , m_listPanel(new QWidget(this))
    , m_numberModel(new QStringListModel(this))
    , m_numbers(makeList(m_listPanel, "LB", m_numberModel))
    , m_classModel(new QStringListModel(this))
    , m_classes(makeList(m_listPanel, "LBC", m_classModel))
    , m_numberDelegate(new ClockLineDelegate(Qt::AlignLeft, m_numbers))
    , m_classDelegate(new ClockLineDelegate(Qt::AlignHCenter, m_classes)) {
    setObjectName(QStringLiteral("StartClock"));
    setWindowTitle(QStringLiteral("Start clock"));
    // A window of its own on another screen: closing the main window still ends the terminal.
    setAttribute(Qt::WA_QuitOnClose, false);
    paintPanel(this, 0x000000, 0xFFFFFF);

    m_time->setObjectName(QStringLiteral("Time"));
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setFont(bold(m_time->font()));
    paintPanel(m_time, Panel, 0xFFFFFF);
    connect(m_time, &ClickableLabel::clicked, this, &TStartClock::TimeClick);

    // Shown only on the main window's screen, where the clock would otherwise hide the desk.
    m_close->setObjectName(QStringLiteral("StartClockClose"));
    m_close->setText(QStringLiteral("Close"));
    m_close->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setMinimumSize(96, 48);
    m_close->setStyleSheet(QStringLiteral("QToolButton { background: #30304A; color: white; "
                                          "border: 1px solid #8080A0; font-weight: bold; }"));
    // The button is in no layout, so it gets its size here; FormResize() reads its width to place
    // it in the corner.
    m_close->adjustSize();
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, &TStartClock::TimeClick);

    m_callUp->setObjectName(QStringLiteral("InvTime"));
    m_callUp->setAlignment(Qt::AlignCenter);
    m_callUp->setFont(bold(m_callUp->font()));
    paintPanel(m_callUp, Panel, 0xFFFF00);

    m_listPanel->setObjectName(QStringLiteral("ListPanel"));
    paintPanel(m_listPanel, Panel, 0xFFFF00);
    m_numbers->setItemDelegate(m_numberDelegate);
    m_numbers->setUniformItemSizes(true);
    m_classes->setItemDelegate(m_classDelegate);
    m_classes->setUniformItemSizes(true);
    resize(800, 600);
}

// Halves the range between a size taken as fitting and one known not to fit. With start 10 and 6
// the largest that fits: 10 fails, 5 fits, 7 fails, 6 fits, and 6 is returned. The font is a copy,
// so the caller's keeps its size.
int TStartClock::FitFontSize(QFont font, int start, const QString &text, QSize box) {
    // Fitting shrinks monotonically, so the largest size that fits is found by halving the
    // range instead of trying every point size from a start of several hundred.
    auto fitsAt = [&](int size) {
        font.setPointSize(size);
        return fits(font, text, box);
    };
    // Size 1 is never measured: it is the answer when nothing larger fits, even if it does not fit
    // either. A start below 1 counts as 1.
    int lo = 1, hi = std::max(start, 1);
    // Tested apart because the loop below never returns hi; from here on hi is a size that does
    // not fit.
    if (fitsAt(hi))
        return hi;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (fitsAt(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Takes the first other screen in list order and skips null entries. The result is null when there
// is no screen at all, and switchOn() then leaves the geometry alone.
QScreen *TStartClock::TargetScreen(QScreen *mainScreen, const QList<QScreen *> &screens) {
    for (QScreen *s : screens)
        if (s && s != mainScreen)
            return s;
    if (mainScreen)
        return mainScreen;
    return screens.isEmpty() ? nullptr : screens.first();
}

// An empty time or a start text under 8 characters gives 0. From 09:59:57 to 10:00:00 is 3000 ms,
// so 3; from 09:59:54 it is 6, beyond the limit, so 0; at 10:00:00 itself it is 0 and the time
// shows again.
int TStartClock::CountdownAt(const QString &time, const QString &next) {
    if (time.isEmpty() || next.size() < 8)
        return 0;
    const int left = TimeOfDayDistance(TextToTime(time), TextToTime(next)) / 1000;
    return left >= 1 && left <= CountdownSeconds ? left : 0;
}

// Gives what the label shows, which during a count-down is the seconds left and not the clock
// text.
QString TStartClock::timeText() const {
    return m_time->text();
}
QString TStartClock::callUpText() const {
    return m_callUp->text();
}
QStringList TStartClock::numbers() const {
    return m_numberModel->stringList();
}
QStringList TStartClock::classes() const {
    return m_classModel->stringList();
}
QFont TStartClock::timeFont() const {
    return m_time->font();
}
QFont TStartClock::callUpFont() const {
    return m_callUp->font();
}
QFont TStartClock::numberFont() const {
    return m_numbers->font();
}
QFont TStartClock::classFont() const {
    return m_classes->font();
}

void TStartClock::setTime(const QString &clockText) {
    m_clockText = clockText;
    showTime();
}

void TStartClock::setNextStart(const QString &clockText) {
    m_nextStart = clockText;
    showTime();
}

// Works from the two stored texts, so the setters may be called in either order. The clock text is
// kept apart from the label because the label may hold the count-down.
void TStartClock::showTime() {
    m_countdown = CountdownAt(m_clockText, m_nextStart);
    const QRgb ink = m_countdown > 0 ? CountdownInk : 0xFFFFFF;
    QPalette pal = m_time->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(ink));
    m_time->setPalette(pal);
    m_time->setText(m_countdown > 0 ? QString::number(m_countdown) : m_clockText);
}

// The numbers keep the caller's order, while a copy of the classes is sorted. A hidden window is
// not refitted here, since switchOn() does that when it shows it.
void TStartClock::setStart(const QString &callUp, const QStringList &numbers,
                           const QStringList &classes) {
    m_callUp->setText(callUp);
    m_numberModel->setStringList(numbers);
    QStringList sorted = classes;
    const CaselessText caseless;
    std::sort(sorted.begin(), sorted.end(),
              [&](const QString &a, const QString &b) { return caseless.less(a, b); });
    m_classModel->setStringList(sorted);
    if (isVisible())
        FormResize();
}

void TStartClock::switchOn(QWidget *mainWindow) {
    // Without a main window the primary screen stands in for its screen.
    QScreen *mainScreen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    QScreen *target = TargetScreen(mainScreen, QGuiApplication::screens());
    // A window still maximised from an earlier switch-on goes back to normal first, so that the
    // move to the target screen applies to its normal state.
    if (isMaximized())
        showNormal();
    if (target) {
        setScreen(target);
        setGeometry(target->availableGeometry());
    }
    m_close->setVisible(target == mainScreen);
    show();
    // Fits the content to the geometry just set; if maximising then changes the size,
    // resizeEvent() fits it again.
    FormResize();
    showMaximized();
    raise();
}

// Works down from the time to the call-up time to the lists, and may be run at any time, as it
// starts from the current size and texts. It moves child widgets only, so it causes no further
// resize of the window.
void TStartClock::FormResize() {
    const int w = width(), h = height();
    // The lower half takes the odd pixel: a height of 601 gives 300 above and 301 below.
    const int timeHeight = h / 2;
    m_time->setGeometry(0, 0, w, timeHeight);
    // Fitted to the clock text even while the count-down shows, so the time returns at its size.
    m_close->move(w - m_close->width() - 8, 8);
    // The time label covers the same corner and would hide the button and take its clicks if it
    // lay above.
    m_close->raise();
    QFont font = m_time->font();
    // The box height in pixels serves as the largest point size to try; 20 and 10 pixels are kept
    // free as a margin.
    font.setPointSize(FitFontSize(font, timeHeight,
                                  measured(m_clockText, QStringLiteral("00:00:00")),
                                  QSize(w - 20, timeHeight - 10)));
    m_time->setFont(font);

    const int callUpWidth = w / 2, callUpHeight = h - timeHeight;
    m_callUp->setGeometry(0, timeHeight, callUpWidth, callUpHeight);
    font = m_callUp->font();
    const int callUpSize =
        FitFontSize(font, callUpHeight, measured(m_callUp->text(), QStringLiteral("00:00")),
                    QSize(callUpWidth - 20, callUpHeight - 10));
    font.setPointSize(callUpSize);
    m_callUp->setFont(font);

    m_listPanel->setGeometry(callUpWidth, timeHeight, w - callUpWidth, callUpHeight);
    // The shown list's lines sit in the middle of the panel, level with the call-up time, rather
    // than at its top; the panel around them has the list's colour.
    const QSize panel = m_listPanel->size();
    // Three lines of 40 in a panel 300 high give a height of 120 and a top of 90. Lines taller
    // than the panel in total are capped to its height, with the top at 0.
    auto middle = [&](int lineCount, int lineHeight) {
        const int h = std::min(panel.height(), lineCount * lineHeight);
        return QRect(0, (panel.height() - h) / 2, panel.width(), h);
    };
    // Both lists start hidden, so neither stays up from an earlier layout when no count is within
    // its limit.
    m_numbers->hide();
    m_classes->hide();
    m_shown = ShownList::None;
    const int lines = int(m_numberModel->rowCount());
    const int classCount = int(m_classModel->rowCount());
    // The numbers go first whenever they fit the limit. With 9 numbers and 3 classes the classes
    // show; with 9 and 6 neither does.
    if (lines >= 1 && lines <= MaxNumberLines) {
        font = m_numbers->font();
        // Fitted to the template and not to the names, so the size depends on the number of lines
        // but not on who is listed; a longer line is cut with "…" when drawn. With 5 lines in a
        // height of 300, each may take (300 - 10) / 5 = 58 pixels.
        font.setPointSize(FitFontSize(font, callUpSize, NumberTemplate,
                                      QSize(callUpWidth - 50, (callUpHeight - 10) / lines)));
        m_numbers->setFont(font);
        // The line height must be set before the next two steps: the list's geometry is computed
        // from it, and the new item layout asks the delegate for it.
        m_numberDelegate->setLineHeight(QFontMetrics(font).height());
        m_numbers->setGeometry(middle(lines, m_numberDelegate->lineHeight()));
        m_numbers->doItemsLayout();
        m_numbers->show();
        m_shown = ShownList::Numbers;
    } else if (classCount >= 1 && classCount <= MaxClassLines) {
        font = m_classes->font();
        // The widest class, not the first: a longer one further down would be cut.
        font.setPointSize(callUpSize);
        const QFontMetrics wide(font);
        const QStringList classes = m_classModel->stringList();
        // The branch needs at least one class, so max_element() has an element to return.
        const QString widest = *std::max_element(
            classes.cbegin(), classes.cend(), [&](const QString &a, const QString &b) {
                return wide.horizontalAdvance(a) < wide.horizontalAdvance(b);
            });
        font.setPointSize(FitFontSize(font, callUpSize, widest,
                                      QSize(callUpWidth - 20, (callUpHeight - 10) / classCount)));
        m_classes->setFont(font);
        m_classDelegate->setLineHeight(QFontMetrics(font).height());
        m_classes->setGeometry(middle(classCount, m_classDelegate->lineHeight()));
        // Laid out anew because the view keeps the item sizes it worked out with the former line
        // height.
        m_classes->doItemsLayout();
        m_classes->show();
        m_shown = ShownList::Classes;
    }
}

// Escape hides the window on whichever screen it is; other keys go to the base class.
void TStartClock::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        TimeClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TStartClock::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormResize();
}
