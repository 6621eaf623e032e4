/*
 * Turns reads and decisions into TAB-separated lines and back, and moves them to and from a shared
 * file. An append is queued in m_pending first, then writePending() hands the whole queue to
 * writeLines(), and lines leave the queue only after a successful write. Reading goes through
 * ParseBytes() either for the whole file or, in the follower, for the bytes added since the last
 * look. The follower remembers a byte position and the file's identity to tell growth from
 * replacement.
 */
#include "readoutlog.h"

#include "databasewatcher.h"
#include "eventpump.h"
#include "filelock.h"
#include "sharedappend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

const QString kEnd = QStringLiteral("end");
const QString kRead = QStringLiteral("read");
const QString kAssign = QStringLiteral("assign");
const QString kChoose = QStringLiteral("choose");
const QString kStatus = QStringLiteral("status");

// A field as a line may hold it: no TAB, CR or LF.
QString field(QString text) {
    // There is no escaping: a TAB inside a field would change the field count ParseLine() checks,
    // and a line end would cut the record in two.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString punchesText(const QList<CourseCheck::Punch> &punches) {
    QStringList words;
    for (const CourseCheck::Punch &p : punches)
        words.append(QString::number(p.code) + QLatin1Char('@') + clockText(p.time));
    return words.join(QLatin1Char(' '));
}

// Empty text is a valid read without punches. On failure `into` may already hold the punches
// before the bad word, so the caller has to discard it.
bool parsePunches(const QString &text, QList<CourseCheck::Punch> &into) {
    // Views into the line: a log of a large event holds hundreds of thousands of punches.
    for (const QStringView word : QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype at = word.indexOf(QLatin1Char('@'));
        bool ok = false;
        const int code = word.left(at).toInt(&ok);
        const std::optional<int> time = clockSeconds(word.mid(at + 1));
        // For "31@10:05:00" `at` is 2, the code is 31 and the rest is the time. A missing '@'
        // gives -1 and a missing code gives 0, and both are rejected here.
        if (at <= 0 || !ok || code < 1 || code > 255 || !time)
            return false;
        into.append({code, *time});
    }
    return true;
}

bool parseRead(const QStringList &f, ReadoutContents &into) {
    // The number is empty for a card that holds none.
    if (f.size() != 8 || f.at(1).isEmpty())
        return false;
    CardRead read;
    read.id = f.at(1);
    read.day = f.at(2);
    read.number = f.at(3);
    if (!f.at(4).isEmpty()) {
        // An empty start leaves cardStart unset, but a start that is present and unreadable
        // rejects the whole line.
        read.cardStart = clockSeconds(f.at(4));
        if (!read.cardStart)
            return false;
    }
    if (!parsePunches(f.at(5), read.punches))
        return false;
    read.cells = f.at(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The read is added only once every field has parsed, so a bad line leaves `into` untouched.
    into.reads.append(read);
    return true;
}

} // namespace

QString ReadoutLog::PathFor(const QString &databasePath) {
    // completeBaseName() drops only the last suffix: "spring.cup.db" gives "spring.cup.readout".
    const QFileInfo info(databasePath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
           QLatin1String(".readout");
}

QString ReadoutLog::FormatRead(const CardRead &read) {
    // parseRead() takes the fields by position, so order and count must change in both places
    // together. Empty fields still take their place, which keeps the count at eight.
    const QStringList fields = {kRead,
                                field(read.id),
                                field(read.day),
                                field(read.number),
                                read.cardStart ? clockText(*read.cardStart) : QString(),
                                punchesText(read.punches),
                                read.cells.join(QLatin1Char(' ')),
                                kEnd};
    return fields.join(QLatin1Char('\t'));
}

QString ReadoutLog::FormatDecision(const ReadoutDecision &d) {
    QStringList fields;
    switch (d.kind) {
    case ReadoutDecision::Kind::Assign:
        fields = {kAssign, field(d.readId), field(d.number)};
        break;
    case ReadoutDecision::Kind::Choose:
        fields = {kChoose, field(d.readId)};
        break;
    case ReadoutDecision::Kind::Status:
        fields = {kStatus, field(d.day), field(d.number), field(d.status)};
        break;
    }
    fields.append(kEnd);
    return fields.join(QLatin1Char('\t'));
}

bool ReadoutLog::ParseLine(const QString &line, ReadoutContents &into) {
    const QStringList f = line.split(QLatin1Char('\t'));
    // The size test also keeps a line holding nothing but "end" from being taken as a record.
    if (f.size() < 2 || f.last() != kEnd)
        return false;
    const QString &kind = f.first();
    if (kind == kRead)
        return parseRead(f, into);
    ReadoutDecision d;
    // The sizes count the kind and the closing "end". A kind not known here falls through to
    // false.
    if (kind == kAssign && f.size() == 4 && !f.at(1).isEmpty() && !f.at(2).isEmpty()) {
        d = {ReadoutDecision::Kind::Assign, f.at(1), f.at(2), {}, {}};
    } else if (kind == kChoose && f.size() == 3 && !f.at(1).isEmpty()) {
        d = {ReadoutDecision::Kind::Choose, f.at(1), {}, {}, {}};
    } else if (kind == kStatus && f.size() == 5 && !f.at(2).isEmpty()) {
        // The line has the day before the number, while the struct has the number first, hence
        // f.at(2) ahead of f.at(1). An empty status is accepted because it takes a status back.
        d = {ReadoutDecision::Kind::Status, {}, f.at(2), f.at(1), f.at(3)};
    } else {
        return false;
    }
    into.decisions.append(d);
    return true;
}

ReadoutContents ReadoutLog::ParseBytes(const QByteArray &bytes) {
    ReadoutContents contents;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', begin);
        if (end < 0)
            break; // still being written, or its writer died
        // A CR before the LF is cut off, but a line ending in LF alone parses too. The test
        // against `begin` keeps an empty line from looking at the byte before it.
        qsizetype stop = end;
        if (stop > begin && bytes.at(stop - 1) == '\r')
            --stop;
        // The return value is ignored on purpose of skipping: a line that does not parse adds
        // nothing and the next one is tried.
        ParseLine(QString::fromUtf8(bytes.constData() + begin, stop - begin), contents);
        begin = end + 1;
    }
    return contents;
}

ReadoutContents ReadoutLog::Read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return {};
    return ParseBytes(file.readAll());
}

ReadoutContents ReadoutLog::contents() const {
    ReadoutContents all = Read(m_path);
    // The two bytes cut off are the CR LF that queue() added.
    for (const QByteArray &line : m_pending)
        ParseLine(QString::fromUtf8(line.left(line.size() - 2)), all);
    return all;
}

bool ReadoutLog::appendRead(const CardRead &read) {
    return queue(FormatRead(read));
}

bool ReadoutLog::appendDecision(const ReadoutDecision &decision) {
    return queue(FormatDecision(decision));
}

QStringList ReadoutLog::pendingLines() const {
    QStringList lines;
    for (const QByteArray &line : m_pending)
        lines.append(QString::fromUtf8(line.left(line.size() - 2)));
    return lines;
}

bool ReadoutLog::queue(const QString &line) {
    // The line is queued before writing is tried, so a false return means it is still held here,
    // not lost.
    m_pending.append(line.toUtf8() + "\r\n");
    return writePending();
}

bool ReadoutLog::writePending() {
    // Called again from the events run while this waits for the lock: lines queued meanwhile go
    // out with this loop, and nothing is written twice.
    if (m_writing)
        return false;
    const QScopedValueRollback<bool> writing(m_writing, true);
    while (!m_pending.isEmpty()) {
        // The queue can grow while writeLines() waits for the lock, so only the lines counted here
        // are removed. With two lines written and a third queued meanwhile, two go and the loop
        // runs again for the third.
        const qsizetype count = m_pending.size();
        QByteArray lines;
        for (qsizetype i = 0; i < count; ++i)
            lines += m_pending.at(i);
        if (!writeLines(lines))
            return false;
        m_pending.remove(0, count);
    }
    m_error.clear();
    return true;
}

bool ReadoutLog::writeLines(const QByteArray &lines) {
    const auto fail = [&](const QString &why) {
        m_error = QStringLiteral("The read-out log \"%1\" cannot be written (%2). %3 line(s) are "
                                 "kept here and written to it once it can be.")
                      .arg(QDir::toNativeSeparators(m_path), why)
                      .arg(m_pending.size());
        return false;
    };
    // Without a path the lines stay queued and go out with a later write once setPath() has been
    // called.
    if (m_path.isEmpty())
        return fail(QStringLiteral("no event is open"));

    const SharedAppend appended =
        appendToSharedFile(m_path, m_path, lines, m_pump, m_lockWaitMs, LockRetryMs);
    return appended.ok() || fail(appended.why);
}

void ReadoutLogFollower::follow(const QString &path) {
    // A position of 0 switches off the replacement test, so the first whole lines of a newly
    // followed log are reported as Added, not Reread.
    m_path = path;
    m_read = 0;
    m_device = 0;
    m_fileId = 0;
}

ReadoutLogFollower::Update ReadoutLogFollower::update(ReadoutContents &added) {
    added = {};
    const FileStamp stamp = FileStamp::of(m_path);
    if (!stamp.exists)
        return Update::Nothing;
    // An unfinished last line keeps the size above m_read, so the file is opened again on each
    // call until that line is complete.
    if (m_read > 0 && stamp.size == m_read && stamp.device == m_device && stamp.fileId == m_fileId)
        return Update::Nothing; // one stat when nothing was added
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return Update::Nothing;
    const qint64 size = file.size();
    const bool replaced =
        m_read > 0 && (size < m_read || stamp.device != m_device || stamp.fileId != m_fileId);
    if (replaced)
        m_read = 0;
    m_device = stamp.device;
    m_fileId = stamp.fileId;
    // A replaced log with no whole line yet still returns Reread with `added` empty, so the caller
    // learns that what it read before no longer stands.
    if (size == m_read || !file.seek(m_read))
        return replaced ? Update::Reread : Update::Nothing;
    const QByteArray bytes = file.read(size - m_read);
    // With 100 bytes read before, 50 new ones and the last LF at index 29, `whole` is 30 and
    // m_read becomes 130; the other 20 bytes are read again next time. With no LF, -1 + 1 gives 0.
    const qsizetype whole = bytes.lastIndexOf('\n') + 1; // a torn last line waits
    if (whole == 0)
        return replaced ? Update::Reread : Update::Nothing;
    added = ReadoutLog::ParseBytes(bytes.left(whole));
    m_read += whole;
    return replaced ? Update::Reread : Update::Added;
}
