// Whole database files made of lines in mixed encodings and line ends, with or without a
// byte-order mark and often with a last line cut short, through the terminal's whole-file load.
// Checked: the load succeeds; the backup holds the file's bytes exactly; an unfinished last line
// is reported and never applied; each plain competitor line reads as UTF-8 when it is valid
// UTF-8 and as Windows-1251 otherwise; the load agrees with the same bytes applied line by line
// and with another terminal reading them as appended lines; the compacted file reads back
// unchanged.
//
// Input: lines separated by '\n'. The first byte of the input sets the byte-order mark (bit 0)
// and whether the last line keeps its line end (bit 1). The first byte of each line chooses
// how the rest is written: bits 0-1 the text (2: the UTF-8 of the bytes read as Windows-1251,
// else the bytes as given), bits 2-3 the line end (CR LF, LF, CR, CR LF), bit 4 a competitor key
// ("c" and six digits, the number from the next byte) put in front.
#include "codepage1251.h"
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "journalformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString folder() {
    static QTemporaryDir dir(QFileInfo::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/journal-file-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/journal-file-fuzz-XXXXXX"));
    return dir.path();
}

struct Terminal {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal{table, settings, pump};
};

[[noreturn]] void fail(const char *what, const QString &detail = QString()) {
    std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
    std::abort();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList competitorLines(const TEventJournal &journal) {
    QStringList out;
    for (const QString &line : journal.compactedLines())
        if (line.startsWith(QLatin1Char('c')))
            out << line;
    return out;
}

// The file the input describes.
QByteArray makeFile(QByteArrayView input) {
    if (input.isEmpty())
        return QByteArray();
    const unsigned char flags = static_cast<unsigned char>(input[0]);
    QByteArray file;
    if (flags & 1)
        file += JournalFormat::Utf8Bom;
    const QList<QByteArray> parts = input.sliced(1).toByteArray().split('\n');
    for (const QByteArray &part : parts) {
        if (part.isEmpty())
            continue;
        const unsigned char how = static_cast<unsigned char>(part[0]);
        QByteArray text = part.mid(1);
        if ((how & 16) && !text.isEmpty()) {
            const int n = static_cast<unsigned char>(text[0]);
            text = TCompetitorTable::keyForNumber(n).toLatin1() + '\t' + text.mid(1);
        }
        if ((how & 3) == 2)
            text = CodePage1251::Decode(text).toUtf8();
        file += text;
        static const char *const ends[] = {"\r\n", "\n", "\r", "\r\n"};
        file += ends[(how >> 2) & 3];
    }
    if (!(flags & 2)) {
        // Cut the last line end off, or a few bytes more, as a torn append would.
        const qsizetype cut = 1 + (flags >> 2) % 8;
        file.chop(qMin(cut, file.size() - ((flags & 1) ? 3 : 0)));
    }
    return file;
}

// For each key of a competitor line in its plain form (key, TAB, one text without TAB or
// quote), the text its last line must give; keys whose last line is not plain are left out.
QHash<QString, QString> plainTexts(QByteArrayView complete) {
    QHash<QString, QString> texts;
    QHash<QString, bool> plain;
    for (const QByteArrayView line : JournalFormat::splitLines(complete).lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 1 || line[0] != 'c')
            continue;
        const bool utf8 = JournalFormat::isValidUtf8(line);
        const QString decoded = utf8 ? QString::fromUtf8(line) : CodePage1251::Decode(line);
        const qsizetype t = decoded.indexOf(QLatin1Char('\t'));
        const QString key = decoded.left(t);
        const QString rest = decoded.mid(t + 1);
        const bool simple = !rest.isEmpty() && !rest.contains(QLatin1Char('\t')) &&
                            !rest.contains(QLatin1Char('"'));
        plain.insert(key, simple);
        if (simple)
            texts.insert(key, rest);
    }
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        if (!it.value())
            texts.remove(it.key());
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray file =
        makeFile(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString path = folder() + QStringLiteral("/fuzz.riridur");
    const QString backup = TEventJournal::backupPathFor(path);
    QFile::remove(backup);
    if (!writeFile(path, file))
        fail("cannot write the file");

    const bool bom = JournalFormat::startsWithBom(file);
    const QByteArrayView body = QByteArrayView(file).sliced(bom ? 3 : 0);
    const JournalFormat::SplitBytes split = JournalFormat::splitLines(body);
    const QByteArrayView complete = body.first(split.completeLength);

    Terminal loaded;
    loaded.journal.setDatabasePath(path);
    const JournalResult r = loaded.journal.LoadAllClick();
    if (!r.ok)
        fail("load failed:", r.error);
    if (readFile(backup) != file)
        fail("the backup is not the file's bytes");
    if (r.unfinishedLastLine != !split.tail.isEmpty())
        fail("unfinished last line not reported as it is");

    const QHash<QString, QString> expected = plainTexts(complete);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const int row = loaded.table.IndexOfKey(it.key());
        if (row < 0 || loaded.table.Fields(row) != QStringList{it.value()})
            fail("line not decoded by itself:", it.key());
    }

    // The same complete lines applied as bytes, without the load's shortcuts.
    Terminal applied;
    applied.journal.applyBytes(file); // one byte-order mark skipped, the unfinished line not read
    if (applied.journal.compactedLines() != loaded.journal.compactedLines())
        fail("the load and the lines applied one by one differ");

    // Another terminal reading the same lines as the others' appended lines.
    const QString otherPath = folder() + QStringLiteral("/other.riridur");
    QFile::remove(otherPath);
    Terminal reader;
    if (!reader.journal.OptimizationClick([&] { return otherPath; }).ok)
        fail("cannot make the other database");
    {
        QFile f(otherPath);
        if (!f.open(QIODevice::Append) ||
            f.write(complete.data(), complete.size()) != complete.size())
            fail("cannot append");
    }
    if (!reader.journal.ClockPanelClick().ok)
        fail("the read of appended lines failed");
    if (competitorLines(reader.journal) != competitorLines(loaded.journal))
        fail("appended lines read otherwise than the load reads them");

    // The compacted file reads back as it was written.
    Terminal again;
    again.journal.setDatabasePath(path);
    const JournalResult r2 = again.journal.LoadAllClick();
    if (!r2.ok || r2.skippedLines != 0 || r2.unfinishedLastLine ||
        again.journal.compactedLines() != loaded.journal.compactedLines())
        fail("compacted state did not read back:", r2.error);
    return 0;
}
