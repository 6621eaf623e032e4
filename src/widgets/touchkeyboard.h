#pragma once

// The on-screen keyboard panel (orvanta_widgets_ui: every window that takes text may carry one).

#include <QList>
#include <QWidget>

class QGridLayout;
class QPainter;
class QToolButton;

// The keyboard's picture on the 48 x 48 square of the painted icons (paintedicon.h).
void drawKeyboardPicture(QPainter &p);

// A touch keyboard across the bottom of a window (`TouchKeyb`): a digits row, three letter
// rows, shift, space, backspace, enter and the arrows, with a Latin and a Cyrillic layout
// switched by a key. It types into whatever control has the focus and never takes the focus
// itself: every key is sent as a key press and release to QApplication::focusWidget().
class TouchKeyb : public QWidget {
    Q_OBJECT
public:
    // Five rows of keys at least KeyHeight high (a fingertip, 9 mm) with their gaps.
    static constexpr int KeyHeight = 36;
    static constexpr int PanelHeight = 5 * KeyHeight + 4 * 3 + 2 * 4;

    explicit TouchKeyb(QWidget *parent = nullptr);

    bool isCyrillic() const { return m_cyrillic; }
    void setCyrillic(bool on);
    // Shift applies to the next character key only.
    bool isShifted() const { return m_shifted; }
    void setShifted(bool on);

Q_SIGNALS:
    // The user switched the layout with the layout key (not sent by setCyrillic).
    void layoutChosen(bool cyrillic);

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
