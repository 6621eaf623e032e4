/*
 * Turns each use of a top bar button into an activated signal that tells plain from Ctrl, and
 * keeps the clock's digits as large as its width allows. A press stores its modifiers and may
 * start a timer; if the timer reports first, a shared flag silences the click that follows. The
 * first line of the tooltip is the one source of the hint, from which the caption and the
 * accessible name are taken.
 */
#include "topbar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>

namespace {
constexpr int IconOnly = 44;
constexpr int IconOverCaption = 30;
constexpr int CaptionPixels = 12;
constexpr int CaptionPadding = 12;
} // namespace

TopBarButton::TopBarButton(const QString &name, const QString &hint, const QIcon &icon,
                           QWidget *parent)
    : QToolButton(parent) {
    setObjectName(name);
    setToolTip(hint);
    setAccessibleName(hint);
    setIcon(icon);
    setIconSize(QSize(IconOnly, IconOnly));
    setAutoRaise(true);
    setFixedHeight(BarHeight);
    setMinimumWidth(LeastWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(LongPressMs);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        // A pointer dragged off the button leaves it no longer down, so the timeout reports
        // nothing.
        if (!isDown())
            return;
        m_longPressDone = true;
        Q_EMIT activated(true);
    });
    connect(this, &QToolButton::clicked, this, [this] {
        if (std::exchange(m_longPressDone, false))
            return;
        // Ctrl counts if it was held at the press or is held now. The stored half is cleared next,
        // so a later click made from code doesn't inherit it.
        const Qt::KeyboardModifiers held = m_modifiers | QGuiApplication::queryKeyboardModifiers();
        m_modifiers = {};
        Q_EMIT activated(held.testFlag(Qt::ControlModifier));
    });
}

QSize TopBarButton::sizeHint() const {
    return {m_captionShown ? captionWidth() : Width, BarHeight};
}

int TopBarButton::captionWidth() const {
    QFont caption = font();
    caption.setPixelSize(CaptionPixels);
    // Measured in the caption's font, so it holds before the caption is shown: a text 70 pixels
    // wide needs 82, one of 40 gets 60.
    return qMax(int(Width), QFontMetrics(caption).horizontalAdvance(hint()) + CaptionPadding);
}

void TopBarButton::setCaptionShown(bool on) {
    if (on == m_captionShown)
        return;
    m_captionShown = on;
    if (on) {
        QFont caption = font();
        caption.setPixelSize(CaptionPixels);
        setFont(caption);
    }
    setText(on ? hint() : QString());
    setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    setIconSize(on ? QSize(IconOverCaption, IconOverCaption) : QSize(IconOnly, IconOnly));
    updateGeometry();
}

void TopBarButton::setNote(const QString &note) {
    const QString hintText = hint();
    // Built from the first line alone, so a new note replaces the old one and an empty note
    // removes it.
    setToolTip(note.isEmpty() ? hintText : hintText + QLatin1Char('\n') + note);
}

void TopBarButton::setCurrent(bool on) {
    if (property("current").toBool() == on)
        return;
    setProperty("current", on);
    // Style sheet rules that select on the property take effect only once the widget is polished
    // again.
    style()->unpolish(this);
    style()->polish(this);
}

bool TopBarButton::event(QEvent *event) {
    if (event->type() == QEvent::ToolTipChange) {
        setAccessibleName(hint());
        if (m_captionShown)
            setText(hint());
        updateGeometry();
    }
    return QToolButton::event(event);
}

void TopBarButton::mousePressEvent(QMouseEvent *event) {
    m_modifiers = event->modifiers();
    m_longPressDone = false;
    QToolButton::mousePressEvent(event);
    // The base class sets the down state, so this test has to follow its handler.
    if (m_longPressAsCtrl && isDown())
        m_longPress->start();
}

void TopBarButton::mouseReleaseEvent(QMouseEvent *event) {
    m_longPress->stop();
    QToolButton::mouseReleaseEvent(event);
    // A release off the button after a long press clicks nothing; the next press starts anew.
    m_longPressDone = m_longPressDone && isDown();
}

void TopBarButton::keyPressEvent(QKeyEvent *event) {
    m_modifiers = event->modifiers();
    QToolButton::keyPressEvent(event);
}

ClockPanel::ClockPanel(QWidget *parent)
    : ClickableLabel(parent) {
    setObjectName(QStringLiteral("ClockPanel"));
    setFixedHeight(TopBarButton::BarHeight);
    setMinimumWidth(LeastWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    QFont digits = font();
    digits.setBold(true);
    digits.setStyleHint(QFont::Monospace);
    setFont(digits);
    setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    // The first fit reads width(), so the size is set before it.
    resize(Width, TopBarButton::BarHeight);
    fitDigits();
}

void ClockPanel::fitDigits() {
    QFont digits = font();
    // Sizes run from 40 down to 13, and 13 stays when none fits. At width 150 the time may take
    // 138 pixels.
    int px = 40;
    for (; px > 12; --px) {
        digits.setPixelSize(px);
        if (QFontMetrics(digits).horizontalAdvance(QStringLiteral("00:00:00")) <= width() - 12)
            break;
    }
    if (digits.pixelSize() != font().pixelSize())
        setFont(digits);
}

void ClockPanel::resizeEvent(QResizeEvent *event) {
    ClickableLabel::resizeEvent(event);
    fitDigits();
}
