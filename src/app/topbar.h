#pragma once

#include <QLabel>
#include <QToolButton>

// A flat picture button of the top bar. It reports whether Ctrl was held when it was pressed,
// which switches some page buttons to a hidden page.
class TopBarButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int Width = 60;
    static constexpr int BarHeight = 64;

    TopBarButton(const QString &name, const QString &hint, const QIcon &icon,
                 QWidget *parent = nullptr);

    // Marks the button of the page shown.
    void setCurrent(bool on);
    bool isCurrent() const { return property("current").toBool(); }

Q_SIGNALS:
    void activated(bool ctrlHeld);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Qt::KeyboardModifiers m_modifiers;
};

// The clock panel at the right of the top bar: large digits of the time of day; a click reads
// the other terminals' new lines.
class ClockPanel : public QLabel {
    Q_OBJECT
public:
    static constexpr int Width = 150;
    explicit ClockPanel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
