// orvanta-cli's data commands, run as the real program on files in a temporary folder.
#include "cli/clirun.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A one-day event: the header, a title line and two competitors, the second one edited once
// since the last compaction (its later line must win).
const QByteArray kEvent = QByteArrayLiteral(
    "\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n"
    "t000000\tCup\r\n"
    "c000000\t101\tМ21\tИванов\tИван\tАзимут\t \t1990\tкмс\t \t500\t \t \t \t \t \t \t10:00:00\t1"
    "\t \t\r\n"
    "c000003\t102\tЖ21\tПетрова\tАнна\t \t \t1992\t \t \t500\t \t \t \t \t \t \t10:01:00\t2\t \t"
    "\r\n"
    "c000003\t102\tЖ21\tПетрова\tАнна\t \t \t1992\t \t \t500\t500\t \t \t \t \t \t10:02:00\t2"
    "\t \t\r\n");

// The same event as an older tool wrote it: Windows-1251, no byte-order mark.
QByteArray inCodePage1251(const QByteArray &utf8) {
    QByteArray out;
    for (const QChar c : QString::fromUtf8(utf8)) {
        if (c.unicode() >= 0x0410 && c.unicode() <= 0x044F)
            out += char(0xC0 + (c.unicode() - 0x0410));
        else if (c.unicode() < 0x80)
            out += char(c.unicode());
    }
    return out;
}
const QByteArray kEvent1251 = inCodePage1251(kEvent.mid(3));

// Spare ids for commands run as other users (the tests that need them run as root): users A and
// B, each with a group of its own and both in the group Shared; user C in none of them.
constexpr gid_t Shared = 40000;
struct User {
    uid_t uid;
    bool inShared;
};
constexpr User A{40001, true}, B{40002, true}, C{40003, false};

bool setOwner(const QString &path, uid_t uid, gid_t gid, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), uid, gid) == 0 && ::chmod(native.constData(), mode) == 0;
}

struct stat statOf(const QString &path) {
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    // The command run as another user (root only).
    static CliRun cliAs(const User &user, const QStringList &args) {
        return runCli(args, QProcessEnvironment::systemEnvironment(), [user] {
            const gid_t groups[] = {Shared};
            if (::setgroups(user.inShared ? 1 : 0, groups) != 0 || ::setgid(user.uid) != 0 ||
                ::setuid(user.uid) != 0)
                ::_exit(125);
        });
    }

    // A folder beside the test's database, open to other users as `mode` says.
    QString folderFor(gid_t group, mode_t mode) {
        const QString folder = m_dir.filePath(QStringLiteral("shared"));
        QDir(folder).removeRecursively();
        [&] {
            QVERIFY(setOwner(m_dir.path(), 0, 0, 0755));
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(setOwner(folder, 0, group, mode));
        }();
        return folder;
    }

    static QByteArray contents(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    QString backup() const { return m_dir.filePath(QStringLiteral("event.bak")); }

    // The lines of the file as a compaction wrote them: without the byte-order mark, the
    // generation line (which readers skip) and the CR of each line end.
    static QByteArray compactedAsDumped(QByteArray file) {
        if (file.startsWith("\xEF\xBB\xBF"))
            file.remove(0, 3);
        if (file.startsWith("g"))
            file.remove(0, file.indexOf('\n') + 1);
        return file.replace("\r\n", "\n");
    }

    QByteArray dump() {
        const CliRun r = runCli({QStringLiteral("dump"), m_db});
        [&] { QCOMPARE(r.exitCode, 0); }();
        return r.out;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("event.riridur"));
        QFile::remove(backup());
        write(m_db, kEvent);
    }

    void dumpWritesTheCompactionsLinesAndChangesNothing() {
        const CliRun r = runCli({QStringLiteral("dump"), m_db});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QCOMPARE(contents(m_db), kEvent);
        QVERIFY(!QFile::exists(backup()));
        QVERIFY(!r.out.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!r.out.contains('\r'));
        QVERIFY(r.out.contains("10:02:00"));
        QVERIFY(!r.out.contains("10:01:00"));

        QCOMPARE(runCli({QStringLiteral("compact"), m_db}).exitCode, 0);
        QCOMPARE(r.out, compactedAsDumped(contents(m_db)));
        QCOMPARE(contents(backup()).left(3), QByteArray("\xEF\xBB\xBF"));
    }

    // compact tells what its load passed over: the lines skipped, and a last line without its
    // line end, which only the backup keeps.
    void compactPrintsWhatTheLoadSkipped_data() {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("clean") << QByteArray() << QByteArray("skipped lines: 0\n");
        QTest::newRow("foreign lines and a torn one")
            << QByteArray("x000001\tforeign\r\nno tab\r\nc000009\ttorn")
            << QByteArray("skipped lines: 2\nunfinished last line kept in the backup only\n");
    }
    void compactPrintsWhatTheLoadSkipped() {
        QFETCH(QByteArray, extra);
        QFETCH(QByteArray, out);
        write(m_db, kEvent + extra);
        const CliRun r = runCli({QStringLiteral("compact"), m_db});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out);
        QCOMPARE(contents(backup()), kEvent + extra);
    }

    void addAppendsANewCompetitorAndPrintsItsKey() {
        const CliRun r =
            runCli({QStringLiteral("add"), m_db, QStringLiteral("NUMBER=103"),
                    QStringLiteral("SURNAME=  Сидоров "), QStringLiteral("START=10:05")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("c000004\n"));
        const QByteArray file = contents(m_db);
        QVERIFY(file.startsWith(kEvent));            // appended, not rewritten
        QStringList record(20, QStringLiteral(" ")); // a new one-day record ends with ""
        record[0] = QStringLiteral("103");
        record[2] = QStringLiteral("Сидоров");
        record[16] = QStringLiteral("10:05:00");
        record[19] = QString();
        QCOMPARE(file.mid(kEvent.size()),
                 "c000004\t" + record.join(QLatin1Char('\t')).toUtf8() + "\r\n");
        QVERIFY(!QFile::exists(backup()));
    }

    // Several adds at once on one file: every competitor is in it, each under the key its command
    // printed. (The commands serialise on the lock; a key clash between them is not forced here.)
    void concurrentAddsPrintTheirFinalKeys() {
        std::vector<std::unique_ptr<QProcess>> adds;
        for (int i = 0; i < 12; ++i) {
            adds.push_back(std::make_unique<QProcess>());
            adds.back()->start(QStringLiteral(ORVANTA_CLI),
                               {QStringLiteral("add"), m_db, QStringLiteral("NAME=add%1").arg(i)});
        }
        QHash<QByteArray, QByteArray> nameByKey;
        for (int i = 0; i < int(adds.size()); ++i) {
            QProcess &p = *adds[size_t(i)];
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            const QByteArray key = p.readAllStandardOutput().trimmed();
            QVERIFY2(!nameByKey.contains(key), key.constData());
            nameByKey.insert(key, "add" + QByteArray::number(i));
        }
        for (const QByteArray &line : dump().split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() > 4 && nameByKey.contains(f.at(0)))
                QCOMPARE(f.at(4), nameByKey.take(f.at(0)));
        }
        QVERIFY2(nameByKey.isEmpty(), nameByKey.keys().join(' ').constData());
    }

    void setChangesFieldsOfOneCompetitor() {
        const CliRun r = runCli({QStringLiteral("set"), m_db, QStringLiteral("c000000"),
                                 QStringLiteral("COMMENT=клуб \"Север\""), QStringLiteral("ZABEG="),
                                 QStringLiteral("START=9:05:30")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        const QByteArray appended = contents(m_db).mid(kEvent.size());
        QVERIFY2(appended.startsWith("c000000\t101\t"), appended.constData());
        QVERIFY(appended.contains("\t\"клуб \"\"Север\"\"\"\t"));
        QVERIFY(appended.endsWith("\t09:05:30\t \t \t\r\n")); // the group is blank now
        QVERIFY(dump().contains("\"клуб \"\"Север\"\"\""));
    }

    // A number another competitor holds is refused with one line naming the holder, and
    // nothing is written; a competitor's own number again is accepted.
    void numberHeldByAnotherIsRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("holder"); // empty: accepted
        QTest::newRow("set, another's") << QStringList{"set", "c000000", "NUMBER=102"}
                                        << QByteArray("number 102 is held by c000003 (Петрова)");
        QTest::newRow("set, own") << QStringList{"set", "c000000", "NUMBER=101", "NAME=Пётр"}
                                  << QByteArray();
        QTest::newRow("set, free") << QStringList{"set", "c000000", "NUMBER=7"} << QByteArray();
        QTest::newRow("add, held") << QStringList{"add", "NUMBER=101", "SURNAME=Новиков"}
                                   << QByteArray("number 101 is held by c000000 (Иванов)");
        QTest::newRow("add, free") << QStringList{"add", "NUMBER=7"} << QByteArray();
    }
    void numberHeldByAnotherIsRefused() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, holder);
        args.insert(1, m_db);
        const CliRun r = runCli(args);
        if (holder.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            QVERIFY(contents(m_db).size() > kEvent.size());
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, "orvanta-cli: " + holder + "\n");
        QVERIFY(r.out.isEmpty());
        QCOMPARE(contents(m_db), kEvent);
    }

    // Eight processes give one number to eight competitors at once: exactly one gets it, each
    // other exits 1 naming the one that holds it, and the file gives it to that one alone.
    void numberRaceHasOneWinner() {
        QByteArray event = kEvent.left(kEvent.indexOf("c000000"));
        for (int i = 0; i < 8; ++i)
            event +=
                cliRecord(qPrintable(QStringLiteral("c%1").arg(i + 10, 6, 10, QLatin1Char('0'))),
                          {QByteArray::number(200 + i), "М21", "Runner" + QByteArray::number(i)});
        write(m_db, event);
        std::vector<std::unique_ptr<QProcess>> sets;
        for (int i = 0; i < 8; ++i) {
            sets.push_back(std::make_unique<QProcess>());
            sets.back()->start(QStringLiteral(ORVANTA_CLI),
                               {QStringLiteral("set"), m_db,
                                QStringLiteral("c%1").arg(i + 10, 6, 10, QLatin1Char('0')),
                                QStringLiteral("NUMBER=777")});
        }
        QList<int> winners;
        QByteArrayList refusals;
        for (int i = 0; i < 8; ++i) {
            QProcess &p = *sets[size_t(i)];
            QVERIFY(p.waitForFinished(60000));
            if (p.exitCode() == 0)
                winners << i;
            else
                refusals << p.readAllStandardError();
            QCOMPARE(p.exitCode() == 0 || p.exitCode() == 1, true);
        }
        QCOMPARE(winners.size(), 1);
        const QByteArray winner =
            "c" + QByteArray::number(winners.first() + 10).rightJustified(6, '0');
        const QByteArray named = "orvanta-cli: number 777 is held by " + winner + " (Runner" +
                                 QByteArray::number(winners.first()) + ")\n";
        for (const QByteArray &refusal : std::as_const(refusals))
            QCOMPARE(refusal, named);
        int holders = 0;
        for (const QByteArray &line : dump().split('\n'))
            if (line.startsWith('c') && line.split('\t').value(1) == "777") {
                ++holders;
                QCOMPARE(line.left(7), winner);
            }
        QCOMPARE(holders, 1);
    }

    // Eight processes change eight different fields of one competitor at once: each changes
    // only its field of the record as the file holds it then, so all eight are in the file.
    void concurrentSetsOfOneCompetitorKeepEveryField() {
        const QStringList fields = {"TEAM",  "REGION",  "COUNTRY", "COMMENT",
                                    "PHONE", "PAYMENT", "ZABEG",   "BORNYEAR"};
        std::vector<std::unique_ptr<QProcess>> sets;
        for (const QString &field : fields) {
            sets.push_back(std::make_unique<QProcess>());
            sets.back()->start(QStringLiteral(ORVANTA_CLI),
                               {QStringLiteral("set"), m_db, QStringLiteral("c000000"),
                                field + QStringLiteral("=by") + field});
        }
        for (const auto &p : sets) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QByteArray all = dump();
        const qsizetype at = all.indexOf("c000000");
        const QByteArray line = all.mid(at, all.indexOf('\n', at) - at);
        for (const QString &field : fields)
            QVERIFY2(line.contains(QByteArray("\tby" + field.toUtf8())), line.constData());
        QVERIFY(line.contains("\tИванов\t"));
    }

    void deleteRemovesTheCompetitorByCompaction() {
        QCOMPARE(runCli({QStringLiteral("delete"), m_db, QStringLiteral("c000003")}).exitCode, 0);
        const QByteArray file = contents(m_db);
        QVERIFY(file.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!file.contains("c000003"));
        QVERIFY(file.contains("c000000\t101\t"));
        QCOMPARE(compactedAsDumped(file), dump());
    }

    // A file an older tool wrote in Windows-1251 reads as the terminal's load reads it, and a
    // command that changes it leaves a UTF-8 file behind, with the old bytes in the backup.
    void codePage1251FileReadsAsTheLoadReadsIt() {
        write(m_db, kEvent1251);
        const QByteArray before = dump();
        QVERIFY2(before.contains("Иванов") && !before.contains("\xEF\xBF\xBD"), before.constData());
        QCOMPARE(contents(m_db), kEvent1251);
        QVERIFY(!QFile::exists(backup()));
        QCOMPARE(runCli({QStringLiteral("compact"), m_db}).exitCode, 0);
        QCOMPARE(dump(), before);
    }

    void changesOfA1251FileKeepItsTexts_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected"); // in the dump afterwards
        QTest::newRow("add") << QStringList{"add", "SURNAME=Сидоров"} << QByteArray("Сидоров");
        QTest::newRow("set") << QStringList{"set", "c000003", "NAME=Мария"}
                             << QByteArray("Петрова\tМария");
        QTest::newRow("delete") << QStringList{"delete", "c000003"} << QByteArray("Иванов\tИван");
    }
    void changesOfA1251FileKeepItsTexts() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        write(m_db, kEvent1251);
        args.insert(1, m_db);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 0);
        const QByteArray file = contents(m_db);
        QVERIFY(file.startsWith("\xEF\xBB\xBF"));
        QVERIFY2(!file.contains("\xEF\xBF\xBD"), file.constData()); // no replacement characters
        QVERIFY(QString::fromUtf8(file.mid(3)).toUtf8() == file.mid(3)); // UTF-8 throughout
        const QByteArray after = dump();
        QVERIFY2(after.contains(expected), after.constData());
        QVERIFY(after.contains("Иванов\tИван\tАзимут"));
        // The backup holds the event as it was before the command.
        const QString old = m_dir.filePath(QStringLiteral("old.riridur"));
        QFile::remove(old);
        QVERIFY(QFile::copy(backup(), old));
        const CliRun before = runCli({QStringLiteral("dump"), old});
        QCOMPARE(before.exitCode, 0);
        QVERIFY(before.out.contains("Петрова\tАнна"));
        QVERIFY(before.out.contains("Иванов\tИван\tАзимут"));
    }

    // Two users of one group share a database in a folder of that group: each adds, changes,
    // deletes and compacts, whoever of them made the lock file, the backup or the last
    // compacted file.
    void twoUsersShareADatabase() {
        if (::geteuid() != 0)
            QSKIP("needs root to run the commands as two other users; test_databaselock checks "
                  "the permission bits");
        const QString db = folderFor(Shared, 0770) + QStringLiteral("/event.riridur");
        write(db, kEvent);
        QVERIFY(setOwner(db, A.uid, Shared, 0660));
        const struct {
            User user;
            QStringList args;
        } steps[] = {
            {A, {"add", db, "SURNAME=FromA"}},
            {B, {"add", db, "SURNAME=FromB"}},
            {B, {"set", db, "c000000", "NAME=ByB"}},
            {B, {"delete", db, "c000003"}},
            {A, {"set", db, "c000000", "CLASS=ByA"}},
            {A, {"compact", db}},
            {B, {"compact", db}},
            {A, {"add", db, "SURNAME=Again"}},
        };
        for (const auto &step : steps) {
            const CliRun r = cliAs(step.user, step.args);
            QVERIFY2(r.exitCode == 0,
                     qPrintable(QString::number(step.user.uid) + u' ' + step.args.join(u' ') +
                                u": " + QString::fromUtf8(r.err)));
        }
        const CliRun r = cliAs(B, {QStringLiteral("dump"), db});
        QCOMPARE(r.exitCode, 0);
        for (const char *text : {"FromA", "FromB", "Again", "101\tByA\tИванов\tByB"})
            QVERIFY2(r.out.contains(text), text);
        QVERIFY(!r.out.contains("c000003"));
        for (const QString &path : QStringList{db, db + QStringLiteral(".lock"),
                                               db.left(db.size() - 7) + QStringLiteral("bak")}) {
            const struct stat st = statOf(path);
            QCOMPARE(int(st.st_mode & 0777), 0660);
            QCOMPARE(st.st_gid, Shared);
        }
    }

    // A user who may read the database but write neither its folder nor its lock file can
    // still read it; writing it fails and changes nothing.
    void readerWithoutWriteAccess_data() {
        QTest::addColumn<bool>("lockFileExists");
        QTest::newRow("no lock file, folder read-only") << false;
        QTest::newRow("lock file of another user") << true;
    }
    void readerWithoutWriteAccess() {
        QFETCH(bool, lockFileExists);
        if (::geteuid() != 0)
            QSKIP("needs root to run the commands as another user");
        const QString db = folderFor(0, 0755) + QStringLiteral("/event.riridur");
        write(db, kEvent);
        QVERIFY(setOwner(db, 0, 0, 0644));
        if (lockFileExists) {
            write(db + QStringLiteral(".lock"), QByteArray());
            QVERIFY(setOwner(db + QStringLiteral(".lock"), 0, 0, 0644));
        }
        const CliRun read = cliAs(C, {QStringLiteral("dump"), db});
        QVERIFY2(read.exitCode == 0, read.err.constData());
        QCOMPARE(QFile::exists(db + QStringLiteral(".lock")), lockFileExists);
        const CliRun written = cliAs(
            C, {QStringLiteral("set"), db, QStringLiteral("c000000"), QStringLiteral("NAME=x")});
        QCOMPARE(written.exitCode, 1);
        QCOMPARE(contents(db), kEvent);
        QCOMPARE(read.out, runCli({QStringLiteral("dump"), db}).out);
    }

    void badArgumentsWriteNothing_data() {
        QTest::addColumn<QStringList>("args");
        const QString db = QStringLiteral("DB");
        QTest::newRow("unknown field") << QStringList{"add", db, "NUMBER=1", "RESULT=x"};
        QTest::newRow("no '='") << QStringList{"add", db, "NUMBER"};
        QTest::newRow("lower-case field") << QStringList{"set", db, "c000000", "name=x"};
        QTest::newRow("unknown key, set") << QStringList{"set", db, "c000001", "NAME=x"};
        QTest::newRow("unknown key, delete") << QStringList{"delete", db, "c000001"};
        QTest::newRow("missing file") << QStringList{"dump", "missing.riridur"};
        QTest::newRow("missing file, add") << QStringList{"add", "missing.riridur", "NAME=x"};
        QTest::newRow("dump, extra argument") << QStringList{"dump", db, db};
        QTest::newRow("compact, no file given") << QStringList{"compact"};
        QTest::newRow("add, no field") << QStringList{"add", db};
        QTest::newRow("set, no field") << QStringList{"set", db, "c000000"};
        QTest::newRow("delete, no key") << QStringList{"delete", db};
        QTest::newRow("add, no time of day") << QStringList{"add", db, "START=9.05"};
        QTest::newRow("set, past midnight") << QStringList{"set", db, "c000000", "START=24:10"};
    }

    void badArgumentsWriteNothing() {
        QFETCH(QStringList, args);
        for (QString &a : args) {
            if (a == QLatin1String("DB"))
                a = m_db;
            else if (a.endsWith(QLatin1String(".riridur")))
                a = m_dir.filePath(a);
        }
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("orvanta-cli: "));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(contents(m_db), kEvent);
        QVERIFY(!QFile::exists(backup()));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.riridur"))));
    }

    // The lock beside the database cannot be made (a folder stands in its place): the commands
    // that read or write fail and the file stays as it was.
    void unusableLockFailsWithoutWriting_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("dump") << QStringList{"dump"};
        QTest::newRow("set") << QStringList{"set", "c000000", "NAME=x"};
        QTest::newRow("compact") << QStringList{"compact"};
    }

    void unusableLockFailsWithoutWriting() {
        QFETCH(QStringList, args);
        const QString lock = m_db + QStringLiteral(".lock");
        QFile::remove(lock);
        QVERIFY(QDir().mkdir(lock));
        args.insert(1, m_db);
        const CliRun r = runCli(args);
        QDir().rmdir(lock);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(contents(m_db), kEvent);
        QVERIFY(!QFile::exists(backup()));
    }

    // A current day beyond the number of days addresses columns the records do not have.
    void missingColumnFailsWithoutWriting_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("add") << QStringList{"add", "NAME=x"};
        QTest::newRow("set") << QStringList{"set", "c000000", "START=10:00:00"};
    }

    void missingColumnFailsWithoutWriting() {
        QFETCH(QStringList, args);
        QByteArray event = kEvent;
        event.replace("\tv5.01\t1\t1\t", "\tv5.01\t1\t2\t");
        write(m_db, event);
        args.insert(1, m_db);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(contents(m_db), event);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
