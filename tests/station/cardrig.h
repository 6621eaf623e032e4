#pragma once

// A simulated master station with the link, clock and pump that the card operations run on,
// and helpers to look at the card and at what was sent.
#include "cardoperations.h"
#include "clock.h"
#include "eventpump.h"
#include "simulatedstation.h"
#include "stationlink.h"

#include <QList>

#include <functional>

// Runs `action` at the k-th processEvents() call, as a timer firing mid-operation would.
class ScriptedPump final : public EventPump {
public:
    void processEvents() override {
        ++calls;
        if (calls == fireAt && action)
            action();
    }
    void wait(int) override {}

    int calls = 0;
    int fireAt = -1;
    std::function<void()> action;
};

struct SentCommand {
    int code = -1;
    int index = -1;
    QString value; // the four value bytes of a write, as 8 hex digits
};

struct CardRig {
    SimulatedStation station;
    TStationLink link{station};
    ManualClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
    ScriptedPump pump;
    CardOperations cards{link, clock, pump};

    QString cell(int i) const { return QString::fromLatin1(station.cell(i).toHex().toUpper()); }
    void setCell(int i, const char *hex) { station.setCell(i, QByteArray::fromHex(hex)); }
    void fillCard(const char *hex) {
        for (int i = 0; i < SimulatedStation::CellCount; ++i)
            setCell(i, hex);
    }
    void setClock(int h, int m, int s) { clock.setTimeOfDay(QTime(h, m, s)); }

    // The commands that reached the station (reports sent on an open handle), in order.
    QList<SentCommand> sent() const {
        QList<SentCommand> out;
        for (const QByteArray &r : station.writtenReports()) {
            if (r.size() < 5 || quint8(r[2]) != 0xFD)
                continue;
            SentCommand c;
            c.code = quint8(r[3]);
            c.index = quint8(r[4]);
            if (c.code == 0x02)
                c.value = QString::fromLatin1(r.mid(5, 4).toHex().toUpper());
            out.append(c);
        }
        return out;
    }
    QList<int> indexes(int code) const {
        QList<int> out;
        for (const SentCommand &c : sent()) {
            if (c.code == code)
                out.append(c.index);
        }
        return out;
    }
};
