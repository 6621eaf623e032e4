// One terminal in a separate process, for the several-terminals and crash tests.
//
//   journal_worker stress DB ID OPS SEED COMPACT_EVERY
//       OPS flushes (adds with keys that clash with the other workers', edits of its own
//       competitors); when COMPACT_EVERY > 0 a compaction after every COMPACT_EVERY-th operation.
//       Then prints "done", waits for a line on standard input (all workers finished), reads the
//       others' lines and prints "digest <sha1 of its compacted lines>".
//   journal_worker crash DB ID SEED MODE
//       MODE "append": adds and edits, each flushed; "compact": edits each written by a
//       compaction. Runs until killed.
//
//   journal_worker add DB SURNAME
//       Reads the database as another terminal has it, adds one competitor of that surname,
//       flushes and prints "added KEY".
//   journal_worker settings DB TITLE
//       Reads the database, puts TITLE as the event title the way the settings page does (an
//       edit, then the clock ticking on) and prints "typed"; after every tick "tick N" and,
//       once the file holds the title, "written"; then runs until killed.
//
//   journal_worker load DB MEMORY_MB
//       A whole-file load with the process's data memory limited to MEMORY_MB; prints "loaded",
//       or "failed" and the error, or "unlimited" where no limit can be set.
//
// The crash worker prints "flushing" or "compacting" before each write. After every write that
// returned it prints "flushed TAG FIELD VALUE" and flushes standard
// output, so that whoever reads it knows the change is in the file. TAG is a text stored in the
// competitor's PHONE field, which identifies it even when the journal moves it to a fresh key.
// VALUE is "v" and the operation count, which only grows.
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "settingswriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>
#include <random>

namespace {

const QString kTagField = QStringLiteral("PHONE");
const QString kEditFields[] = {QStringLiteral("COMMENT"), QStringLiteral("NAME")};

// Waits a twentieth of the time asked: a refused lock is retried after 15 ms instead of 300, so
// that the crash rounds see many turns of the lock in a short run.
class HurriedPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int ms) override { QThread::usleep(static_cast<unsigned long>(ms) * 50); }
};

class Worker {
public:
    Worker(const QString &db, int id, unsigned seed, EventPump &pump)
        : m_pump(pump)
        , m_journal(m_table, m_settings, pump)
        , m_id(id)
        , m_random(seed) {
        m_journal.setDatabasePath(db);
    }

    // The compaction that ends a load makes one attempt; another worker may hold the file then.
    bool load() {
        const JournalResult r = m_journal.LoadAllClick();
        return r.busy ? compact() : check(r, "load");
    }

    // Adds a competitor under a key from this terminal's own table and flushes it.
    bool add(int op) {
        const QString tag = QStringLiteral("w%1-%2").arg(m_id).arg(m_tags.size());
        const QString key = m_table.NewCompetitorKey();
        const int row = m_table.AddBlankRecord(key);
        m_table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Рабочий"));
        m_table.SetFieldValue(row, kTagField, tag);
        m_table.SetFieldValue(row, QStringLiteral("ISSTART"), TCompetitorTable::Blank);
        const QString value = QLatin1Char('v') + QString::number(op);
        m_table.SetFieldValue(row, kEditFields[0], value);
        m_journal.QueueChange(row);
        announce("flushing");
        // The operator types for a moment between the new key and the save: other terminals
        // take the same key meanwhile.
        QThread::usleep(m_typingMicroseconds);
        if (!check(m_journal.SaveChangesClick(), "flush"))
            return false;
        m_tags.append(tag);
        if (m_table.KeyAt(rowOf(tag)) != key)
            ++m_moved;
        report(tag, kEditFields[0], value);
        return true;
    }

    // Changes one field of one of its own competitors and flushes it, or compacts instead.
    bool edit(int op, bool byCompaction) {
        const QString tag = m_tags.at(pick(int(m_tags.size())));
        const QString &field = kEditFields[pick(2)];
        const int row = rowOf(tag);
        if (row < 0) {
            std::fprintf(stderr, "worker %d lost its competitor %s\n", m_id, qPrintable(tag));
            return false;
        }
        const QString value = QLatin1Char('v') + QString::number(op);
        m_table.SetFieldValue(row, field, value);
        announce(byCompaction ? "compacting" : "flushing");
        if (byCompaction) {
            if (!compact())
                return false;
        } else {
            m_journal.QueueChange(row);
            if (!check(m_journal.SaveChangesClick(), "flush"))
                return false;
        }
        report(tag, field, value);
        return true;
    }

    // A compaction makes one attempt at the file; like an operator, the worker tries again while
    // another one holds it.
    bool compact() {
        for (;;) {
            const JournalResult r = m_journal.OptimizationClick([] { return QString(); });
            if (!r.busy)
                return check(r, "compaction");
            m_pump.wait(TEventJournal::RetryMs);
        }
    }

    void setAnnounce(bool on) { m_announce = on; }
    void setTypingPause(unsigned long microseconds) { m_typingMicroseconds = microseconds; }
    bool hasOwn() const { return !m_tags.isEmpty(); }
    int moved() const { return m_moved; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QByteArray digest() {
        // Somebody may hold the file for a moment: the one-attempt read is retried.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (m_journal.ClockPanelClick().ok)
                return QCryptographicHash::hash(
                           m_journal.compactedLines().join(QLatin1Char('\n')).toUtf8(),
                           QCryptographicHash::Sha1)
                    .toHex();
        }
        return QByteArray("unreadable");
    }

private:
    int rowOf(const QString &tag) const {
        for (int row = 0; row < m_table.Count(); ++row)
            if (m_table.FieldValue(row, kTagField) == tag)
                return row;
        return -1;
    }

    bool check(const JournalResult &r, const char *what) {
        if (r.ok)
            return true;
        std::fprintf(stderr, "worker %d: %s failed: %s\n", m_id, what, qPrintable(r.error));
        return false;
    }

    // What the worker is about to do, for a driver that wants to know where a kill landed.
    void announce(const char *what) {
        if (m_announce) {
            std::printf("%s\n", what);
            std::fflush(stdout);
        }
    }

    static void report(const QString &tag, const QString &field, const QString &value) {
        std::printf("flushed %s %s %s\n", qPrintable(tag), qPrintable(field), qPrintable(value));
        std::fflush(stdout);
    }

    EventPump &m_pump;
    TCompetitorTable m_table;
    TEventSettings m_settings;
    TEventJournal m_journal;
    int m_id;
    std::mt19937 m_random;
    QStringList m_tags;
    int m_moved = 0;
    unsigned long m_typingMicroseconds = 0;
    bool m_announce = false;
};

int stress(const QStringList &a) {
    SleepingPump pump;
    Worker w(a.at(0), a.at(1).toInt(), a.at(3).toUInt(), pump);
    const int ops = a.at(2).toInt();
    const int compactEvery = a.at(4).toInt();
    w.setTypingPause(3000);
    if (!w.load())
        return 1;
    for (int op = 0; op < ops; ++op) {
        const bool ok = (!w.hasOwn() || w.pick(3) == 0) ? w.add(op) : w.edit(op, false);
        if (!ok)
            return 1;
        if (compactEvery > 0 && op % compactEvery == compactEvery - 1 && !w.compact())
            return 1;
    }
    std::printf("moved %d\ndone\n", w.moved());
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    std::printf("digest %s\n", w.digest().constData());
    return 0;
}

int crash(const QStringList &a) {
    HurriedPump pump;
    Worker w(a.at(0), a.at(1).toInt(), a.at(2).toUInt(), pump);
    const bool byCompaction = a.at(3) == QLatin1String("compact");
    w.setAnnounce(true);
    if (!w.load())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int op = 0;; ++op) {
        const bool ok = (!w.hasOwn() || (!byCompaction && w.pick(4) == 0))
                            ? w.add(op)
                            : w.edit(op, byCompaction);
        if (!ok)
            return 1;
        // A moment with the lock free, or the other worker, retrying every 15 ms, would rarely
        // get it.
        QThread::usleep(2000);
    }
}

int loadWithin(const QStringList &a) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANTA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define ORVANTA_SANITIZED 1
#endif
#endif
#ifdef ORVANTA_SANITIZED
    // A sanitizer's shadow memory counts as data: no limit would leave room for it.
    std::printf("unlimited\n");
    return 0;
#endif
    const rlim_t limit = rlim_t(a.at(1).toInt()) << 20;
    const rlimit data{limit, limit};
    if (setrlimit(RLIMIT_DATA, &data) != 0) {
        std::printf("unlimited\n");
        return 0;
    }
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal(table, settings, pump);
    journal.setDatabasePath(a.at(0));
    const JournalResult r = journal.LoadAllClick();
    if (r.ok)
        std::printf("loaded\n");
    else
        std::printf("failed %s\n", r.error.toUtf8().constData());
    return 0;
}

int addOne(const QStringList &a) {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal(table, settings, pump);
    journal.setDatabasePath(a.at(0));
    if (!journal.loadAllWithoutWriting().ok)
        return 1;
    const QString key = table.NewCompetitorKey();
    const int row = table.AddBlankRecord(key);
    table.SetFieldValue(row, QStringLiteral("SURNAME"), a.at(1));
    journal.QueueChange(row);
    if (!journal.SaveChangesClick().ok)
        return 1;
    std::printf("added %s\n", qPrintable(key));
    return 0;
}

int typeSettings(const QStringList &a) {
    TCompetitorTable table;
    TEventSettings settings;
    SleepingPump pump;
    TEventJournal journal(table, settings, pump);
    journal.setDatabasePath(a.at(0));
    if (!journal.LoadAllClick().ok)
        return 1;
    SettingsWriter writer(journal, [&] { return journal.OptimizationClick(); });
    qint64 now = 0;
    settings.eventTitle = QStringList{a.at(1)};
    writer.noteEdited(now);
    std::printf("typed\n");
    std::fflush(stdout);
    for (int tick = 1;; ++tick) {
        QThread::msleep(50);
        now += 1000; // the main clock's second
        writer.tick(now);
        std::printf("tick %d\n", tick);
        if (!writer.unwritten())
            std::printf("written\n");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 6 && args.first() == QLatin1String("stress"))
        return stress(args.mid(1));
    if (args.size() == 5 && args.first() == QLatin1String("crash"))
        return crash(args.mid(1));
    if (args.size() == 3 && args.first() == QLatin1String("load"))
        return loadWithin(args.mid(1));
    if (args.size() == 3 && args.first() == QLatin1String("add"))
        return addOne(args.mid(1));
    if (args.size() == 3 && args.first() == QLatin1String("settings"))
        return typeSettings(args.mid(1));
    std::fprintf(stderr, "usage: journal_worker stress DB ID OPS SEED COMPACT_EVERY\n"
                         "       journal_worker crash DB ID SEED append|compact\n");
    return 2;
}
