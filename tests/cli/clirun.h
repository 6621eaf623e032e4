#pragma once

// orvanta-cli run as the real program: its exit code and what it printed.
#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct CliRun {
    int exitCode = -1; // -1: it did not finish within a minute, or crashed
    QByteArray out;
    QByteArray err;
};

inline CliRun runCli(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral(ORVANTA_CLI), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
