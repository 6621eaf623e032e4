/*
 * Catches key presses for one window before its controls see them. The filter sits on the
 * application object, and eventFilter passes to handle just the presses aimed at the focused
 * control of that window. A true result stops the event there; a false one sends the key on as
 * usual.
 */
#include "keyrouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyRouter::KeyRouter(QWidget &window)
    : QObject(&window)
    , m_window(window) {
    qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
    qApp->removeEventFilter(this);
}

void KeyRouter::routeEnter(QWidget *control, std::function<void()> action) {
    m_enter.insert(control, std::move(action));
    // The map holds bare pointers, so an entry must go with its control, or a later widget at the
    // same address would inherit the action.
    connect(control, &QObject::destroyed, this,
            [this](QObject *gone) { m_enter.remove(static_cast<QWidget *>(gone)); });
}

void KeyRouter::routeFunctionKey(int key, std::function<bool()> condition,
                                 std::function<void()> action) {
    m_functionKeys.push_back({key, std::move(condition), std::move(action)});
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A key press travels up the parents when it is ignored; route it once, at its target.
    QWidget *focus = QApplication::focusWidget();
    if (focus && widget != focus)
        return false;
    if (widget->window() != &m_window)
        return false;
    return handle(static_cast<QKeyEvent *>(event)->key(), widget);
}

bool KeyRouter::handle(int key, QWidget *focus) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const auto it = m_enter.constFind(focus);
        if (it == m_enter.constEnd())
            return false;
        // A copy, since the action may delete the control and with it this entry.
        const auto action = it.value();
        action();
        return true;
    }
    for (const FunctionKey &f : m_functionKeys) {
        if (f.key == key && (!f.condition || f.condition())) {
            const auto action = f.action;
            action();
            return true;
        }
    }
    return false;
}
