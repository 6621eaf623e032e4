#pragma once

// Target: orvanta_start_ui (src/start/ui.cmake).

#include <QFont>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>

class ClickableLabel;
class QLabel;
class QListView;
class QToolButton;
class QScreen;
class QStringListModel;

// Draws each line of a big clock list in lines of a set height (the font's): the numbers from
// the left, the classes centred.
class ClockLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ClockLineDelegate(Qt::Alignment alignment, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_alignment(alignment) {}
    void setLineHeight(int height) { m_lineHeight = height; }
    int lineHeight() const { return m_lineHeight; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The text as drawn in `width` pixels: whole when it fits, else cut and ended with "…".
    static QString ShownText(const QString &text, const QFont &font, int width);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Qt::Alignment m_alignment;
    int m_lineHeight = 20;
};

// The big start clock for the competitors waiting at the start, meant for a second screen: the
// time of day (`Time`, upper half), the call-up time (`InvTime`, lower left) and, lower right,
// either the numbers and names still to start at that time (`LB`, up to 8 lines) or, when those
// are more, their classes (`LBC`, up to 5, the font fitted to the widest), or neither. FormResize()
// fits every font to the window with font metrics; a click on the time hides the window. In the
// last five seconds before each start time the time gives way to the seconds left. On the main
// window's own screen (a single screen) Escape and a close button hide it too.
class TStartClock : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb Panel = 0x000020;
    static constexpr int MaxNumberLines = 8;
    static constexpr int MaxClassLines = 5;
    // The text the number list's font is fitted with: a number and a long name.
    static inline const QString NumberTemplate = QStringLiteral("0000  OOOOOOOOOOOOOOOOOOO");
    // The seconds before a start time that are counted down, and their colour.
    static constexpr int CountdownSeconds = 5;
    static constexpr QRgb CountdownInk = 0xFFFF00;

    enum class ShownList { None, Numbers, Classes };

    explicit TStartClock(QWidget *parent = nullptr);

    // The largest point size from `start` down to 1 at which `text` in `font` fits within
    // `box` (font metrics: the line height and the text's advance).
    static int FitFontSize(QFont font, int start, const QString &text, QSize box);

    // Where the window goes when switched on: a screen other than the main window's when there
    // is one, otherwise the main window's (or, without either, the first screen).
    static QScreen *TargetScreen(QScreen *mainScreen, const QList<QScreen *> &screens);
    // The seconds left from clock text `time` to start time `next` when they are 1 to
    // CountdownSeconds (across midnight too), else 0.
    static int CountdownAt(const QString &time, const QString &next);

    QString timeText() const;
    QString callUpText() const;
    QStringList numbers() const;
    QStringList classes() const;
    ShownList shownList() const { return m_shown; }
    QFont timeFont() const;
    QFont callUpFont() const;
    QFont numberFont() const;
    QFont classFont() const;
    int classLineHeight() const { return m_classDelegate->lineHeight(); }
    ClickableLabel *timeLabel() const { return m_time; }
    QToolButton *closeButton() const { return m_close; }
    // The seconds counted down now (0: the time shows).
    int countdown() const { return m_countdown; }

public Q_SLOTS:
    // The clock text, every second; the fonts stay as fitted.
    void setTime(const QString &clockText);
    // The next start time, which the last seconds before it are counted down to.
    void setNextStart(const QString &clockText);
    // The start desk's big clock content (StartDesk::callUp(), bigClockNumbers(),
    // bigClockClasses()); refits the layout while the window is shown.
    void setStart(const QString &callUp, const QStringList &numbers, const QStringList &classes);
    // Switching on: shown on TargetScreen() of `mainWindow`'s screen, maximised there, fitted.
    void switchOn(QWidget *mainWindow);
    void switchOff() { hide(); }
    // Fits the layout and fonts to the window's size.
    void FormResize();
    void TimeClick() { hide(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTime();

    ClickableLabel *m_time;
    QToolButton *m_close;
    QString m_clockText;
    QString m_nextStart;
    int m_countdown = 0;
    QLabel *m_callUp;
    QWidget *m_listPanel;
    QStringListModel *m_numberModel;
    QListView *m_numbers;
    QStringListModel *m_classModel;
    QListView *m_classes;
    ClockLineDelegate *m_numberDelegate;
    ClockLineDelegate *m_classDelegate;
    ShownList m_shown = ShownList::None;
};
