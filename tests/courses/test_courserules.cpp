// The course editor's rules without windows: the lines of a new course, the point list's
// button rule, Enter by focus, the point editor's set-up and height, and the point list model.
#include "coursepointmodel.h"
#include "courserules.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace CourseRules;

// Checks the plain functions and the list model behind the two editors, with strings and numbers
// in place of windows. Most tests come in pairs: the slot ending in _data fills a table, and its
// partner runs once for each row and compares one result. The last test loads the model from point
// lines and reads them back through its roles. Rows with index -1, a single point or an empty list
// fix the behaviour at the edges.
class CourseRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newCourseHoldsStartAndFinish() {
        const QStringList points = newCoursePoints();
        QCOMPARE(points, QStringList({QStringLiteral("S1;START;0;0;0;0;0;0;0;NO;;;"),
                                      QStringLiteral("F1;FINISH;0;0;0;0;0;0;0;NO;;;")}));
        for (const QString &line : points)
            QCOMPARE(line.split(u';').size(), PointFieldCount);
    }

    void pointFields_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("expected");
        const QString s1 = newCoursePoints().at(0);
        QTest::newRow("name") << s1 << 0 << "S1";
        QTest::newRow("kind") << s1 << 1 << "START";
        QTest::newRow("zero") << s1 << 8 << "0";
        QTest::newRow("no") << s1 << 9 << "NO";
        QTest::newRow("empty last") << s1 << 12 << "";
        // Index 12 is the last field and 13 doesn't exist, yet both give an empty string, so a
        // caller can't tell an empty field from a missing one.
        QTest::newRow("past the end") << s1 << 13 << "";
        // Split at every ";": blanks belong to the field, empty fields count.
        QTest::newRow("blank kept") << " C 31 ; CONTROL" << 0 << " C 31 ";
        QTest::newRow("empty name") << ";FINISH" << 1 << "FINISH";
        QTest::newRow("short line") << "S1" << 1 << "";
    }
    void pointFields() {
        QFETCH(QString, line);
        QFETCH(int, field);
        QFETCH(QString, expected);
        QCOMPARE(pointField(line, field), expected);
    }

    void pointButtonsFollowSelection_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("remove");
        QTest::newRow("start of two") << 0 << 2 << true << false;
        QTest::newRow("finish of two") << 1 << 2 << false << false;
        QTest::newRow("first of four") << 0 << 4 << true << false;
        // Removing is allowed only strictly between the ends: indexes 1 and 2 of four qualify, 0
        // and 3 don't.
        QTest::newRow("inner of four") << 1 << 4 << true << true;
        QTest::newRow("last inner of four") << 2 << 4 << true << true;
        QTest::newRow("last of four") << 3 << 4 << false << false;
        QTest::newRow("none of two") << -1 << 2 << true << false;
        // A single point is also the last one, and nothing may be added after the last.
        QTest::newRow("only point") << 0 << 1 << false << false;
        // Comparing the selection with count - 1 alone would go wrong here: both are -1, which
        // would look like the last point and turn adding off.
        QTest::newRow("empty list") << -1 << 0 << true << false;
    }
    void pointButtonsFollowSelection() {
        QFETCH(int, selected);
        QFETCH(int, count);
        QFETCH(bool, add);
        QFETCH(bool, remove);
        const PointButtons b = pointButtons(selected, count);
        QCOMPARE(b.addCP, add);
        QCOMPARE(b.removeCP, remove);
    }

    void enterByFocus_data() {
        QTest::addColumn<EnterFocus>("focus");
        QTest::addColumn<EnterAction>("action");
        QTest::newRow("time limit") << EnterFocus::TimeLimit << EnterAction::CloseEditor;
        QTest::newRow("point list") << EnterFocus::PointList << EnterAction::OpenPoint;
        // Other stands for every control without a rule of its own; there Enter only moves the
        // focus on.
        QTest::newRow("other") << EnterFocus::Other << EnterAction::NextControl;
    }
    void enterByFocus() {
        QFETCH(EnterFocus, focus);
        QFETCH(EnterAction, action);
        QCOMPARE(enterAction(focus), action);
    }

    void pointEditorSetupByPoint_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("endPoint");
        QTest::addColumn<int>("height"); // with a panel 120 high, the window 400 high before
        QTest::newRow("start") << 0 << 2 << QStringList{StartLabel} << true << 270;
        QTest::newRow("finish") << 1 << 2 << QStringList{FinishLabel} << true << 270;
        QTest::newRow("finish of five") << 4 << 5 << QStringList{FinishLabel} << true << 270;
        // An inner point gets no type and leaves the panels and the height alone.
        QTest::newRow("inner") << 2 << 5 << QStringList{} << false << 400;
        // Index 0 is both the first and the last of one, so both labels are offered, the start
        // before the finish.
        QTest::newRow("single point is both")
            << 0 << 1 << QStringList{StartLabel, FinishLabel} << true << 270;
        QTest::newRow("none selected") << -1 << 2 << QStringList{} << false << 400;
        // An index equal to the count is already outside the list. Like -1, it is treated as no
        // end point instead of being moved to the finish.
        QTest::newRow("past the end") << 2 << 2 << QStringList{} << false << 400;
    }
    void pointEditorSetupByPoint() {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QStringList, types);
        QFETCH(bool, endPoint);
        QFETCH(int, height);
        const PointEditorSetup setup = pointEditorSetup(index, count);
        QCOMPARE(setup.typeLabels, types);
        QCOMPARE(setup.endPoint, endPoint);
        // The arguments are the panel's height and the window's present height. An end point gives
        // 120 + 150 = 270; any other returns the 400 unchanged.
        QCOMPARE(setup.height(120, 400), height);
    }

    void modelShowsNamesAndKinds() {
        CoursePointModel model;
        // Attached before the first setLines(), so the tester also watches the model's signals
        // while the rows are replaced. QtTest mode turns a broken model rule into a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Lines without useful content still take a row each, giving 4, so that row numbers keep
        // matching positions in the course's lines.
        model.setLines(newCoursePoints() << QStringLiteral(";;") << QString());
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("S1"));
        QCOMPARE(model.index(0).data(CoursePointModel::KindRole).toString(), StartKind);
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("F1"));
        QCOMPARE(model.index(1).data(CoursePointModel::KindRole).toString(), FinishKind);
        QCOMPARE(model.index(1).data(CoursePointModel::LineRole).toString(),
                 newCoursePoints().at(1));
        QCOMPARE(model.index(2).data(CoursePointModel::KindRole).toString(), QString());
        QCOMPARE(model.index(3).data().toString(), QString());
        // The list is flat: an item used as a parent has no rows below it, as Qt expects of a list
        // model.
        QCOMPARE(model.rowCount(model.index(0)), 0);
        // setLines() replaces the rows and doesn't append, so an empty list clears the model.
        model.setLines({});
        QCOMPARE(model.rowCount(), 0);
    }
};

// The guiless main creates only a QCoreApplication, so a test that needs a widget can't be added
// here.
QTEST_GUILESS_MAIN(CourseRulesTest)
#include "test_courserules.moc"
