/*
 * Carries SIGTERM and SIGINT from a signal handler to the event loop: the handler writes a byte
 * into a socket pair, and a notifier on the other end emits the Qt signal. The pair is global
 * because a plain C handler gets no object. The constructor sets up pair, notifier and handlers in
 * that order, so a handler never runs without its socket, and a failure undoes the earlier steps.
 */
#include "unixsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// [0]: written by the handler, [1]: read on the event loop's thread.
int g_pair[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    // write() may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: a burst of signals never stalls the handler; one byte is enough.
    [[maybe_unused]] const auto written = ::write(g_pair[0], &byte, 1);
    errno = savedErrno;
}

void closePair() {
    for (int &fd : g_pair) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
} // namespace

UnixSignals::UnixSignals(QObject *parent)
    : QObject(parent) {
    if (g_pair[0] >= 0)
        return; // another object watches already
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0) {
        g_pair[0] = g_pair[1] = -1;
        return;
    }
    ::fcntl(g_pair[0], F_SETFL, ::fcntl(g_pair[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Takes up to 16 waiting bytes at once, so a burst can end in one emission.
        [[maybe_unused]] const auto got = ::read(g_pair[1], bytes, sizeof bytes);
        Q_EMIT terminationRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &m_previousTerm) != 0) {
        delete m_notifier;
        m_notifier = nullptr;
        closePair();
        return;
    }
    if (::sigaction(SIGINT, &action, &m_previousInt) != 0) {
        ::sigaction(SIGTERM, &m_previousTerm, nullptr);
        delete m_notifier;
        m_notifier = nullptr;
        closePair();
        return;
    }
    m_watching = true;
}

UnixSignals::~UnixSignals() {
    // An object that never took over must leave the pair to the one that did.
    if (!m_watching)
        return;
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGINT, &m_previousInt, nullptr);
    delete m_notifier;
    closePair();
}
