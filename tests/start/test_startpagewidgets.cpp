// The start page's history entries and its log-error banner: numbers and times of any length
// show whole, and the banner never moves the number box or the keypad.
#include "app/terminalfixture.h"
#include "mainclock.h"
#include "startpage.h"
#include "startpagewidgets.h"
#include "testhome.h"
#include "textrecorder.h"
#include "topbar.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStringListModel>
#include <QTemporaryDir>

namespace {

// The texts drawn for one history entry of `width` pixels at `row`, and the entry's rect.
QList<TextRecorder::Drawn> paintEntry(const QString &text, int width, int row, QRect *entry) {
    QStringListModel model({text, text});
    QStyleOptionViewItem option;
    option.rect = QRect(100, 20 + row * StartHistoryDelegate::EntryHeight, width,
                        StartHistoryDelegate::EntryHeight);
    *entry = option.rect;
    TextRecorder device(QSize(width + 200, 3 * StartHistoryDelegate::EntryHeight + 40));
    QPainter painter(&device);
    StartHistoryDelegate delegate;
    delegate.paint(&painter, option, model.index(row, 0));
    painter.end();
    return device.drawn;
}

QByteArray oneCompetitorDatabase() {
    QByteArray competitor = "c000001\t101\tM21\tSurname\tName";
    for (int column = 4; column < 25; ++column)
        competitor += column == 16 ? QByteArray("\t10:00:00") : QByteArray("\t ");
    return QByteArray("\xEF\xBB\xBF") + "h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n" +
           "t000000\tSpring cup\r\n" + "u000001\tSprint\t01.05\tPark\t\r\n" + competitor + "\r\n";
}

} // namespace

class TestStartPageWidgets : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }

    // Every entry is drawn inside its own rect: nothing of a long number is cut at the left edge
    // and nothing of the time runs past the right one, with the full width and with the width a
    // scroll bar leaves. Both texts are there.
    void historyEntryShowsWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        const int full = StartPage::HistoryWidth, besideScrollBar = StartPage::HistoryWidth - 17;
        for (const int width : {full, besideScrollBar}) {
            for (const char *text : {"7\t09:59:30", "28570\t10:00:00", "110.1\t10:00:00",
                                     "12345678\t23:59:59", "65535.25\t00:00:00"})
                QTest::addRow("%s at %d", text, width) << QString::fromLatin1(text) << width;
        }
    }
    void historyEntryShowsWhole() {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QString number = text.section(QLatin1Char('\t'), 0, 0);
        const QString time = text.section(QLatin1Char('\t'), 1);
        for (const int row : {0, 1}) {
            QRect entry;
            const QList<TextRecorder::Drawn> drawn = paintEntry(text, width, row, &entry);
            QStringList texts;
            for (const TextRecorder::Drawn &d : drawn) {
                texts.append(d.text);
                // A pixel of leeway up and down: the design size fills the entry's height.
                QVERIFY2(QRectF(entry.adjusted(0, -1, 0, 1)).contains(d.rect),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4 wide in %5..%6")
                                        .arg(d.text)
                                        .arg(d.rect.left())
                                        .arg(d.rect.top())
                                        .arg(d.rect.width())
                                        .arg(entry.left())
                                        .arg(entry.right())));
            }
            QCOMPARE(texts.join(QString()), number + time);
            // The number stays left of the time.
            QVERIFY(drawn.first().rect.right() <= drawn.last().rect.left());
        }
        // The fonts shrink only as far as the texts need.
        QRect entry(0, 0, width, StartHistoryDelegate::EntryHeight);
        const auto layout = StartHistoryDelegate::LayOut(number, time, entry, QFont());
        QVERIFY(QFontMetrics(layout.numberFont).horizontalAdvance(number) <=
                layout.numberRect.width());
        QVERIFY(QFontMetrics(layout.timeFont).horizontalAdvance(time) <= layout.timeRect.width());
        QFont bigger = layout.numberFont;
        bigger.setPointSize(layout.numberFont.pointSize() + 1);
        if (layout.numberFont.pointSize() < StartHistoryDelegate::NumberPoints)
            QVERIFY(QFontMetrics(bigger).horizontalAdvance(number) > layout.numberRect.width());
    }

    // The banner of a start log that refuses its lines shows and goes while the number box, the
    // keypad and the grid stay where they were, at the usual and at the least screen.
    void bannerMovesNothing_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1024x600") << QSize(1024, 600);
    }
    void bannerMovesNothing() {
        QFETCH(QSize, screen);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        writeFile(db, oneCompetitorDatabase());
        TerminalFixture t(QStringList(), screen, db);
        t.start();
        t.clock->setTimeOfDay(QTime(9, 59, 30));
        t.window->mainClock().MainTimerTimer();
        QTest::mouseClick(t.window->pageButton(TRiridur::StartTS), Qt::LeftButton);
        StartPage *page = t.window->startPage();
        page->desk().checkCard();
        auto *banner = page->findChild<QLabel *>(QStringLiteral("StartLogError"));
        QVERIFY(banner);
        auto where = [&] {
            QList<QRect> rects;
            for (QWidget *w :
                 {static_cast<QWidget *>(page->numberBox()),
                  static_cast<QWidget *>(page->keyGrid()), static_cast<QWidget *>(page->grid())})
                rects.append(QRect(w->mapTo(page, QPoint(0, 0)), w->size()));
            return rects;
        };
        QCoreApplication::processEvents();
        const QList<QRect> before = where();

        // A folder in the log's place: no append can succeed.
        const QString logPath = dir.filePath(QStringLiteral("StartLog.txt"));
        QVERIFY(QDir().mkdir(logPath));
        QTest::keyClicks(page->numberBox(), QStringLiteral("101"));
        QTest::keyClick(page->numberBox(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(banner->isVisible());
        QCOMPARE(where(), before);
        // The whole text of the banner and of the outcome line above the number fits its room.
        for (const QLabel *label : {static_cast<const QLabel *>(banner),
                                    static_cast<const QLabel *>(page->outcomeLine())}) {
            QVERIFY(!label->text().isEmpty());
            const QRect room = label->contentsRect();
            const QRect needed = QFontMetrics(label->font())
                                     .boundingRect(QRect(0, 0, room.width(), 10000),
                                                   Qt::TextWordWrap, label->text());
            QVERIFY2(needed.height() <= room.height(), qPrintable(label->text()));
        }

        QVERIFY(QDir().rmdir(logPath));
        QVERIFY(page->desk().writePendingLog());
        QCoreApplication::processEvents();
        QVERIFY(!banner->isVisible());
        QCOMPARE(where(), before);
    }
};

QTEST_MAIN(TestStartPageWidgets)
#include "test_startpagewidgets.moc"
