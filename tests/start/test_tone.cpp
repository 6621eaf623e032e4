#include "start/tone.h"

#include <QElapsedTimer>
#include <QTest>

class TestTone : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void platformToneBlocksForItsDuration();
};

// Whether or not a sound device is there, the tone holds its caller for its duration: the
// start signal's timing relies on it. (This machine has no sound card; ALSA must stay quiet.)
void TestTone::platformToneBlocksForItsDuration() {
    const auto tone = createPlatformTone();
    for (const int ms : {250, 900}) {
        QElapsedTimer elapsed;
        elapsed.start();
        tone->play(1200, ms);
        const qint64 took = elapsed.elapsed();
        QVERIFY2(took >= ms, qPrintable(QString::number(took)));
        QVERIFY2(took < ms + 2000, qPrintable(QString::number(took)));
    }
}

QTEST_GUILESS_MAIN(TestTone)
#include "test_tone.moc"
