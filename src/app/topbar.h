#pragma once

#include "clickablelabel.h"

#include <QLabel>
#include <QToolButton>

// A flat picture button of the top bar. It reports whether Ctrl was held when it was pressed,
// which switches some page buttons to a hidden page; on a touch screen, where there is no Ctrl,
// holding the button down for LongPressMs does the same (where the long press is turned on).
class TopBarButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int Width = 60;
    // What a button keeps on a narrow window, where the bar has no room for its full width.
    static constexpr int LeastWidth = 48;
    static constexpr int BarHeight = 64;
    static constexpr int LongPressMs = 800;

    TopBarButton(const QString &name, const QString &hint, const QIcon &icon,
                 QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The hint as a caption under the icon, for the bar to show where it has room (a touch
    // screen shows no tooltips). The width the button needs then: captionWidth().
    void setCaptionShown(bool on);
    bool captionShown() const { return m_captionShown; }
    int captionWidth() const;

    // A second line of the hint, such as why the button is off; the caption keeps the hint.
    void setNote(const QString &note);
    QString hint() const { return toolTip().section(QLatin1Char('\n'), 0, 0); }
    // A press held for LongPressMs reports activated(true) at once, and its release nothing.
    void setLongPressAsCtrl(bool on) { m_longPressAsCtrl = on; }

    // Marks the button of the page shown.
    void setCurrent(bool on);
    bool isCurrent() const { return property("current").toBool(); }

Q_SIGNALS:
    void activated(bool ctrlHeld);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A translated hint is the caption too.
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Qt::KeyboardModifiers m_modifiers;
    class QTimer *m_longPress = nullptr;
    bool m_longPressAsCtrl = false;
    bool m_longPressDone = false;
    bool m_captionShown = false;
};

// The clock panel at the right of the top bar: large digits of the time of day; a click reads
// the other terminals' new lines.
class ClockPanel : public ClickableLabel {
    Q_OBJECT
public:
    static constexpr int Width = 150;
    // On a narrow window: still room for the whole time in large digits.
    static constexpr int LeastWidth = 112;
    explicit ClockPanel(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {Width, TopBarButton::BarHeight}; }
    QSize minimumSizeHint() const override { return {LeastWidth, TopBarButton::BarHeight}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The largest digits in which "00:00:00" fits the panel's width.
    void fitDigits();
};
