/*
 * Writes starts and voids as text lines to a shared start log and reads such a log back as the
 * starts of one day. New lines wait in m_pending with their log's path, and writePending() drops
 * them only once they are written. StartLogFollower reads the bytes added since its last look and
 * passes them through ApplyLines() and ParseLine() to DayStarts. Queued lines take the same parse
 * and apply steps, so they count just as they will from the file. follow() has to name the log
 * before update() can read it.
 */
#include "startlog.h"

#include "eventpump.h"
#include "filelock.h"
#include "sharedappend.h"
#include "startnumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

// ASCII digits only; QChar::isDigit() would also let digits of other scripts through into times
// and days.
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

const QString kVoidMark = QStringLiteral("void");

// Applies one parsed line to the starts of its day.
void applyLine(const StartLog::Line &line, DayStarts &into) {
    if (line.voids)
        into.voidStart(line.number, line.time);
    else
        into.addStart(line.number, line.time);
}

} // namespace

QString StartLog::PathFor(const QString &databasePath) {
    return folderOf(databasePath) + QLatin1String("/StartLog.txt");
}

QString StartLog::LockPathFor(const QString &logPath) {
    return DatabaseLock::LockPathFor(lockTarget(logPath));
}

void DayStarts::clear() {
    m_entries.clear();
}

void DayStarts::addStart(const QString &number, const QString &time) {
    m_entries.append({number, time});
}

bool DayStarts::voidStart(const QString &number, const QString &time) {
    // Searches from the end. With 57 started at 10:00:00, 10:05:00 and 10:09:00, a void for
    // 10:05:00 first notes 10:09:00 as the fallback, then finds the exact time and removes that
    // one; a void for 10:07:00 matches no time and removes 10:09:00.
    const QString key = startNumberKey(number);
    qsizetype latest = -1;
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const StartLogEntry &e = m_entries.at(i);
        if (startNumberKey(e.number) != key)
            continue;
        if (e.time == time) {
            latest = i;
            break;
        }
        if (latest < 0)
            latest = i;
    }
    if (latest < 0)
        return false;
    m_entries.removeAt(latest);
    return true;
}

std::set<QString> DayStarts::startedKeys() const {
    std::set<QString> keys;
    for (const StartLogEntry &e : m_entries)
        keys.insert(startNumberKey(e.number));
    return keys;
}

// The pointer leads into m_entries, so it holds only until the next start, void or clear().
const StartLogEntry *DayStarts::lastStartOf(const QString &number) const {
    const QString key = startNumberKey(number);
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (startNumberKey(m_entries.at(i).number) == key)
            return &m_entries.at(i);
    }
    return nullptr;
}

bool StartLog::ParseLine(const QString &line, const QString &currentDay, Line *out) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab <= 0)
        return false;
    const QString rest = line.mid(tab + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('\t'));
    const QString time = second < 0 ? rest : rest.left(second);
    QString day = second < 0 ? currentDay : rest.mid(second + 1);
    bool voids = false;
    // With 57, 10:05:00, 2 and void between TABs, day is at first 2, a TAB and void; the mark and
    // its TAB are chopped, five characters, which leaves 2. A line with void straight after the
    // time has no TAB before it in day, so it fails the digits test below.
    if (day.endsWith(QLatin1Char('\t') + kVoidMark)) {
        day.chop(kVoidMark.size() + 1);
        voids = true;
    }
    if (!isClockText(time) || (second >= 0 && !isDigits(day)))
        return false;
    if (out)
        *out = Line{line.left(tab), time, day, voids};
    return true;
}

// Returns the offset after the last LF, not the size: from a whole line of 15 bytes and 5 bytes of
// the next it returns 15, and the caller can offer those 5 again once the line is complete.
qsizetype StartLog::ApplyLines(const QByteArray &content, const QString &day, DayStarts &into) {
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
            applyLine(parsed, into);
        // Lines of other days and lines that do not parse are passed over too, so they are not
        // read again.
        begin = end + 1;
    }
    return begin;
}

QList<StartLogEntry> StartLog::Read(const QString &logPath, const QString &day, bool *readable) {
    StartLogFollower follower;
    follower.follow(logPath, day);
    follower.update();
    if (readable)
        *readable = follower.readable();
    return follower.starts().entries();
}

QString StartLog::VoidLine(const QString &number, const QString &time, const QString &day) {
    return number + QLatin1Char('\t') + time + QLatin1Char('\t') + day + QLatin1Char('\t') +
           kVoidMark;
}

bool StartLog::queue(const QString &line) {
    // The path is stored with the line, so a later setPath() does not redirect what is already
    // queued.
    m_pending.append({m_path, line.toUtf8() + "\r\n"});
    return writePending();
}

bool StartLog::append(const QString &number, const QString &time, const QString &day) {
    return queue(number + QLatin1Char('\t') + time + QLatin1Char('\t') + day);
}

bool StartLog::appendVoid(const QString &number, const QString &time, const QString &day) {
    return queue(VoidLine(number, time, day));
}

bool StartLog::writePending() {
    // Called again from the events run while this waits for the lock: the lines just queued go
    // out with this loop, after the ones it is writing, and nothing is written twice.
    if (m_writing)
        return false;
    // Reset on every way out, a failed write included; otherwise no later call could write.
    const QScopedValueRollback<bool> writing(m_writing, true);
    while (!m_pending.isEmpty()) {
        // The oldest lines of one log go out together.
        const QString path = m_pending.first().path;
        // For queued paths A, A, B the first round sends both A lines in one write and the second
        // sends B.
        QByteArray lines;
        qsizetype count = 0;
        while (count < m_pending.size() && m_pending.at(count).path == path)
            lines += m_pending.at(count++).line;
        if (!writeLines(path, lines))
            return false;
        // count was fixed before the wait for the lock, and lines queued meanwhile stand behind
        // the counted ones, so just the written ones go.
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
    DayStarts starts;
    applyPending(logPath, day, starts);
    return starts.entries();
}

void StartLog::applyPending(const QString &logPath, const QString &day, DayStarts &into) const {
    Line parsed;
    for (const Pending &p : m_pending) {
        if (p.path == logPath &&
            ParseLine(QString::fromUtf8(p.line.left(p.line.size() - 2)), day, &parsed) &&
            parsed.day == day)
            applyLine(parsed, into);
    }
}

bool StartLog::writeLines(const QString &path, const QByteArray &lines) {
    const auto fail = [&](const QString &why) {
        m_error = QStringLiteral("The start log \"%1\" cannot be written (%2). %3 start(s) are "
                                 "kept here and written to it once it can be.")
                      .arg(QDir::toNativeSeparators(path), why)
                      .arg(m_pending.size());
        return false;
    };

    const SharedAppend appended =
        appendToSharedFile(path, lockTarget(path), lines, m_pump, m_lockWaitMs, LockRetryMs);
    return appended.ok() || fail(appended.why);
}

void StartLogFollower::follow(const QString &logPath, const QString &day) {
    m_path = logPath;
    m_day = day;
    m_read = 0;
    m_starts.clear();
    m_readable = false;
}

bool StartLogFollower::update() {
    QFile file(m_path);
    // A device in the log's place (a disk that refuses writes can stand in for it as /dev/full)
    // may never end: only a regular file is read.
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return false;
    m_readable = true;
    const qint64 size = file.size();
    bool changed = false;
    if (size < m_read) {
        // Shorter than what was read: another file stands there now.
        changed = !m_starts.entries().isEmpty();
        // Offset and starts are reset together; with the old starts kept, reading from 0 would add
        // to them.
        m_read = 0;
        m_starts.clear();
    }
    if (size == m_read || !file.seek(m_read))
        return changed;
    const QByteArray added = file.read(size - m_read);
    // Kept for the comparison below, since a start and its void in the same stretch leave the list
    // as it was.
    const QList<StartLogEntry> before = m_starts.entries();
    // Moves on by whole lines only, so an unfinished last line is read again from its beginning.
    m_read += StartLog::ApplyLines(added, m_day, m_starts);
    return changed || m_starts.entries() != before;
}
