#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

// The keys the main window handles before the focused control sees them. Enter runs the
// action of the control that has the focus, if it has one (opening the competitor editor from
// the list, formatting a card from its number box, setting a station up from its number box);
// elsewhere Enter goes on to the focused control. F2 and F3 run their action while its
// condition holds (the competitor page shown and its button enabled).
class KeyRouter : public QObject {
    Q_OBJECT
public:
    // Watches the key presses of every control inside `window`.
    explicit KeyRouter(QWidget &window);
    ~KeyRouter() override;

    void routeEnter(QWidget *control, std::function<void()> action);
    void routeFunctionKey(int key, std::function<bool()> condition, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FunctionKey {
        int key;
        std::function<bool()> condition;
        std::function<void()> action;
    };
    bool handle(int key, QWidget *focus);

    QWidget &m_window;
    QHash<QWidget *, std::function<void()>> m_enter;
    std::vector<FunctionKey> m_functionKeys;
};
