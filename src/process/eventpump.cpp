/*
 * Lets a given time pass, either asleep or while running Qt events.
 */
#include "eventpump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

void SleepingPump::wait(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void QtEventPump::processEvents() {
    QCoreApplication::processEvents();
}

void QtEventPump::wait(int ms) {
    QDeadlineTimer deadline(ms);
    // The check comes last, so even a wait of 0 ms runs pending events once.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = deadline.remainingTime();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 10)));
    } while (!deadline.hasExpired());
}
