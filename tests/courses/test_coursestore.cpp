// The courses file beside the database: the line format read back as written, two stores on one
// folder seeing each other's courses, unfinished and foreign lines skipped, a file that cannot be
// written.
#include "coursestore.h"
#include "eventpump.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The markers enclose 32 and 33, so the block holds two controls with plain ones on both sides of
// it. The Cyrillic name and class make the text longer in UTF-8 bytes than in characters.
Course sample() {
    Course c;
    c.name = QStringLiteral("Лёгкая 1");
    c.classes = {QStringLiteral("Ж12"), QStringLiteral("M12")};
    c.length = 2450;
    c.climb = 35;
    c.timeLimitSeconds = 3600;
    c.day = QStringLiteral("2");
    c.controls = {{CourseControl::Kind::Control, 31}, {CourseControl::Kind::BlockStart},
                  {CourseControl::Kind::Control, 32}, {CourseControl::Kind::Control, 33},
                  {CourseControl::Kind::BlockEnd},    {CourseControl::Kind::Control, 100}};
    return c;
}

// Classes, length, climb, time limit and day stay at their defaults, which is why the written line
// expected in linesReadBackAsWritten has empty and zero fields.
Course scoreCourse(const QString &name) {
    Course c;
    c.name = name;
    c.kind = Course::Kind::Score;
    c.penaltyPerMinute = 2;
    c.controls = {{CourseControl::Kind::Control, 31, 10}, {CourseControl::Kind::Control, 32, 20}};
    return c;
}

// Keeps the order of the list, so comparing the result checks the places of the courses as well as
// which ones are there.
QStringList names(const QList<Course> &courses) {
    QStringList n;
    for (const Course &c : courses)
        n.append(c.name);
    return n;
}

// Writes the bytes as given, with no line end added. The file is closed when f goes out of scope,
// so the bytes are on disk before a store reads them. QVERIFY returns from the function it stands
// in, hence the void result.
void appendBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(bytes);
}
} // namespace

class CourseStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // A member rather than a local, so it outlives the stores that the tests build on it.
    SleepingPump m_pump;

    QString path() const { return m_dir.filePath(QStringLiteral("event.courses")); }

private Q_SLOTS:
    // Qt Test calls this before each test function. All tests share one folder, so a file left by
    // the previous one would otherwise add its courses; removing a file that is not there does no
    // harm.
    void init() { QFile::remove(path()); }

    void pathIsBesideTheDatabase() {
        QCOMPARE(CourseStore::PathFor(QStringLiteral("/x/y/Cup 2026.txt")),
                 QStringLiteral("/x/y/Cup 2026.courses"));
    }

    void linesReadBackAsWritten() {
        // One course of each kind, because only the score course has points and a penalty, and
        // only the sample has block markers, classes and a day.
        for (const Course &c : {sample(), scoreCourse(QStringLiteral("S"))}) {
            const auto parsed = CourseLine::parse(CourseLine::format(c));
            QVERIFY(parsed);
            QVERIFY(!parsed->deletes);
            QCOMPARE(parsed->course, c);
        }
        // Fixes the text itself, which a round trip alone would not: a change made to both format
        // and parse would still read back, but not files already written. The penalty 2 is the
        // last of the four numbers, and 31=10 is control 31 worth 10 points.
        QCOMPARE(CourseLine::format(scoreCourse(QStringLiteral("S"))),
                 QStringLiteral("course\tS\t\tscore\t0\t0\t0\t2\t\t31=10 32=20\tend"));
    }

    void brokenLinesDoNotParse_data() {
        QTest::addColumn<QString>("line");
        const QString whole = CourseLine::format(sample());
        // Five characters are the tab, the word end and the last character of the controls. What
        // remains can still look like a whole list, so the missing end mark has to give it away.
        QTest::newRow("cut short") << whole.left(whole.size() - 5);
        // Cuts at the space before the last control, so the list stops between two controls and no
        // number is damaged.
        QTest::newRow("cut in the controls") << whole.left(whole.lastIndexOf(u' '));
        QTest::newRow("no name") << QStringLiteral("course\t\t\tline\t0\t0\t0\t0\t\t31\tend");
        QTest::newRow("kind unknown") << QStringLiteral("course\tA\t\tloop\t0\t0\t0\t0\t\t31\tend");
        QTest::newRow("length not a number")
            << QStringLiteral("course\tA\t\tline\t2.5\t0\t0\t0\t\t31\tend");
        QTest::newRow("control not a number")
            << QStringLiteral("course\tA\t\tline\t0\t0\t0\t0\t\t31 x\tend");
        QTest::newRow("another file's line") << QStringLiteral("101\t10:00:00\t1");
    }
    void brokenLinesDoNotParse() {
        QFETCH(QString, line);
        QVERIFY(!CourseLine::parse(line));
    }

    void namesLoseTheirBreaks() {
        Course c = sample();
        // A tab separates fields and a line break ends the line, so neither may survive inside a
        // name. The inner tab becomes a space and the outer blanks go: " A\tB\n" gives "A B".
        c.name = QStringLiteral(" A\tB\n");
        // The comma comes back as a space, so one class is not taken for two, and the blank class
        // is dropped.
        c.classes = {QStringLiteral("M,21"), QStringLiteral("  ")};
        const auto parsed = CourseLine::parse(CourseLine::format(c));
        QVERIFY(parsed);
        QCOMPARE(parsed->course.name, QStringLiteral("A B"));
        QCOMPARE(parsed->course.classes, QStringList{QStringLiteral("M 21")});
    }

    void twoStoresShareTheFile() {
        CourseStore first(m_pump), second(m_pump);
        first.setPath(path());
        second.setPath(path());
        QVERIFY(second.courses().isEmpty());
        QVERIFY2(first.save(sample()), qPrintable(first.error()));
        QVERIFY2(second.save(scoreCourse(QStringLiteral("S"))), qPrintable(second.error()));
        // The first store lists S without a call to refresh, so courses() itself has to pick up
        // what the other store wrote.
        QCOMPARE(names(first.courses()), QStringList({sample().name, QStringLiteral("S")}));
        QCOMPARE(second.courses(), first.courses());

        // A course saved again keeps its place; a renamed one leaves its old name.
        Course changed = sample();
        // Makes the course differ from the one stored, so that find below fails if the older line
        // still wins.
        changed.controls.removeLast();
        QVERIFY(second.save(changed, changed.name));
        QVERIFY(first.refresh());
        QCOMPARE(first.find(changed.name), changed);
        Course renamed = scoreCourse(QStringLiteral("S2"));
        QVERIFY(first.save(renamed, QStringLiteral("S")));
        QCOMPARE(names(second.courses()), QStringList({sample().name, QStringLiteral("S2")}));
        QVERIFY(second.remove(sample().name));
        QCOMPARE(names(first.courses()), QStringList{QStringLiteral("S2")});
        // The call to courses() just above has already taken in the removal, so refresh has
        // nothing new to report.
        QVERIFY(!first.refresh());
    }

    void unfinishedLastLineIsSkippedAndEnded() {
        CourseStore store(m_pump), reader(m_pump);
        store.setPath(path());
        reader.setPath(path());
        QVERIFY(store.save(scoreCourse(QStringLiteral("S"))));
        // A terminal died while appending a course line.
        const QByteArray line = CourseLine::format(sample()).toUtf8();
        // Drops the end mark and the two bytes before it, all plain ASCII, so no Cyrillic letter
        // is split. No line end follows, which leaves the next writer in the middle of a line.
        appendBytes(path(), line.left(line.size() - 6));
        QCOMPARE(names(reader.courses()), QStringList{QStringLiteral("S")});
        // The next writer ends that line, which stays unreadable, and its own line reads.
        QVERIFY(store.save(scoreCourse(QStringLiteral("T"))));
        QCOMPARE(names(reader.courses()), QStringList({QStringLiteral("S"), QStringLiteral("T")}));
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One line end each for S, the unfinished line and T.
        QCOMPARE(f.readAll().count("\r\n"), 3);
    }

    void failedWriteSaysWhyAndKeepsNothing() {
        CourseStore store(m_pump);
        // The folder "gone" is never created, so the file cannot be opened for writing.
        store.setPath(m_dir.filePath(QStringLiteral("gone/event.courses")));
        QVERIFY(!store.save(sample()));
        QVERIFY(store.error().contains(QStringLiteral("cannot be written")));
        QVERIFY(store.courses().isEmpty());
        // A store that was never given a path has to refuse the save too.
        CourseStore none(m_pump);
        QVERIFY(!none.save(sample()));
    }
};

QTEST_GUILESS_MAIN(CourseStoreTest)
#include "test_coursestore.moc"
