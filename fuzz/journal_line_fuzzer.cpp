// Bytes as a database file would hold them, through everything that reads a journal: decoding
// (UTF-8 or the legacy code page), splitting, field reading and applying to a table and the
// settings, first as a whole-file load, then again as another terminal's new lines on top of a
// known state. Whatever state comes out must survive a compaction and a reload unchanged.
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString databasePath() {
    static QTemporaryDir dir(QFileInfo::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/journal-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/journal-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("fuzz.riridur"));
}

struct Terminal {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal{table, settings, pump};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = databasePath();
    QFile::remove(path);

    Terminal t;
    t.journal.applyBytes(bytes);
    // Competitors of this terminal's own, so that the second pass meets key clashes.
    for (int i = 0; i < 3; ++i)
        t.table.StoreRecord(TCompetitorTable::keyForNumber(i), {QStringLiteral("own")});
    if (!t.journal.OptimizationClick([&] { return path; }).ok)
        std::abort();
    t.table.StoreRecord(QStringLiteral("c000001"), {QStringLiteral("changed here")});
    t.journal.applyBytes(bytes);
    if (!t.journal.OptimizationClick().ok)
        std::abort();

    Terminal reader;
    reader.journal.setDatabasePath(path);
    const JournalResult loaded = reader.journal.LoadAllClick();
    if (!loaded.ok || loaded.skippedLines != 0 ||
        reader.journal.compactedLines() != t.journal.compactedLines()) {
        std::fprintf(stderr, "compacted state did not read back: %s\n", qPrintable(loaded.error));
        std::abort();
    }
    return 0;
}
