// The big start clock's count-down, its names cut with "…", its closing on a single screen, and
// the voice call-up that follows its call-up time.
#include "callupvoice.h"
#include "clickablelabel.h"
#include "startclock.h"
#include "textrecorder.h"
#include "voice.h"

#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestStartClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countdownAt_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("seconds");
        QTest::newRow("six before") << "09:59:54"
                                    << "10:00:00" << 0;
        QTest::newRow("five before") << "09:59:55"
                                     << "10:00:00" << 5;
        QTest::newRow("one before") << "09:59:59"
                                    << "10:00:00" << 1;
        QTest::newRow("the start") << "10:00:00"
                                   << "10:00:00" << 0;
        QTest::newRow("after") << "10:00:01"
                               << "10:00:00" << 0;
        QTest::newRow("across midnight") << "23:59:57"
                                         << "00:00:00" << 3;
        QTest::newRow("no start yet") << "09:59:57"
                                      << "No data" << 0;
        QTest::newRow("no time yet") << ""
                                     << "10:00:00" << 0;
    }
    void countdownAt() {
        QFETCH(QString, time);
        QFETCH(QString, next);
        QFETCH(int, seconds);
        QCOMPARE(TStartClock::CountdownAt(time, next), seconds);
    }

    // The last five seconds show in the time's place, in their own colour, at the size fitted
    // to the clock text; the time comes back at the start.
    void countsDownTheLastSeconds() {
        TStartClock clock;
        clock.resize(1280, 720);
        clock.setNextStart(QStringLiteral("10:00:00"));
        clock.setTime(QStringLiteral("09:59:54"));
        clock.FormResize();
        const QFont timeFont = clock.timeFont();
        QCOMPARE(clock.timeText(), QStringLiteral("09:59:54"));
        QStringList shown;
        for (const char *t : {"09:59:55", "09:59:56", "09:59:57", "09:59:58", "09:59:59"}) {
            clock.setTime(QLatin1String(t));
            shown.append(clock.timeText());
            QCOMPARE(clock.timeLabel()->palette().color(QPalette::WindowText),
                     QColor::fromRgb(TStartClock::CountdownInk));
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                                     QStringLiteral("2"), QStringLiteral("1")}));
        clock.FormResize(); // a refit during the count-down keeps the clock text's size
        QCOMPARE(clock.timeFont(), timeFont);
        clock.setTime(QStringLiteral("10:00:00"));
        QCOMPARE(clock.timeText(), QStringLiteral("10:00:00"));
        QCOMPARE(clock.countdown(), 0);
        QCOMPARE(clock.timeLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    // A line too long for the list ends in "…" within the line; one that fits is drawn whole.
    void longNamesEndInAnEllipsis_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << "101    Ivanov Ivan" << false;
        QTest::newRow("too long")
            << "101    Konstantinopolskaya-Rimskaya Anastasia-Margarita Aleksandrovna" << true;
    }
    void longNamesEndInAnEllipsis() {
        QFETCH(QString, line);
        QFETCH(bool, cut);
        QStringListModel model({line});
        ClockLineDelegate delegate(Qt::AlignLeft, nullptr);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 400, 40);
        option.font.setPointSize(20);
        TextRecorder device(QSize(2000, 100));
        QPainter painter(&device);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        QCOMPARE(device.drawn.size(), 1);
        const TextRecorder::Drawn &d = device.drawn.first();
        QVERIFY2(QRectF(option.rect).contains(d.rect), qPrintable(d.text));
        QCOMPARE(d.text.endsWith(QChar(0x2026)), cut);
        if (!cut)
            QCOMPARE(d.text, line);
        else
            QVERIFY(line.startsWith(d.text.chopped(1)));
    }

    // On the main window's screen the clock has a visible close button and Escape closes it, as
    // well as a touch on the time; on a second screen the button is not shown to the
    // competitors.
    void closesOnASingleScreen() {
        QWidget main;
        main.show();
        TStartClock clock;
        const bool single = QGuiApplication::screens().size() == 1;
        clock.switchOn(&main);
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
        QCOMPARE(clock.closeButton()->isVisible(), single);
        if (!single)
            return;
        QVERIFY(clock.rect().contains(clock.closeButton()->geometry()));
        QTest::mouseClick(clock.closeButton(), Qt::LeftButton);
        QVERIFY(!clock.isVisible());
        clock.switchOn(&main);
        QVERIFY(clock.isVisible());
        QTest::keyClick(&clock, Qt::Key_Escape);
        QVERIFY(!clock.isVisible());
        clock.switchOn(&main);
        QTest::mouseClick(clock.timeLabel(), Qt::LeftButton);
        QVERIFY(!clock.isVisible());
    }

    // The voice says each new call-up once, with the numbers due, while it is on; a call-up
    // without a number due, or the same call-up after a start, is not said.
    void voiceCallUp() {
        RecordingVoice voice;
        CallUpVoice callUp(voice);
        callUp.setPhrase(QStringLiteral("Старт %1. Номера: %2."), QStringLiteral("ru"));
        callUp.noteCallUp(QStringLiteral("10:00"), {QStringLiteral("101    Ivanov Ivan")});
        QVERIFY(voice.said().isEmpty()); // off by default
        callUp.setEnabled(true);
        callUp.noteCallUp(QStringLiteral("10:00"), {}); // a start made: the same call-up
        callUp.noteCallUp(QStringLiteral("10:01"),
                          {QStringLiteral("201    Petrov Petr"), QStringLiteral("57.2")});
        callUp.noteCallUp(QStringLiteral("10:01"), {QStringLiteral("57.2")});
        callUp.noteCallUp(QStringLiteral("10:02"), {});
        callUp.noteCallUp(QString(), {});
        callUp.noteCallUp(QStringLiteral("10:03"), {QStringLiteral("301    Orlov Oleg")});
        callUp.setEnabled(false);
        callUp.noteCallUp(QStringLiteral("10:04"), {QStringLiteral("401")});
        using Said = QList<QPair<QString, QString>>;
        QCOMPARE(voice.said(),
                 (Said{{QStringLiteral("Старт 10:01. Номера: 201, 57.2."), QStringLiteral("ru")},
                       {QStringLiteral("Старт 10:03. Номера: 301."), QStringLiteral("ru")}}));
    }

    // espeak-ng writes the phrase in Russian into a sound file (skipped where it is missing).
    void espeakWritesTheCallUp() {
        if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
            QSKIP("espeak-ng is not installed (tools/deps.sh installs it)");
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("callup.wav"));
        EspeakVoice voice;
        QVERIFY(voice.writeFile(QStringLiteral("Старт 10:01. Номера: 201, 202."),
                                QStringLiteral("ru"), wav));
        QFile file(wav);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
        // At 22,050 16-bit samples a second the phrase takes well over a second.
        QVERIFY2(bytes.size() > 44100, qPrintable(QString::number(bytes.size())));
    }
};

QTEST_MAIN(TestStartClock)
#include "test_startclock.moc"
