#pragma once

// The rules every page's controls keep at every size the main window can take: whole,
// finger-sized, clear of each other, their texts fitting.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSize>
#include <QTest>
#include <QWidget>

// The least height a widget asks of its layout, taken as layouts take it: its minimum height
// when one is set, otherwise its hint.
inline int leastHeight(const QWidget *w) {
    if (w->minimumHeight() > 0)
        return w->minimumHeight();
    const bool shrinks = w->sizePolicy().verticalPolicy() & QSizePolicy::ShrinkFlag;
    return shrinks ? w->minimumSizeHint().height() : w->sizeHint().height();
}

// A button that breaks its caption at spaces: every line fits across it, and the lines fit
// its height.
inline bool wrappedCaptionFits(const QWidget *w) {
    auto *b = qobject_cast<const QAbstractButton *>(w);
    if (!b || !b->property("wrapsText").toBool())
        return false;
    const QRect room = b->rect().adjusted(4, 0, -4, 0);
    const QRect text = b->fontMetrics().boundingRect(
        QRect(room.topLeft(), QSize(room.width(), 10000)), Qt::TextWordWrap, b->text());
    int widestWord = 0;
    for (const QString &word : b->text().split(u' '))
        widestWord = qMax(widestWord, b->fontMetrics().horizontalAdvance(word));
    return widestWord <= room.width() && text.height() <= room.height();
}

inline constexpr int Finger = 40;

inline QString nameOf(const QWidget *w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    const auto *label = qobject_cast<const QLabel *>(w);
    return QString::fromLatin1(w->metaObject()->className()) + u' ' +
           (label ? label->text() : QString());
}

// The controls in `area` as the user sees them (not the parts of a list, a table, a text box or
// a combo box): each inside its column (scrolled content at most as wide as what shows of it),
// at least as high as it asks, finger-sized, its text fitting, clear of every other.
inline void verifyControlsWhole(QWidget *area, const QWidget *page,
                                const QHash<QString, QString> &widest) {
    QList<QWidget *> controls;
    for (QWidget *w : area->findChildren<QWidget *>()) {
        bool part = false;
        for (QWidget *p = w->parentWidget(); p && p != area; p = p->parentWidget())
            part = part || qobject_cast<QAbstractItemView *>(p) ||
                   qobject_cast<QPlainTextEdit *>(p) || qobject_cast<QComboBox *>(p);
        auto *label = qobject_cast<QLabel *>(w);
        const bool isControl =
            qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w) ||
            qobject_cast<QPlainTextEdit *>(w) || (label && !label->text().isEmpty());
        if (isControl && !part && w->isVisibleTo(page))
            controls.append(w);
    }
    QVERIFY2(controls.size() >= 4, qPrintable(area->objectName()));
    for (QWidget *w : std::as_const(controls)) {
        const QString what = area->objectName() + u'/' + nameOf(w);
        QWidget *column = area;
        for (QWidget *p = w->parentWidget(); p != area; p = p->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
                column = scroll->widget();
                QVERIFY2(column->width() <= scroll->viewport()->width(), qPrintable(what));
                break;
            }
        }
        const QRect r(w->mapTo(column, QPoint(0, 0)), w->size());
        const QRect inside = column == area ? area->contentsRect() : column->rect();
        QVERIFY2(inside.contains(r), qPrintable(what));
        const bool scrolls = qobject_cast<QAbstractScrollArea *>(w);
        if (!scrolls)
            QVERIFY2(w->height() >= leastHeight(w), qPrintable(what));
        if (!qobject_cast<QLabel *>(w))
            QVERIFY2(w->width() >= Finger && w->height() >= Finger, qPrintable(what));
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w))
            QVERIFY2(w->width() >= w->sizeHint().width() || wrappedCaptionFits(w),
                     qPrintable(what));
        if (qobject_cast<QLabel *>(w))
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(what));
        if (widest.contains(w->objectName())) {
            const int text = w->fontMetrics().horizontalAdvance(widest[w->objectName()]);
            QVERIFY2(w->width() >= text + 10, qPrintable(what));
        }
        for (QWidget *other : std::as_const(controls)) {
            if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other))
                continue;
            const QRect o(other->mapTo(column, QPoint(0, 0)), other->size());
            QVERIFY2(!o.intersects(r), qPrintable(what + " over " + nameOf(other)));
        }
    }
}

// A maximised window on 1366x768 and 1080x1920 screens, and the least windows, each with and
// without the keyboard.
inline void addWindowRows(bool withReader) {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("keyboard");
    if (withReader)
        QTest::addColumn<bool>("reader");
    const struct {
        const char *name;
        QSize screen, window;
    } shapes[] = {{"laptop", QSize(1366, 768), QSize(1366, 720)},
                  {"least", QSize(1366, 768), QSize(1000, 600)},
                  {"portrait", QSize(1080, 1920), QSize(1080, 1872)},
                  {"portrait least", QSize(1080, 1920), QSize(600, 1000)}};
    for (const auto &shape : shapes) {
        for (bool keyboard : {false, true}) {
            for (bool reader : {false, true}) {
                if (reader && !withReader)
                    continue;
                const QString name = QString::fromLatin1(shape.name) +
                                     QLatin1String(keyboard ? ", keyboard" : "") +
                                     QLatin1String(reader ? ", reader" : "");
                auto &row = QTest::newRow(qPrintable(name))
                            << shape.screen << shape.window << keyboard;
                if (withReader)
                    row << reader;
            }
        }
    }
}
