#include "touchwindows.h"

#include "paintedicon.h"
#include "touchkeyboard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

namespace {
const char *const AdoptedProperty = "touchWindowsAdopted";
const char *const KeyboardProperty = "touchWindowsKeyboard";
const QString KeyboardName = QStringLiteral("TouchKeyb");
const QString KeyboardButtonName = QStringLiteral("KeyboardButton");

// A scroll area that asks for its whole content when there is room for it (a plain one asks
// for at most 36 by 24 lines) and can shrink to a strip of it when there is not.
class FittingScroll : public QScrollArea {
public:
    explicit FittingScroll(QWidget *parent)
        : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setObjectName(QStringLiteral("WindowControls"));
        // The window's own background shows through, as before its controls moved in here.
        viewport()->setAutoFillBackground(false);
    }
    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint())
                        : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override { return {160, 120}; }
};

// The row of buttons below the scrolling part: never narrower than its buttons want, so that
// their captions stay whole (the window scrolls, or fits the screen, instead).
class ButtonRow : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

bool holdsButton(const QLayout *layout) {
    for (int i = 0; i < layout->count(); ++i)
        if (qobject_cast<QAbstractButton *>(layout->itemAt(i)->widget()))
            return true;
    return false;
}

// The last item of a vertical layout when it is a row of buttons, taken out of it.
QBoxLayout *takeButtonRow(QLayout *layout) {
    auto *column = qobject_cast<QVBoxLayout *>(layout);
    if (!column || column->count() == 0)
        return nullptr;
    auto *row = qobject_cast<QBoxLayout *>(column->itemAt(column->count() - 1)->layout());
    if (!row || row->direction() != QBoxLayout::LeftToRight || !holdsButton(row))
        return nullptr;
    column->takeAt(column->count() - 1);
    row->setParent(nullptr);
    return row;
}

QRect roomIn(const QWidget *window, const QRect &area) {
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return area;
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    return area.adjusted(frame.left(), qMax(frame.top(), TouchWindows::TitleBarHeight),
                         -frame.right(), -frame.bottom());
}
} // namespace

TouchWindows::TouchWindows(QObject *parent)
    : QObject(parent) {
    // The box the user taps into (or Tab reaches) scrolls into sight above the keyboard.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [](QWidget *, QWidget *now) {
            for (QWidget *p = now ? now->parentWidget() : nullptr; p; p = p->parentWidget()) {
                auto *scroll = qobject_cast<QScrollArea *>(p);
                if (scroll && scroll->objectName() == QLatin1String("WindowControls")) {
                    scroll->ensureWidgetVisible(now);
                    return;
                }
            }
        });
}

void TouchWindows::setScreenArea(std::function<QRect()> area) {
    m_area = std::move(area);
}

QRect TouchWindows::screenArea() const {
    if (m_area)
        return m_area();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 600);
}

void TouchWindows::setTranslation(std::function<QString(const QString &)> translate) {
    m_translate = std::move(translate);
}

QString TouchWindows::text(const QString &design) const {
    const QString shown = m_translate ? m_translate(design) : QString();
    return shown.isEmpty() ? design : shown;
}

void TouchWindows::setCyrillic(bool on) {
    m_cyrillic = on;
    for (const QPointer<TouchKeyb> &keyboard : std::as_const(m_keyboards))
        if (keyboard)
            keyboard->setCyrillic(on);
}

TouchKeyb *TouchWindows::makeKeyboard(QWidget *parent) {
    auto *keyboard = new TouchKeyb(parent);
    keyboard->setCyrillic(m_cyrillic);
    connect(keyboard, &TouchKeyb::layoutChosen, this, [this](bool cyrillic) {
        setCyrillic(cyrillic);
        Q_EMIT layoutChosen(cyrillic);
    });
    m_keyboards.removeAll(nullptr);
    m_keyboards.append(keyboard);
    return keyboard;
}

void TouchWindows::adopt(QWidget *window, Keyboard keyboard) {
    QLayout *old = window->layout();
    if (!old || window->property(AdoptedProperty).toBool())
        return;
    window->setProperty(AdoptedProperty, true);
    const QMargins margins = old->contentsMargins();
    QBoxLayout *buttons = takeButtonRow(old);

    // The window's layout moves with its controls onto the scrolled widget.
    auto *controls = new QWidget;
    controls->setLayout(old);
    auto *scroll = new FittingScroll(window);
    scroll->setWidget(controls);
    controls->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll, 1);
    QWidget *row = nullptr;
    if (buttons) {
        row = new ButtonRow(window);
        row->setObjectName(QStringLiteral("ButtonRow"));
        buttons->setContentsMargins(margins.left(), margins.bottom(), margins.right(),
                                    margins.bottom());
        row->setLayout(buttons);
        outer->addWidget(row);
    }
    if (keyboard == Keyboard::Own)
        addKeyboard(window, row, outer);
    fitAtEveryShowing(window);
}

void TouchWindows::addKeyboard(QWidget *window, QWidget *buttonRow, QVBoxLayout *outer) {
    auto *button = new QToolButton(window);
    button->setObjectName(KeyboardButtonName);
    button->setToolTip(text(QStringLiteral("Show / hide keyboard")));
    button->setIcon(paintedIcon(drawKeyboardPicture));
    button->setIconSize(QSize(36, 36));
    button->setMinimumSize(48, 44);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (auto *row = buttonRow ? qobject_cast<QBoxLayout *>(buttonRow->layout()) : nullptr) {
        row->insertWidget(0, button);
    } else {
        auto *own = new QHBoxLayout;
        own->setContentsMargins(8, 4, 8, 4);
        own->addWidget(button);
        own->addStretch(1);
        outer->addLayout(own);
    }
    TouchKeyb *keys = makeKeyboard(window);
    keys->setObjectName(KeyboardName);
    window->setProperty(KeyboardProperty, true);
    keys->hide();
    outer->addWidget(keys);
    connect(button, &QToolButton::clicked, this, [this, window](bool on) {
        m_wanted = on;
        showKeyboard(window, on);
    });
}

void TouchWindows::showKeyboard(QWidget *window, bool on) {
    TouchKeyb *keys = keyboardOf(window);
    if (!keys)
        return;
    if (QAbstractButton *button = keyboardButtonOf(window)) {
        const QSignalBlocker quiet(button);
        button->setChecked(on);
    }
    if (keys->isVisibleTo(window) == on)
        return;
    keys->setVisible(on);
    // The window grows by the keyboard where the screen has room; else its controls scroll.
    const int change = on ? TouchKeyb::PanelHeight : -TouchKeyb::PanelHeight;
    window->resize(window->width(), window->height() + change);
    fitToScreen(window);
}

void TouchWindows::fitAtEveryShowing(QWidget *window) {
    window->installEventFilter(this);
}

bool TouchWindows::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (m_fitting || !watched->isWidgetType() ||
        (type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move))
        return QObject::eventFilter(watched, event);
    auto *window = static_cast<QWidget *>(watched);
    // Fitted at each showing, and again when it grows or moves while shown (a panel opened in
    // it, a move of its own).
    if (window->isWindow() && (type == QEvent::Show || window->isVisible())) {
        m_fitting = true;
        if (type == QEvent::Show && window->property(KeyboardProperty).toBool())
            showKeyboard(window, m_wanted);
        fitToScreen(window);
        m_fitting = false;
    }
    return QObject::eventFilter(watched, event);
}

void TouchWindows::fitToScreen(QWidget *window) const {
    const QRect room = roomFor(window);
    window->setMinimumSize(window->minimumSize().boundedTo(room.size()));
    QRect placed(QPoint(), window->size().boundedTo(room.size()));
    placed.moveCenter(window->geometry().center());
    placed.moveLeft(qBound(room.left(), placed.left(), room.right() + 1 - placed.width()));
    placed.moveTop(qBound(room.top(), placed.top(), room.bottom() + 1 - placed.height()));
    // Only a change: a window manager that placed the window inside is left alone.
    if (placed != window->geometry())
        window->setGeometry(placed);
}

QRect TouchWindows::roomFor(const QWidget *window) const {
    return roomIn(window, screenArea());
}

TouchKeyb *TouchWindows::keyboardOf(const QWidget *window) {
    if (!window->property(KeyboardProperty).toBool())
        return nullptr;
    return window->findChild<TouchKeyb *>(KeyboardName, Qt::FindDirectChildrenOnly);
}

QAbstractButton *TouchWindows::keyboardButtonOf(const QWidget *window) {
    if (!window->property(KeyboardProperty).toBool())
        return nullptr;
    return window->findChild<QAbstractButton *>(KeyboardButtonName);
}
