#pragma once

// orvanta-cli run as the real program: its exit code and what it printed. The one way the tests
// run it to its end; a test that talks to a running orvanta-cli starts its own QProcess.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

struct CliRun {
    int exitCode = -1; // -1: it did not finish within a minute, or crashed
    QByteArray out;
    QByteArray err;

    // Standard output as lines, empty ones left out.
    QStringList outLines() const {
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// `inChild` runs in the child between fork and exec (to change its user, say).
inline CliRun runCli(const QStringList &args,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                     const std::function<void()> &inChild = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(QStringLiteral(ORVANTA_CLI), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A competitor line of a one-day database: the fields as given, blanks up to the record's 20
// columns, the last one empty.
inline QByteArray cliRecord(const char *key, const QList<QByteArray> &fields) {
    QList<QByteArray> f = fields;
    while (f.size() < 20)
        f.append(" ");
    f.last() = "";
    return QByteArray(key) + '\t' + f.join('\t') + "\r\n";
}
