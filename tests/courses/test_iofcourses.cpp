// Courses read from IOF XML 3.0 CourseData: a course-setting program's file (valid against the
// schema), both namespaces of the standard, and the files refused.
#include "iofcourses.h"
#include "iofschema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// COURSES_FIXTURES is a string literal set by the build; the compiler joins it to the file name.
const QString Fixture = QStringLiteral(COURSES_FIXTURES "/coursedata.xml");

// Gives empty bytes when the file cannot be opened, so the reading test then fails with the
// reader's error.
QByteArray fixture() {
    QFile f(Fixture);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CourseControl control(int code, int points = 0) {
    return {CourseControl::Kind::Control, code, points};
}
} // namespace

class IofCoursesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fixtureIsCourseData() {
        // missing() gives the reason why validation cannot run here. The test is then skipped, not
        // failed, and the reading tests below still run.
        if (const QString why = IofSchema::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QCOMPARE(IofSchema::validateFile(Fixture), QString());
    }

    void readsCoursesControlsAndClasses_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("http") << fixture();
        QByteArray https = fixture();
        // Changes only the copy in memory, so both rows hold the same courses and must meet the
        // same expectations.
        https.replace("http://www.orienteering", "https://www.orienteering");
        QTest::newRow("https") << https;
    }
    void readsCoursesControlsAndClasses() {
        QFETCH(QByteArray, xml);
        const IofCourses::Result r = IofCourses::read(xml);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.courses.size(), 2);
        // Counts pairs of class and course, not courses: two classes on the first and one on the
        // second make 3.
        QCOMPARE(r.assignments, 3);
        const Course &line = r.courses.at(0);
        QCOMPARE(line.name, QStringLiteral("Лёгкая"));
        QCOMPARE(line.kind, Course::Kind::Line);
        QCOMPARE(line.classes, QStringList({QStringLiteral("Ж12"), QStringLiteral("M12")}));
        QCOMPARE(line.length, 2450);
        QCOMPARE(line.climb, 35);
        const QList<CourseControl> expected = {
            control(31), {CourseControl::Kind::BlockStart}, control(32),
            control(33), {CourseControl::Kind::BlockEnd},   control(34)};
        QCOMPARE(line.controls, expected);
        const Course &score = r.courses.at(1);
        QCOMPARE(score.kind, Course::Kind::Score);
        QCOMPARE(score.classes, QStringList{QStringLiteral("Open")});
        // Control 33 is in both courses, worth 10 points here and none in the line course, so
        // points belong to a control's use in a course and not to its code.
        QCOMPARE(score.controls, (QList<CourseControl>{control(33, 10), control(35, 20)}));
    }

    void refusesOtherFiles_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        const QString notCourses = QStringLiteral("no IOF XML 3.0 course data");
        // The namespace is right but the root element is another one; the next row has the right
        // root name in a foreign namespace. Both must be refused, so neither check can stand in
        // for the other.
        QTest::newRow("start list") << QByteArray("<StartList xmlns=\"http://www.orienteering.org/"
                                                  "datastandard/3.0\" iofVersion=\"3.0\"/>")
                                    << notCourses;
        QTest::newRow("other namespace")
            << QByteArray("<CourseData xmlns=\"urn:other\"><RaceCourseData/></CourseData>")
            << notCourses;
        QTest::newRow("not XML") << QByteArray("course\tA\t\tline") << QStringLiteral("XML");
        QByteArray cut = fixture();
        // Ten characters into the tag leaves "<ClassCour", so the document breaks off inside a
        // tag.
        cut.truncate(cut.indexOf("<ClassCourseAssignment>") + 10);
        QTest::newRow("cut short") << cut << QStringLiteral("not readable XML");
    }
    void refusesOtherFiles() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        const IofCourses::Result r = IofCourses::read(xml);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
        // A refused file hands back no courses at all, not even those that came before the point
        // where reading failed.
        QVERIFY(r.courses.isEmpty());
    }

    void refusesALargeFileBeforeReadingIt() {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("big.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing 64 MB of content. One byte over the limit is
        // the smallest size that must be refused.
        QVERIFY(f.resize(IofCourses::MaxBytes + 1));
        f.close();
        const IofCourses::Result r = IofCourses::readFile(f.fileName());
        QVERIFY(r.error.contains(QStringLiteral("64 MB")));
        // A file that is not there gets its own message, distinct from the one about size.
        QVERIFY(IofCourses::readFile(dir.filePath(QStringLiteral("none.xml")))
                    .error.contains(QStringLiteral("cannot be read")));
    }
};

QTEST_GUILESS_MAIN(IofCoursesTest)
#include "test_iofcourses.moc"
