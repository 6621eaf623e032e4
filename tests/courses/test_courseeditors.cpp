// The course editor and the control point editor as a user meets them: the points and their
// buttons under clicks and keys, Enter and Esc, the point editor opened from a point with its
// type, panels and height, the drawing of the point list, and nothing kept between courses.
#include "courseeditor.h"
#include "coursepointdelegate.h"
#include "coursepointmodel.h"
#include "courserules.h"
#include "coursestore.h"
#include "cpointeditor.h"
#include "eventpump.h"
#include "modalanswer.h"
#include "paintedicon.h"
#include "testcaptions.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Drives the course editor and the point editor through widget events, then compares their points,
// the stored courses and the drawn pixels with what is expected. Most tests start from a fresh
// pair of editors joined here, so a selection or a typed value does not pass from one test to the
// next. The point editor is modal: whatever answers it has to be registered before the click or
// key that opens it, because that call comes back only once the dialog has closed. Values seen
// inside the dialog are therefore copied out and checked afterwards.
struct Editors {
    TestCaptions captions;
    TCPointEditor point;
    TCourseEditor *course;
    Editors()
        : course(new TCourseEditor(captions, new QWidget)) {
        course->setPointEditor(&point);
    }
    // The body runs before the members are destroyed, so the course editor goes while the captions
    // and the point editor it was given still exist.
    ~Editors() { delete course; }

    // A new course, shown without waiting for it to close.
    void showNewCourse() {
        // Preparing and showing are done apart here because NewCourse() returns only when the
        // editor closes, which would leave the test no chance to act on it.
        course->prepareNewCourse();
        course->show();
        QVERIFY(QTest::qWaitForWindowExposed(course));
        // Tests read QApplication::focusWidget(), which is null unless a window of the application
        // is active, so being exposed is not enough.
        course->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(course));
    }
    // visualRect() gives viewport coordinates, so the clicks made with this point go to the list's
    // viewport and not to the list itself.
    QPoint pointCentre(int row) const {
        QListView *list = course->pointList();
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    void clickPoint(int row) {
        QTest::mouseClick(course->pointList()->viewport(), Qt::LeftButton, {}, pointCentre(row));
    }
    // Adds a point after the selected one, the point editor set by `edit` and saved.
    void addPoint(const QString &name, int type = 0) {
        // The add button opens the point editor within its own click, so the answer is set up
        // first. The type is an index into the three inner types: 0 a control, 1 the start of a
        // free order block, 2 its end.
        answerWhenOnTop(&point, [this, name, type] {
            point.typeBox()->setCurrentIndex(type);
            point.nameBox()->setText(name);
            QTest::mouseClick(point.saveButton(), Qt::LeftButton);
        });
        QTest::mouseClick(course->addPointButton(), Qt::LeftButton);
    }
    void type(const char *key, const QString &text) {
        QLineEdit *box = course->field(QLatin1String(key));
        // Without the clearing, new text would join what a stored course put in the box: "1A"
        // typed over "1" would become "11A".
        box->clear();
        box->insert(text); // as typed, past the box's validator
    }
    void doubleClickPoint(int row) {
        QWidget *viewport = course->pointList()->viewport();
        // The plain click selects the row first, so the double click lands on a row that is
        // already selected, as it would under a user's hand.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointCentre(row));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointCentre(row));
    }
};

// What the point editor showed, copied while it was open. `typeEnabled` starts true because the
// tests expect false, so a dialog that never came up cannot pass that check. `panelFB` already
// starts at its expected value and means something only once `opened` is known to be true.
struct Seen {
    bool opened = false;
    QString title;
    QStringList types;
    bool typeEnabled = true;
    bool panelSF = false;
    bool panelFB = false;
    int height = 0;
    int panelSFHeight = 0;
    bool buttonsInside = false;
};

// Closes the point editor when it comes up, noting what it showed.
void notePointEditor(Seen &seen) {
    // This only registers the answer and returns. The lambda keeps a reference to `seen`, so the
    // caller's object must live until the dialog has come and gone.
    answerModal([&seen](QWidget *modal) {
        auto *editor = qobject_cast<TCPointEditor *>(modal);
        if (editor) {
            seen.opened = true;
            seen.title = editor->windowTitle();
            for (int i = 0; i < editor->typeBox()->count(); ++i)
                seen.types << editor->typeBox()->itemText(i);
            seen.typeEnabled = editor->typeBox()->isEnabled();
            // Visibility has to be read now: once the window closes, isVisible() is false for its
            // children too.
            seen.panelSF = editor->panelSF()->isVisible();
            seen.panelFB = editor->panelFB()->isVisible();
            seen.height = editor->height();
            seen.panelSFHeight = editor->panelSF()->height();
            // rect() is in the editor's own coordinates and geometry() in those of the button's
            // parent, so the two compare directly only for buttons placed straight in the editor.
            const QRect inside = editor->rect();
            seen.buttonsInside = inside.contains(editor->exitButton()->geometry()) &&
                                 inside.contains(editor->saveButton()->geometry());
        }
        // Whatever window came up is closed, even one that is not the point editor. The test then
        // fails on `opened` instead of hanging in the modal loop.
        modal->close();
    });
}

// The tolerance applies to each channel separately and lets smoothed edges count: for black with
// 60, (50, 60, 55) matches and (50, 61, 55) does not. The area must lie inside the image, since a
// pixel outside it reads as an invalid colour whose channels are 0, which would match black. An
// empty area gives false.
bool hasColour(const QImage &image, const QRect &area, QRgb colour, int tolerance = 40) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - qRed(colour)) <= tolerance &&
                qAbs(c.green() - qGreen(colour)) <= tolerance &&
                qAbs(c.blue() - qBlue(colour)) <= tolerance)
                return true;
        }
    return false;
}
} // namespace

class CourseEditorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newCourseSelectsStartAndFocusesClass() {
        Editors e;
        e.showNewCourse();
        QCOMPARE(e.course->windowTitle(), QStringLiteral("Course Editor"));
        QCOMPARE(e.course->points(), CourseRules::newCoursePoints());
        QCOMPARE(e.course->selectedPoint(), 0);
        // Row 0 is the start: a control may follow it, but it may not be removed, so the two
        // buttons differ.
        QVERIFY(e.course->addPointButton()->isEnabled());
        QVERIFY(!e.course->removePointButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), e.course->field(QStringLiteral("CLASS")));
        QCOMPARE(e.course->typeBox()->currentIndex(), 0);
        QCOMPARE(e.course->typeBox()->currentText(), QStringLiteral("Line course"));
    }

    void pointButtonsFollowClicksAndKeys() {
        Editors e;
        e.showNewCourse();
        e.clickPoint(1);
        QCOMPARE(e.course->selectedPoint(), 1);
        // Row 1 is the finish. A new point goes in after the selected one and nothing may follow
        // the finish, and it cannot be removed either, so both buttons are off.
        QVERIFY(!e.course->addPointButton()->isEnabled());
        QVERIFY(!e.course->removePointButton()->isEnabled());
        // The buttons have to follow the selection however it moves, so the arrow keys must have
        // the same effect as a click.
        QTest::keyClick(e.course->pointList(), Qt::Key_Up);
        QCOMPARE(e.course->selectedPoint(), 0);
        QVERIFY(e.course->addPointButton()->isEnabled());
        QTest::keyClick(e.course->pointList(), Qt::Key_Down);
        QVERIFY(!e.course->addPointButton()->isEnabled());
    }

    void addedPointsAreControlsAndRemoveTakesThemAway() {
        Editors e;
        e.showNewCourse();
        e.clickPoint(0);
        // Adding opens the new control in the point editor, its code proposed.
        QString proposed;
        QStringList types;
        answerWhenOnTop(&e.point, [&] {
            proposed = e.point.nameBox()->text();
            for (int i = 0; i < e.point.typeBox()->count(); ++i)
                types << e.point.typeBox()->itemText(i);
            e.point.nameBox()->setText(QStringLiteral("45"));
            // The letter has to be dropped on the way in, as the saved line is expected to carry 7
            // points.
            QTest::keyClicks(e.point.pointsBox(), QStringLiteral("x7"));
            QTest::mouseClick(e.point.saveButton(), Qt::LeftButton);
        });
        QTest::mouseClick(e.course->addPointButton(), Qt::LeftButton);
        // With only a start and a finish in the course there is no code to count on from, and the
        // proposal is 31.
        QCOMPARE(proposed, QStringLiteral("31"));
        QCOMPARE(types, QStringList({QStringLiteral("Control"),
                                     QStringLiteral("Start of free order block"),
                                     QStringLiteral("End of free order block")}));
        QCOMPARE(e.course->points().size(), 3);
        QCOMPARE(e.course->points().at(1),
                 CourseRules::pointLine(CourseRules::ControlKind, QStringLiteral("45"), 7));
        // The added point becomes the selected one, which is what lets addPoint() be called
        // repeatedly to build a course in order.
        QCOMPARE(e.course->selectedPoint(), 1);
        QVERIFY(e.course->removePointButton()->isEnabled());
        // The exit button leaves the next one as proposed.
        answerWhenOnTop(&e.point, [&] {
            e.point.nameBox()->setText(QStringLiteral("99"));
            QTest::mouseClick(e.point.exitButton(), Qt::LeftButton);
        });
        QTest::mouseClick(e.course->addPointButton(), Qt::LeftButton);
        // The control is in the course before its editor is answered, so leaving by the exit
        // button drops only the edit: the typed 99 is lost, and 46, one above the 45 before it,
        // stays at row 2.
        QCOMPARE(CourseRules::pointField(e.course->points().at(2), CourseRules::NameField),
                 QStringLiteral("46"));
        QTest::mouseClick(e.course->removePointButton(), Qt::LeftButton);
        // The first removal took 46 and left start, 45 and finish. Row 1 is clicked so that the
        // second removal takes 45 whatever was selected in between.
        e.clickPoint(1);
        QTest::mouseClick(e.course->removePointButton(), Qt::LeftButton);
        QCOMPARE(e.course->points(), CourseRules::newCoursePoints());
        QVERIFY(e.course->isVisible());
    }

    void savedCourseOpensAgainAndSavesBack() {
        QTemporaryDir dir;
        SleepingPump pump;
        CourseStore store(pump);
        store.setPath(dir.filePath(QStringLiteral("event.courses")));
        Editors e;
        e.course->setCourseStore(&store);
        e.showNewCourse();
        // Without its number a course is not kept: the editor says so and stays.
        QTest::mouseClick(e.course->saveButton(), Qt::LeftButton);
        QVERIFY(e.course->isVisible());
        QVERIFY(e.course->problemLabel()->isVisible());
        QVERIFY(e.course->saveProblem().contains(QStringLiteral("number")));
        // A refused save must leave the store untouched as well as keeping the window open.
        QVERIFY(store.courses().isEmpty());

        e.type("CLASS", QStringLiteral("M21, Ж21"));
        e.type("NUMBER", QStringLiteral("1"));
        e.type("LENGTH", QStringLiteral("3200"));
        e.type("TIMELIMIT", QStringLiteral("90"));
        // With the start selected, each added point lands behind the one before it, giving 31,
        // block start, 32, 33.
        e.clickPoint(0);
        e.addPoint(QStringLiteral("31"));
        e.addPoint(QString(), 1); // a free-order block's start
        e.addPoint(QStringLiteral("32"));
        e.addPoint(QStringLiteral("33"));
        // Not closed yet: not saved.
        QTest::mouseClick(e.course->saveButton(), Qt::LeftButton);
        // The block opened by the second point has no end yet, so the course is refused although
        // its number is now given.
        QVERIFY(e.course->saveProblem().contains(QStringLiteral("not closed")));
        // The refused save leaves 33 selected, so the block's end goes in right behind it and the
        // next save is accepted.
        e.addPoint(QString(), 2);
        QTest::mouseClick(e.course->saveButton(), Qt::LeftButton);
        QVERIFY(!e.course->isVisible());
        QCOMPARE(store.courses().size(), 1);
        // A copy, so it still holds the first version when the store's course is replaced further
        // down.
        const Course saved = store.courses().constFirst();
        QCOMPARE(saved.name, QStringLiteral("1"));
        // One box holds all the classes: the text is split at the comma and the space after it is
        // dropped.
        QCOMPARE(saved.classes, QStringList({QStringLiteral("M21"), QStringLiteral("Ж21")}));
        QCOMPARE(saved.length, 3200);
        // The box is in minutes and the course keeps seconds, so 90 becomes 5400.
        QCOMPARE(saved.timeLimitSeconds, 90 * 60);
        QCOMPARE(saved.kind, Course::Kind::Line);
        // Start and finish are not stored among the controls. The block marks are, each without a
        // code.
        QCOMPARE(saved.controls, (QList<CourseControl>{{CourseControl::Kind::Control, 31},
                                                       {CourseControl::Kind::BlockStart},
                                                       {CourseControl::Kind::Control, 32},
                                                       {CourseControl::Kind::Control, 33},
                                                       {CourseControl::Kind::BlockEnd}}));

        // Opened again, it shows what was saved; saved under a new number, it is one course.
        e.course->prepareCourse(saved);
        e.course->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.course));
        QCOMPARE(e.course->field(QStringLiteral("CLASS"))->text(), QStringLiteral("M21, Ж21"));
        QCOMPARE(e.course->field(QStringLiteral("TIMELIMIT"))->text(), QStringLiteral("90"));
        QCOMPARE(e.course->points(), CourseRules::pointLinesOf(saved));
        // The five stored controls plus the start and finish lines that are put back around them.
        QCOMPARE(e.course->points().size(), 7);
        e.type("NUMBER", QStringLiteral("1A"));
        e.course->typeBox()->setCurrentIndex(1);
        e.type("PENALTY", QStringLiteral("3"));
        QTest::mouseClick(e.course->saveButton(), Qt::LeftButton);
        QVERIFY(!e.course->isVisible());
        // The editor remembers which course it was opened with, so saving it as "1A" replaces "1".
        // If the new number were taken as a new course, there would be two.
        QCOMPARE(store.courses().size(), 1);
        QCOMPARE(store.courses().constFirst().name, QStringLiteral("1A"));
        QCOMPARE(store.courses().constFirst().kind, Course::Kind::Score);
        QCOMPARE(store.courses().constFirst().penaltyPerMinute, 3);
        // Codes come in course order with the block marks left out, so five controls give three
        // codes.
        QCOMPARE(store.courses().constFirst().codes(), (QList<int>{31, 32, 33}));
    }

    void saveWithoutAFileSaysSo() {
        Editors e;
        SleepingPump pump;
        CourseStore nowhere(pump);
        e.course->setCourseStore(&nowhere);
        e.showNewCourse();
        // The number is filled in so that the refusal can only be about the store, which was given
        // no path.
        e.type("NUMBER", QStringLiteral("1"));
        QTest::mouseClick(e.course->saveButton(), Qt::LeftButton);
        QVERIFY(e.course->isVisible());
        QVERIFY(e.course->saveProblem().contains(QStringLiteral("No database is open")));
        // A new course clears the message.
        e.course->prepareNewCourse();
        QVERIFY(e.course->saveProblem().isEmpty());
    }

    void enterWalksTheFieldsAndClosesFromTimeLimit() {
        Editors e;
        e.showNewCourse();
        // Seven presses for eight stops: each Enter moves one on, the last from PENALTY to
        // TIMELIMIT. PENALTY is visited even though a new course is a line course.
        const QStringList order = {"CLASS", "NUMBER", "DAY", "TYPE", "LENGTH", "CLIMB", "PENALTY"};
        for (int i = 0; i < order.size(); ++i) {
            // The focused widget is asked for its object name instead of being looked up as a
            // field, because TYPE is a combo box and not a line edit.
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->objectName(), order.at(i));
            QTest::keyClick(focus, Qt::Key_Return);
            QVERIFY(e.course->isVisible());
        }
        QCOMPARE(QApplication::focusWidget(), e.course->field(QStringLiteral("TIMELIMIT")));
        // The keypad's Enter is a different key code from the Return used in the loop, and both
        // have to work.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QVERIFY(!e.course->isVisible());
    }

    // The rows cover a line edit, a combo box and a list view, which handle keys in their own
    // ways. Esc must reach the editor from each of them.
    void escClosesFromAnyControl_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("class") << "CLASS";
        QTest::newRow("type") << "TYPE";
        QTest::newRow("points") << "CPoints";
    }
    void escClosesFromAnyControl() {
        QFETCH(QString, control);
        Editors e;
        e.showNewCourse();
        auto *w = e.course->findChild<QWidget *>(control);
        QVERIFY(w);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!e.course->isVisible());
    }

    void modalEditorReturnsOnEnterInTimeLimit() {
        Editors e;
        bool closedByEnter = false;
        // Set up before NewCourse(), which blocks until the editor is closed.
        answerModal([&](QWidget *modal) {
            QLineEdit *limit = e.course->field(QStringLiteral("TIMELIMIT"));
            limit->setFocus();
            QTest::keyClick(limit, Qt::Key_Return);
            // Noted before the fallback close, since afterwards the window is hidden whichever way
            // it was closed.
            closedByEnter = !modal->isVisible();
            if (!closedByEnter)
                modal->close();
        });
        e.course->NewCourse();
        QVERIFY(closedByEnter);
    }

    void pointsOpenThePointEditor_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("type");
        QTest::newRow("double-click start") << 0 << false << "Start";
        QTest::newRow("double-click finish") << 1 << false << "Finish";
        QTest::newRow("enter on finish") << 1 << true << "Finish";
    }
    void pointsOpenThePointEditor() {
        QFETCH(int, row);
        QFETCH(bool, byEnter);
        QFETCH(QString, type);
        Editors e;
        e.showNewCourse();
        Seen seen;
        notePointEditor(seen);
        if (byEnter) {
            // Enter acts on the selected point, so the finish is selected first. A new course
            // starts with row 0 selected.
            e.clickPoint(row);
            QTest::keyClick(e.course->pointList(), Qt::Key_Return);
        } else {
            e.doubleClickPoint(row);
        }
        // Checked first, because some of the later values would also hold for a `Seen` that was
        // never filled in.
        QVERIFY(seen.opened);
        QCOMPARE(seen.title, QStringLiteral("Control Point Editor"));
        // An end point offers its own type alone, and the box is disabled because there is nothing
        // to choose.
        QCOMPARE(seen.types, QStringList{type});
        QVERIFY(!seen.typeEnabled);
        QVERIFY(seen.panelSF);
        QVERIFY(!seen.panelFB);
        // With the other panel hidden, the window takes its height from the one shown: a panel of
        // 100 gives 250. The next check makes sure the buttons still fit into it.
        QCOMPARE(seen.height, seen.panelSFHeight + 150);
        QVERIFY(seen.buttonsInside);
        // The course editor is still open under it.
        QVERIFY(e.course->isVisible());
    }

    void innerPointLeavesPanelsAndHeight() {
        TCPointEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The arguments are the row and the number of points: of 3 points, row 0 is the start and
        // row 1 lies between the ends.
        editor.preparePoint(0, 3);
        QCOMPARE(editor.typeBox()->currentText(), QStringLiteral("Start"));
        const int height = editor.height();
        // Shown before any end point: both panels as designed.
        TCPointEditor fresh;
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QVERIFY(fresh.panelFB()->isVisible());
        QCOMPARE(fresh.blockBox()->text(), QStringLiteral("0"));
        // An inner point clears the type and keeps what the last end point left.
        editor.preparePoint(1, 3);
        // preparePoint() alone leaves an inner point without types, while the editor opened by the
        // add button lists three.
        QCOMPARE(editor.typeBox()->count(), 0);
        QVERIFY(editor.panelSF()->isVisible());
        QVERIFY(!editor.panelFB()->isVisible());
        QCOMPARE(editor.height(), height);
    }

    void coordinatesTakeDigitsOnly() {
        TCPointEditor editor;
        editor.show();
        for (QLineEdit *box : {editor.xBox(), editor.yBox(), editor.blockBox()}) {
            // The block box starts at "0", which would otherwise stay in front of or behind the
            // typed digits.
            box->clear();
            // Refused characters are skipped one by one and do not end the input, so the letter,
            // the minus and the space vanish and 1234 remains. A negative coordinate therefore
            // cannot be typed.
            QTest::keyClicks(box, QStringLiteral("12a-3 4"));
            QCOMPARE(box->text(), QStringLiteral("1234"));
        }
        // The name is free text: letters and spaces stay, unlike in the number boxes.
        QTest::keyClicks(editor.nameBox(), QStringLiteral("K 31a"));
        QCOMPARE(editor.nameBox()->text(), QStringLiteral("K 31a"));
    }

    void typeNamesComeFromTheHiddenLabels() {
        Editors e;
        auto *start = e.point.findChild<QLabel *>(CourseRules::StartLabel);
        QVERIFY(start);
        // The point editor is not shown in this test, so isVisible() would be false for any child.
        // isVisibleTo() tells whether the label itself is hidden.
        QVERIFY(!start->isVisibleTo(&e.point));
        for (const QString &name : {CourseRules::FinishLabel, CourseRules::ControlLabel,
                                    CourseRules::BlockStartLabel, CourseRules::BlockEndLabel})
            QVERIFY(!e.point.typeName(name).isEmpty());
        QCOMPARE(e.point.typeName(CourseRules::BlockEndLabel),
                 QStringLiteral("End of free order block"));
        // As the translation pass would leave it.
        start->setText(QStringLiteral("Старт"));
        // The label is read when a point is prepared, so a translation made after construction
        // still reaches the type box.
        e.point.preparePoint(0, 2);
        QCOMPARE(e.point.typeBox()->currentText(), QStringLiteral("Старт"));
    }

    void courseTypesFollowTheirCaption() {
        Editors e;
        QCOMPARE(e.course->typeBox()->count(), 2);
        QCOMPARE(e.course->typeBox()->itemText(1), QStringLiteral("Score course"));
        // Moved off the first type so that the return to index 0, checked at the end, can be seen.
        e.course->typeBox()->setCurrentIndex(1);
        e.captions.translate(QStringLiteral("CourseType"),
                             QStringLiteral("Линейная; В заданном направлении"));
        QCOMPARE(e.course->typeBox()->count(), 2);
        // The caption is split at the semicolon and the parts are not trimmed, so the space after
        // it stays in the second type's name.
        QCOMPARE(e.course->typeBox()->itemText(1), QStringLiteral(" В заданном направлении"));
        // A new caption rebuilds the list, and the type chosen before is not kept.
        QCOMPARE(e.course->typeBox()->currentIndex(), 0);
    }

    void newCourseForgetsThePreviousOne() {
        Editors e;
        e.showNewCourse();
        QTest::keyClicks(e.course->field(QStringLiteral("CLASS")), QStringLiteral("M21"));
        for (const char *key : {"NUMBER", "DAY", "LENGTH", "CLIMB", "TIMELIMIT"})
            QTest::keyClicks(e.course->field(QLatin1String(key)), QStringLiteral("12"));
        // The second type and the finish row both differ from a new course's state, so a value
        // left over from this round would show in the next.
        e.course->typeBox()->setCurrentIndex(1);
        e.clickPoint(1);
        QTest::mouseClick(e.course->exitButton(), Qt::LeftButton);
        QVERIFY(!e.course->isVisible());
        // The same editor object is used again, so what is checked is that prepareNewCourse()
        // clears it, not that a new window starts empty.
        e.showNewCourse();
        for (const char *key : {"CLASS", "NUMBER", "DAY", "LENGTH", "CLIMB", "TIMELIMIT"})
            QCOMPARE(e.course->field(QLatin1String(key))->text(), QString());
        QCOMPARE(e.course->typeBox()->currentIndex(), 0);
        QCOMPARE(e.course->selectedPoint(), 0);
        QCOMPARE(e.course->points(), CourseRules::newCoursePoints());
    }

    void pointListDrawing() {
        Editors e;
        // Fixed before the window is shown, so the sample points below fall on the same parts of a
        // row whatever the layout would choose.
        e.course->pointList()->setFixedWidth(240);
        e.showNewCourse();
        QListView *list = e.course->pointList();
        // The grab covers the viewport alone, so visualRect() positions can be used as image
        // positions, as long as the device pixel ratio is 1.
        const QImage image = list->viewport()->grab().toImage();
        const QRect start = list->visualRect(list->model()->index(0, 0));
        const QRect finish = list->visualRect(list->model()->index(1, 0));
        QCOMPARE(start.height(), CoursePointDelegate::ItemHeight);
        // QRect::bottom() is the last row of pixels inside the rectangle, so one more is the next
        // free one: the items touch without a gap.
        QCOMPARE(finish.top(), start.bottom() + 1);
        const QPoint frame(0, 25); // on the grey frame, outside the selected one
        const QPoint inner(4, 25); // on the selected frame, inside the grey one
        // The mask drops the alpha byte, which is set in the image's pixels but not in the plain
        // RGB constants.
        QCOMPARE(image.pixel(start.topLeft() + frame) & 0xFFFFFF, QRgb(0x808080));
        QCOMPARE(image.pixel(finish.topLeft() + frame) & 0xFFFFFF, QRgb(0x808080));
        // The start is selected in a new course and the finish is not, so the same offset shows
        // the selection colour in one item and the background in the other.
        QCOMPARE(image.pixel(start.topLeft() + inner) & 0xFFFFFF, QRgb(0x000080));
        QCOMPARE(image.pixel(finish.topLeft() + inner) & 0xFFFFFF, QRgb(0xFFFFFF));
        QCOMPARE(image.pixel(finish.topLeft() + QPoint(120, 25)) & 0xFFFFFF, QRgb(0xFFFFFF));
        // The name in the text colour near the left, the station's picture beside it.
        const QRect nameArea(6, 12, 30, 26);
        QVERIFY(hasColour(image, nameArea.translated(start.topLeft()), 0x000000, 60));
        const QRgb course = IconStyle::Course.rgb();
        const QRect iconArea(40, 7, 33, 34);
        QVERIFY(hasColour(image, iconArea.translated(start.topLeft()), course));
        QVERIFY(hasColour(image, iconArea.translated(finish.topLeft()), course));
        // Searches from x = 80 to the right edge, past the picture area, which ends at 72. Taking
        // 80 off the width keeps the area inside the item: one 230 wide is searched over 150
        // columns.
        QVERIFY(!hasColour(
            image, QRect(QPoint(80, 0), finish.size() - QSize(80, 0)).translated(finish.topLeft()),
            course));
    }

    void otherPointsHaveNoPicture() {
        CoursePointModel model;
        model.setLines({QStringLiteral("31;CONTROL;0;0;0;0;0;0;0;NO;;;")});
        QStyleOptionViewItem option;
        // The rectangle starts at 0, 0 and matches the image, so the offsets used for the list's
        // items apply here unchanged.
        option.rect = QRect(0, 0, 200, CoursePointDelegate::ItemHeight);
        QImage image(option.rect.size(), QImage::Format_RGB32);
        // The black fill makes the white pixel checked at the end prove that the delegate paints
        // its own background.
        image.fill(Qt::black);
        QPainter p(&image);
        CoursePointDelegate().paint(&p, option, model.index(0, 0));
        p.end();
        QVERIFY(hasColour(image, QRect(6, 12, 30, 26), 0x000000, 60));
        QVERIFY(!hasColour(image, QRect(40, 7, 33, 34), IconStyle::Course.rgb()));
        QCOMPARE(image.pixel(100, 25) & 0xFFFFFF, QRgb(0xFFFFFF));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(CourseEditorsTest)
#include "test_courseeditors.moc"
