#include "startclock.h"

TStartClock::TStartClock(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StartClock"));
}
