// One terminal appending starts to a start log, in a process of its own.
//
//   startlog_worker append LOG ID COUNT
//       COUNT starts "ID-k" (k from 0), each appended as soon as the last one is logged; prints
//       "logged k" after each. Exits 1 with the error when an append fails.
//   startlog_worker loop LOG ID
//       The same without end, until killed; prints "appending k" before each append.
#include "eventpump.h"
#include "startlog.h"

#include <QCoreApplication>
#include <QThread>

#include <climits>
#include <cstdio>

namespace {

// A refused lock is retried after a twentieth of the nominal wait, so that many turns of the
// lock happen in a short run.
class HurriedPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int ms) override { QThread::usleep(static_cast<unsigned long>(ms) * 50); }
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const bool loop = args.at(1) == QLatin1String("loop");
    const QString id = args.at(3);
    const int count = loop ? INT_MAX : args.value(4).toInt();
    HurriedPump pump;
    StartLog log(pump);
    log.setPath(args.at(2));
    // The contention of many writers is what is tested here, not the give-up limit.
    log.setLockWaitMs(INT_MAX / 2);
    for (int k = 0; k < count; ++k) {
        const QString number = id + QLatin1Char('-') + QString::number(k);
        if (loop) {
            std::printf("appending %d\n", k);
            std::fflush(stdout);
        }
        if (!log.append(number, QStringLiteral("10:00:00"), QStringLiteral("1"))) {
            std::fprintf(stderr, "%s\n", log.error().toUtf8().constData());
            return 1;
        }
        std::printf("logged %d\n", k);
        std::fflush(stdout);
    }
    return 0;
}
