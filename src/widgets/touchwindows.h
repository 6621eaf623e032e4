#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

#include <QStyledItemDelegate>

class QAbstractButton;
class QWidget;
class TouchKeyb;

// What the terminal's windows need on a touch screen of any size, kept in one place:
// - on-screen keyboards that all show the layout last chosen on any of them;
// - windows that fit the screen: their controls scroll when the screen is lower or narrower
//   than they are, their row of buttons stays below the scrolling part, and each showing
//   places them whole on the screen with room for the title bar;
// - in a window that takes text, a keyboard button beside its buttons and a keyboard along its
//   bottom. A dialog blocks every other window, so each one carries its own keyboard.
class TouchWindows : public QObject {
    Q_OBJECT
public:
    // The title bar a window manager puts above a window.
    static constexpr int TitleBarHeight = 30;

    explicit TouchWindows(QObject *parent = nullptr);

    // Where windows may lie (a screen's available area); default: the primary screen's.
    void setScreenArea(std::function<QRect()> area);
    QRect screenArea() const;

    // The shown caption of a design caption (the interface's translation); default: itself.
    void setTranslation(std::function<QString(const QString &)> translate);
    QString text(const QString &design) const;

    bool isCyrillic() const { return m_cyrillic; }
    // Sets every keyboard's layout (the starting layout, or one read back from the settings).
    void setCyrillic(bool on);

    // A keyboard that follows the shared layout; the layout chosen on it goes to every other.
    TouchKeyb *makeKeyboard(QWidget *parent = nullptr);

    // Whether keyboards open with their windows: once the user opened one, the next window
    // that takes text opens with its keyboard too, until one is closed again.
    bool keyboardWanted() const { return m_wanted; }
    void setKeyboardWanted(bool on) { m_wanted = on; }

    enum class Keyboard { None, Own };
    // Rebuilds `window` (one with a layout): its controls go into a scrolling part (which
    // scrolls the focused box into sight), the last row of its vertical layout holding buttons
    // stays below it; with Keyboard::Own a
    // keyboard button (`KeyboardButton`) joins that row and a keyboard (`TouchKeyb`, hidden
    // until wanted) lies along the bottom. Every showing then fits the window to the screen.
    void adopt(QWidget *window, Keyboard keyboard = Keyboard::Own);
    // Only the fitting at every showing, for a window that scrolls or reflows by itself.
    void fitAtEveryShowing(QWidget *window);
    // Shrinks `window` to the screen area less the title bar where it is larger, and moves it
    // (keeping its centre where it can) so that it lies wholly inside.
    void fitToScreen(QWidget *window) const;
    // Where the inside of `window` may lie: the screen area less the window's frame, its title
    // bar taken as at least TitleBarHeight (a window manager tells its frame only once the
    // window is up).
    QRect roomFor(const QWidget *window) const;

    // The keyboard and its button that adopt() gave `window` (none: null).
    static TouchKeyb *keyboardOf(const QWidget *window);
    static QAbstractButton *keyboardButtonOf(const QWidget *window);

Q_SIGNALS:
    // The user chose a layout on one of the keyboards: worth remembering.
    void layoutChosen(bool cyrillic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addKeyboard(QWidget *window, QWidget *buttonRow, class QVBoxLayout *outer);
    void showKeyboard(QWidget *window, bool on);

    std::function<QRect()> m_area;
    std::function<QString(const QString &)> m_translate;
    QList<QPointer<TouchKeyb>> m_keyboards;
    bool m_cyrillic = false;
    bool m_wanted = false;
    bool m_fitting = false; // the fitting's own resizing is no news
};

// Rows of a list at least a fingertip (RowHeight) high, whatever the style says.
class FingertipRows : public QStyledItemDelegate {
public:
    static constexpr int RowHeight = 36;
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return {hint.width(), qMax(hint.height(), RowHeight)};
    }
};
