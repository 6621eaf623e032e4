#pragma once

#include "cardoperations.h"

#include <QString>
#include <QStringList>

class Clock;

// The system's short date format, the first field of every reader line.
QString systemShortDateFormat();

// The permanent reader reads each card once per laying while it runs; each laying gives one line
// "date;HH:MM:SS;number;station;HH:MM:SS;..." appended to the output file in Windows-1251
// (CodePage1251::Encode; characters it lacks as "?").
class PermanentReader {
public:
    // White in the window: waiting for a card; yellow: the card lying there has been handled.
    enum class CardState { Waiting, Handled };

    PermanentReader(CardOperations &cards, const Clock &clock,
                    QString dateFormat = systemShortDateFormat());

    // Running means the page's 500 ms timer ticks. A tick in progress is not cut short by
    // stop(); the timer owner re-arms its timer after a tick only while isRunning().
    bool isRunning() const { return m_running; }
    void start() { m_running = true; }
    void stop() { m_running = false; }

    void setOutputFileName(const QString &path) { m_outputFileName = path; }
    QString outputFileName() const { return m_outputFileName; }

    CardState cardState() const { return m_cardState; }
    const QStringList &pendingLines() const { return m_pending; }
    const QStringList &writtenLines() const { return m_written; }

    // One tick: looks for a card, reads a newly laid one, then writes the pending lines.
    // Returns the lines that this tick wrote to the output file. A tick called while another
    // one runs (from the event pump) does nothing.
    QStringList PermReaderTimer();
    // Appends the pending lines to the output file, CR LF after each; on success they move to
    // the written lines and are returned. A file that cannot be opened or written keeps them
    // pending and unchanged on disk.
    QStringList writePending();

private:
    void readCard(const QString &cell4);

    CardOperations &m_cards;
    const Clock &m_clock;
    QString m_dateFormat;
    QString m_outputFileName;
    QStringList m_pending;
    QStringList m_written;
    CardState m_cardState = CardState::Waiting;
    bool m_running = false;
    bool m_inTick = false;
};
