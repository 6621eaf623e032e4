#pragma once

// The on-screen keyboard panel. Target: orvanta_keyboard_ui, defined in src/app/keyboard.cmake
// (include(keyboard.cmake) from src/app/CMakeLists.txt and link the target).

#include <QList>
#include <QWidget>

class QToolButton;
class QGridLayout;

// A touch keyboard across the bottom of the main window (`TouchKeyb`): a digits row, three
// letter rows, shift, space, backspace, enter and the arrows, with a Latin and a Cyrillic
// layout switched by a key. It types into whatever control has the focus and never takes the
// focus itself: every key is sent as a key press and release to QApplication::focusWidget().
class TouchKeyb : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 180;

    explicit TouchKeyb(QWidget *parent = nullptr);

    bool isCyrillic() const { return m_cyrillic; }
    void setCyrillic(bool on);
    // Shift applies to the next character key only.
    bool isShifted() const { return m_shifted; }
    void setShifted(bool on);

private:
    struct CharKey {
        QToolButton *button;
        QString latin, latinShifted, cyrillic, cyrillicShifted;
    };

    QToolButton *addKey(QGridLayout *grid, int row, int column, int span, const QString &text,
                        int rowSpan = 1);
    void typeCharacter(const CharKey &key);
    void sendKey(int key, const QString &text = QString());
    void updateCaptions();

    QList<CharKey> m_charKeys;
    QToolButton *m_shift = nullptr;
    QToolButton *m_language = nullptr;
    bool m_cyrillic = false;
    bool m_shifted = false;
};
