#include "startlog.h"

#include "eventpump.h"
#include "filelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDigits(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// HH:MM:SS with digits and colons only.
bool isClockText(const QString &text) {
    if (text.size() != 8)
        return false;
    for (qsizetype i = 0; i < 8; ++i) {
        const bool separator = i == 2 || i == 5;
        if (separator ? text.at(i) != QLatin1Char(':') : !isDigit(text.at(i)))
            return false;
    }
    return true;
}

QString folderOf(const QString &path) {
    return QFileInfo(path).absolutePath();
}

// The lock class takes the path of the file it guards and adds ".lock". "StartLog" is no file of
// its own, so the companion is "StartLog.lock" in the log's folder, whatever the log itself is (a
// symbolic link included).
QString lockTarget(const QString &logPath) {
    return folderOf(logPath) + QLatin1String("/StartLog");
}

} // namespace

QString StartLog::PathFor(const QString &databasePath) {
    return folderOf(databasePath) + QLatin1String("/StartLog.txt");
}

QString StartLog::LockPathFor(const QString &logPath) {
    return DatabaseLock::LockPathFor(lockTarget(logPath));
}

bool StartLog::ParseLine(const QString &line, const QString &currentDay, Line *out) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab <= 0)
        return false;
    const QString rest = line.mid(tab + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('\t'));
    const QString time = second < 0 ? rest : rest.left(second);
    const QString day = second < 0 ? currentDay : rest.mid(second + 1);
    if (!isClockText(time) || (second >= 0 && !isDigits(day)))
        return false;
    if (out)
        *out = Line{line.left(tab), time, day};
    return true;
}

QList<StartLogEntry> StartLog::Read(const QString &logPath, const QString &day, bool *readable) {
    QList<StartLogEntry> entries;
    QFile file(logPath);
    // A device in the log's place (a disk that refuses writes can stand in for it as /dev/full)
    // may never end: only a regular file is read.
    const bool opened = file.open(QIODevice::ReadOnly) && !file.isSequential();
    if (readable)
        *readable = opened;
    if (!opened)
        return entries;
    const QByteArray content = file.readAll();
    qsizetype begin = 0;
    Line parsed;
    while (begin < content.size()) {
        const qsizetype end = content.indexOf('\n', begin);
        if (end < 0)
            break; // an unfinished last line: still being written, or its writer died
        qsizetype stop = end;
        if (stop > begin && content.at(stop - 1) == '\r')
            --stop;
        const QString line = QString::fromUtf8(content.constData() + begin, stop - begin);
        if (ParseLine(line, day, &parsed) && parsed.day == day)
            entries.append({parsed.number, parsed.time});
        begin = end + 1;
    }
    return entries;
}

bool StartLog::append(const QString &number, const QString &time, const QString &day) {
    const QString line = number + QLatin1Char('\t') + time + QLatin1Char('\t') + day;
    m_pending.append({m_path, line.toUtf8() + "\r\n"});
    return writePending();
}

bool StartLog::writePending() {
    // Called again from the events run while this waits for the lock: the lines just queued go
    // out with this loop, after the ones it is writing, and nothing is written twice.
    if (m_writing)
        return false;
    const QScopedValueRollback<bool> writing(m_writing, true);
    while (!m_pending.isEmpty()) {
        // The oldest lines of one log go out together.
        const QString path = m_pending.first().path;
        QByteArray lines;
        qsizetype count = 0;
        while (count < m_pending.size() && m_pending.at(count).path == path)
            lines += m_pending.at(count++).line;
        if (!writeLines(path, lines))
            return false;
        m_pending.remove(0, count);
    }
    m_error.clear();
    return true;
}

QStringList StartLog::pendingLines() const {
    QStringList lines;
    for (const Pending &p : m_pending)
        lines.append(QString::fromUtf8(p.line.left(p.line.size() - 2)));
    return lines;
}

QList<StartLogEntry> StartLog::pendingStarts(const QString &logPath, const QString &day) const {
    QList<StartLogEntry> starts;
    Line parsed;
    for (const Pending &p : m_pending) {
        if (p.path == logPath &&
            ParseLine(QString::fromUtf8(p.line.left(p.line.size() - 2)), day, &parsed) &&
            parsed.day == day)
            starts.append({parsed.number, parsed.time});
    }
    return starts;
}

bool StartLog::writeLines(const QString &path, const QByteArray &lines) {
    const auto fail = [&](const QString &why) {
        m_error = QStringLiteral("The start log \"%1\" cannot be written (%2). %3 start(s) are "
                                 "kept here and written to it once it can be.")
                      .arg(QDir::toNativeSeparators(path), why)
                      .arg(m_pending.size());
        return false;
    };

    DatabaseLock lock;
    const QString guarded = lockTarget(path);
    int waited = 0;
    for (;;) {
        const DatabaseLock::Outcome outcome = lock.tryAcquire(guarded);
        if (outcome == DatabaseLock::Outcome::Acquired)
            break;
        if (outcome == DatabaseLock::Outcome::Failed)
            return fail(lock.error());
        if (waited >= m_lockWaitMs)
            return fail(QStringLiteral("another terminal holds it"));
        m_pump.wait(LockRetryMs);
        waited += LockRetryMs;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(file.errorString());
    // A device in the log's place (a test's /dev/full) is written as it stands.
    const bool regular = !file.isSequential();
    const qint64 size = regular ? file.size() : 0;
    QByteArray bytes;
    if (size > 0 && file.seek(size - 1)) {
        // A line left without its end by a terminal that died while appending is ended here, so
        // that it never runs into the first of these lines.
        const QByteArray last = file.read(1);
        if (last == "\r")
            bytes = "\n";
        else if (last != "\n")
            bytes = "\r\n";
    }
    bytes += lines;
    QString error;
    if ((regular && !file.seek(size)) || file.write(bytes) != bytes.size() ||
        !SyncFileToDisk(file, &error)) {
        if (error.isEmpty())
            error = file.errorString();
        // Nothing of these lines may stay behind, or the next attempt would write them twice.
        if (regular)
            file.resize(size);
        return fail(error);
    }
    return true;
}
