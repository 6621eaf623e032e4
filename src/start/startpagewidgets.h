#pragma once

// Target: orvanta_start_ui (src/start/ui.cmake).

#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <utility>

// The start page's keypad (`StartKeyGrid`): 3 columns by 5 rows of keys drawn on a dark face,
// the card key green while it reads "OK". A press on a key reports its row and column.
class Captions;

class StartKeyGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb Frame = 0xC0C0C0;
    static constexpr QRgb Face = 0x202020;
    static constexpr QRgb CardFace = 0x008000;

    explicit StartKeyGrid(QWidget *parent = nullptr);

    void setCardCaption(const QString &caption);
    // The keys' captions in the interface's language where it has them ("Cls", "Bs").
    void setCaptions(const Captions *captions);
    QString cardCaption() const { return m_cardCaption; }
    // The key under a point, or false.
    bool keyAt(QPoint p, int *row, int *column) const;
    QRect keyRect(int row, int column) const;
    int cellWidth() const;
    int cellHeight() const;
    // Points: a third of the cell height.
    int fontPointSize() const;

Q_SIGNALS:
    void keyPressed(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_cardCaption = QStringLiteral("Ok");
    const Captions *m_captions = nullptr;
};

// The grid of the numbers due at the shown start time (`CurrentStartGrid`): one painted widget,
// columns x rows cells. A number not started yet has a dark green face (yellow while it is the
// number being typed), a started one a silver face, grey text and a red stroke. A press on a
// cell reports its column and row.
class CurrentStartGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb Lines = 0xC0C0C0;
    static constexpr QRgb DueFace = 0x105010;
    static constexpr QRgb TypedFace = 0xFFFF00;
    static constexpr QRgb StartedText = 0x808080;
    static constexpr QRgb Stroke = 0xFF0000;
    static constexpr QRgb NotStartedFace = 0x3A3A3A;
    static constexpr QRgb NotStartedText = 0xA0A0A0;
    static constexpr QRgb NotStartedMark = 0xFF8C00;

    explicit CurrentStartGrid(QWidget *parent = nullptr);

    // The cells row by row; `started` says whether a number shows as started.
    void setCells(int columns, int rows, const QStringList &cells);
    void setStarted(std::function<bool(const QString &)> started);
    // Whether a number belongs to a competitor marked not started for the day: a dark grey face,
    // grey text and an orange bar across, neither due nor started.
    void setNotStarted(std::function<bool(const QString &)> notStarted) {
        m_notStarted = std::move(notStarted);
        update();
    }
    void setTypedNumber(const QString &number);
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    QString cellText(int column, int row) const;
    int cellWidth() const;
    int cellHeight() const;
    QRect cellRect(int column, int row) const;
    bool cellAt(QPoint p, int *column, int *row) const;

    // The largest point size, from `start` down one point at a time, at which `text` in `font`
    // fits `width` pixels (at least 1).
    static int FittingPointSize(const QString &text, QFont font, int start, int width);

Q_SIGNALS:
    void cellTouched(int column, int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_columns = 2;
    int m_rows = 2;
    QStringList m_cells = QStringList(4);
    QString m_typed;
    std::function<bool(const QString &)> m_started;
    std::function<bool(const QString &)> m_notStarted;
};

// Draws the start history's entries ("number<TAB>time"): alternating light grey and white rows
// 36 pixels high, the number large and right-aligned, the time small beside it. Each text's font
// shrinks one point at a time, as the grid's does, until the text fits its room, so that a number
// of any length and the time beside a scroll bar show whole.
class StartHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int EntryHeight = 36;
    static constexpr QRgb EvenBackground = 0xEFEFEF;
    static constexpr int NumberPoints = 23, NumberRight = 80;
    static constexpr int TimePoints = 10, TimeLeft = 93, TimeTop = 10;
    // Room kept free at the entry's left and right edges.
    static constexpr int Margin = 3;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where an entry's number and time go within `entry`, and their fitted fonts.
    struct EntryLayout {
        QRect numberRect;
        QFont numberFont;
        QRect timeRect;
        QFont timeFont;
    };
    static EntryLayout LayOut(const QString &number, const QString &time, const QRect &entry,
                              const QFont &font);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A word-wrapped label of a fixed room whose text is drawn smaller, a point at a time, until it
// fits, so that a long message shows whole and moves nothing around it.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittingLabel(QWidget *parent = nullptr);
    // The largest font a text is drawn in.
    void setDesignFont(const QFont &font);
    void showText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText();
    QFont m_designFont;
};

// The red banner of a start log that cannot take the starts (`StartLogError`). It keeps its
// place while hidden and has a fixed height, so that nothing below it moves when it shows or
// goes; a text too long for its two lines is drawn smaller until it fits.
class LogErrorBanner : public FittingLabel {
    Q_OBJECT
public:
    static constexpr int Lines = 2;
    static constexpr int Padding = 4;

    explicit LogErrorBanner(QWidget *parent = nullptr);
    // Shows `error`, or hides the banner (keeping its room) when it is empty.
    void showError(const QString &error);
};
