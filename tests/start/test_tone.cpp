#include "tone.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

class TestTone : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void platformToneBlocksForItsDuration();
};

// Whether or not a sound device is there, the tone holds its caller for its duration: the
// start signal's timing relies on it. Without a device (as on this machine) the sound library
// must not write its complaints to the terminal's stderr either.
void TestTone::platformToneBlocksForItsDuration() {
    QTemporaryFile captured;
    QVERIFY(captured.open());
    const int savedStderr = dup(STDERR_FILENO);
    QVERIFY(savedStderr >= 0);
    QVERIFY(dup2(captured.handle(), STDERR_FILENO) >= 0);

    QList<qint64> took;
    {
        const auto tone = createPlatformTone();
        for (const int ms : {250, 900}) {
            QElapsedTimer elapsed;
            elapsed.start();
            tone->play(1200, ms);
            took.append(elapsed.elapsed());
        }
    }
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);

    QCOMPARE(took.size(), 2);
    QVERIFY2(took[0] >= 250 && took[0] < 2250, qPrintable(QString::number(took[0])));
    QVERIFY2(took[1] >= 900 && took[1] < 2900, qPrintable(QString::number(took[1])));
    // Read through a fresh handle: the shared descriptor's offset has moved past the writes.
    QFile written(captured.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray());
}

QTEST_GUILESS_MAIN(TestTone)
#include "test_tone.moc"
