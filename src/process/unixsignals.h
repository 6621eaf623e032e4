#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the thread that made the object, through a
// socket pair (the one thing a signal handler may safely touch), so that a program shuts down
// from its event loop: the terminal as when the user closes its window, orvanta-cli's reader by
// writing what is pending. One object at a time; its destruction puts back the handlers that
// were there before.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject *parent = nullptr);
    ~UnixSignals() override;

    // False when the socket pair or the handlers could not be set up: no signal will come.
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void terminationRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_watching = false;
    struct sigaction m_previousTerm = {};
    struct sigaction m_previousInt = {};
};
