#include "tone.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

namespace {

struct Sounded {
    int hz;
    int ms;
    std::thread::id thread;
};

// What a held device saw; it outlives the device, which goes with its player.
struct DeviceLog {
    std::mutex mutex;
    std::vector<Sounded> sounded;
    QSemaphore begun;   // one per tone begun
    QSemaphore release; // one per tone the test lets end
    std::atomic<int> cutShort{0};
    std::vector<Sounded> taken() {
        const std::lock_guard<std::mutex> lock(mutex);
        return sounded;
    }
};

// A device that holds each tone until the test lets it go (or the player closes), and notes what
// it was asked and on which thread.
class HeldDevice final : public ToneDevice {
public:
    explicit HeldDevice(std::shared_ptr<DeviceLog> log)
        : m_log(std::move(log)) {}
    void sound(int hz, int ms, const std::atomic<bool> &stopping) override {
        {
            const std::lock_guard<std::mutex> lock(m_log->mutex);
            m_log->sounded.push_back({hz, ms, std::this_thread::get_id()});
        }
        m_log->begun.release();
        while (!m_log->release.tryAcquire(1, 5))
            if (stopping) {
                ++m_log->cutShort;
                return;
            }
    }

private:
    std::shared_ptr<DeviceLog> m_log;
};

} // namespace

class TestTone : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tonesSoundInOrderOnTheirOwnThread();
    void closingDropsWhatIsQueued();
    void platformToneReturnsAtOnceAndStaysQuiet();
};

// play() only queues: the caller goes on while the device still sounds the first tone, and the
// device gets every tone, in order, on one thread that is not the caller's.
void TestTone::tonesSoundInOrderOnTheirOwnThread() {
    const auto log = std::make_shared<DeviceLog>();
    ThreadedTone tone(std::make_unique<HeldDevice>(log));
    const QList<QPair<int, int>> asked = {{1200, 250}, {1200, 250}, {1500, 900}};
    for (const auto &[hz, ms] : asked)
        tone.play(hz, ms);
    tone.play(1200, 0); // nothing to sound
    QVERIFY(log->begun.tryAcquire(1, 10000));
    // Every play() has returned while the first tone is still held by the device.
    QCOMPARE(log->taken().size(), size_t(1));
    log->release.release(2);
    QVERIFY(log->begun.tryAcquire(2, 10000));

    const std::vector<Sounded> sounded = log->taken();
    QCOMPARE(sounded.size(), size_t(3));
    for (size_t i = 0; i < sounded.size(); ++i) {
        QCOMPARE(sounded[i].hz, asked[qsizetype(i)].first);
        QCOMPARE(sounded[i].ms, asked[qsizetype(i)].second);
        QVERIFY(sounded[i].thread == sounded[0].thread);
    }
    QVERIFY(sounded[0].thread != std::this_thread::get_id());
    log->release.release(1);
}

// Closing while a tone sounds cuts it short and never starts the ones queued behind it.
void TestTone::closingDropsWhatIsQueued() {
    const auto log = std::make_shared<DeviceLog>();
    {
        ThreadedTone tone(std::make_unique<HeldDevice>(log));
        tone.play(1200, 250);
        tone.play(1500, 900);
        tone.play(1500, 900);
        QVERIFY(log->begun.tryAcquire(1, 10000));
    }
    QCOMPARE(log->cutShort.load(), 1);
    const std::vector<Sounded> sounded = log->taken();
    QCOMPARE(sounded.size(), size_t(1));
    QCOMPARE(sounded.front().hz, 1200);
}

// The platform's tone hands the sound to its thread: a ten-minute tone returns at once and closing
// ends it (a tone that held its caller would hold this test far past its time-out). Without a
// sound device (as on this machine) the sound library must not write its complaints to the
// terminal's stderr either.
void TestTone::platformToneReturnsAtOnceAndStaysQuiet() {
    QTemporaryFile captured;
    QVERIFY(captured.open());
    const int savedStderr = dup(STDERR_FILENO);
    QVERIFY(savedStderr >= 0);
    QVERIFY(dup2(captured.handle(), STDERR_FILENO) >= 0);
    bool returned = false;
    {
        const auto tone = createPlatformTone();
        tone->play(1200, 10 * 60 * 1000);
        returned = true;
        // A short tone a device can really sound, so that the library is opened and closed.
        const auto device = createPlatformToneDevice();
        const std::atomic<bool> stopping{false};
        device->sound(1200, 20, stopping);
    }
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    QVERIFY(returned);
    // Read through a fresh handle: the shared descriptor's offset has moved past the writes.
    QFile written(captured.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray());
}

QTEST_GUILESS_MAIN(TestTone)
#include "test_tone.moc"
