// The courses page inside the main window: it opens only with a database, its new course
// button opens the course editor (with its keyboard along the bottom) and the point editor
// from a point, what is typed there reaches neither the table nor the file, and the translation
// pass reaches both editors.
#include "app/terminalfixture.h"
#include "courseeditor.h"
#include "coursespage.h"
#include "coursestore.h"
#include "cpointeditor.h"
#include "drawwindow.h"
#include "setnumberswindow.h"
#include "testhome.h"
#include "topbar.h"
#include "touchkeyboard.h"
#include "translator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

using Page = TRiridur::Page;

namespace {
// The editors the main window made, as the courses page reaches them.
struct CourseWindows {
    TCourseEditor &course;
    TCPointEditor &point;
    QWidget *keyboard;
    explicit CourseWindows(TRiridur &window)
        : course(*window.coursesPage()->courseEditor())
        , point(*course.pointEditor())
        , keyboard(course.keyboard()) {}
};

QString databaseIn(const QTemporaryDir &dir) {
    const QString path = dir.filePath(QStringLiteral("event.riridur"));
    writeFile(path, twoDayDatabase());
    return path;
}

void clickCoursesButton(TerminalFixture &t) {
    QTest::mouseClick(t.window->pageButton(Page::CoursesTS), Qt::LeftButton);
}
} // namespace

class CoursesPageTest : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }
    void init() { storedSettings().clear(); }

    void pageOpensOnlyWithADatabase() {
        TerminalFixture none;
        none.start();
        QCOMPARE(none.window->currentPage(), int(Page::StartScreenTS));
        clickCoursesButton(none);
        QCOMPARE(none.window->currentPage(), int(Page::StartScreenTS));
        none.window->CoursesTabSheetClick();
        QCOMPARE(none.window->currentPage(), int(Page::StartScreenTS));

        QTemporaryDir dir;
        TerminalFixture open({}, QSize(1366, 768), databaseIn(dir));
        open.start();
        QVERIFY(open.event->journal().isOpen());
        clickCoursesButton(open);
        QCOMPARE(open.window->currentPage(), int(Page::CoursesTS));
        QCOMPARE(open.window->page(Page::CoursesTS), open.window->coursesPage());
        QVERIFY(open.window->pageButton(Page::CoursesTS)->isCurrent());
        QVERIFY(open.window->coursesPage()->addCourseButton()->isVisible());
        QVERIFY(open.window->coursesPage()->importButton()->isEnabled());
    }

    void newCourseIsTypedAndForgotten() {
        QTemporaryDir dir;
        const QString path = databaseIn(dir);
        TerminalFixture t({}, QSize(1366, 768), path);
        CourseWindows editors(*t.window);
        t.start();
        const QByteArray before = readFile(path);
        const int competitors = t.event->table().Count();
        clickCoursesButton(t);

        bool sawEditor = false;
        bool sawPoint = false;
        answerModal([&](QWidget *modal) {
            // A failed check leaves the lambda: the editor is closed all the same.
            const auto close = qScopeGuard([modal] { modal->close(); });
            QCOMPARE(modal, &editors.course);
            // Offscreen, no window manager makes the dialog the active window.
            QApplication::setActiveWindow(modal);
            sawEditor = true;
            // The keyboard spans the bottom of the editor.
            QCOMPARE(editors.keyboard->parentWidget(), &editors.course);
            QVERIFY(editors.keyboard->isVisible());
            QCOMPARE(editors.keyboard->geometry().bottom(), editors.course.rect().bottom());
            QCOMPARE(editors.keyboard->width(), editors.course.width());

            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("M21"));
            QCOMPARE(editors.course.field(QStringLiteral("CLASS"))->text(), QStringLiteral("M21"));
            // The keyboard's Enter goes where Enter goes: on to the next box.
            QToolButton *enter = nullptr;
            for (QToolButton *key : editors.keyboard->findChildren<QToolButton *>())
                if (key->text() == QStringLiteral("Enter"))
                    enter = key;
            QVERIFY(enter);
            QTest::mouseClick(enter, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), editors.course.field(QStringLiteral("NUMBER")));
            answerWhenOnTop(&editors.point, [&] {
                const auto close = qScopeGuard([&] { editors.point.close(); });
                sawPoint = true;
                QCOMPARE(editors.point.typeBox()->currentText(), QStringLiteral("Start"));
                QTest::keyClicks(editors.point.nameBox(), QStringLiteral("S1"));
                QTest::keyClicks(editors.point.xBox(), QStringLiteral("120"));
            });
            QListView *list = editors.course.pointList();
            const QPoint s1 = list->visualRect(list->model()->index(0, 0)).center();
            // A double click: the press and release of the first click, then the second.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, s1);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, s1);
            QLineEdit *limit = editors.course.field(QStringLiteral("TIMELIMIT"));
            limit->setFocus();
            QTest::keyClicks(limit, QStringLiteral("90"));
            QTest::keyClick(limit, Qt::Key_Return);
            QVERIFY(!modal->isVisible());
        });
        QTest::mouseClick(t.window->coursesPage()->addCourseButton(), Qt::LeftButton);
        QVERIFY(sawEditor);
        QVERIFY(sawPoint);
        QVERIFY(!editors.course.isVisible());
        // Nothing reached the event.
        QCOMPARE(readFile(path), before);
        QCOMPARE(t.event->table().Count(), competitors);
        QVERIFY(!t.event->journal().unwrittenChanges().any());

        // The next new course starts empty again.
        bool emptyAgain = false;
        answerModal([&](QWidget *modal) {
            const auto close = qScopeGuard([modal] { modal->close(); });
            // Offscreen, no window manager makes the dialog the active window.
            QApplication::setActiveWindow(modal);
            QCOMPARE(editors.course.field(QStringLiteral("CLASS"))->text(), QString());
            QCOMPARE(editors.course.field(QStringLiteral("TIMELIMIT"))->text(), QString());
            emptyAgain = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!modal->isVisible());
        });
        QTest::mouseClick(t.window->coursesPage()->addCourseButton(), Qt::LeftButton);
        QVERIFY(emptyAgain);
        QVERIFY(!editors.course.isVisible());
    }

    void pageListsImportsAndOpensStoredCourses() {
        QTemporaryDir dir;
        const QString db = databaseIn(dir);
        TerminalFixture t({}, QSize(1366, 768), db);
        CourseWindows editors(*t.window);
        t.start();
        clickCoursesButton(t);
        CoursesPage *page = t.window->coursesPage();
        QCOMPARE(page->courseList()->count(), 0);

        // A file that is not course data is refused and says so.
        const QString other = dir.filePath(QStringLiteral("other.xml"));
        writeFile(other, QByteArrayLiteral("<EntryList xmlns=\"http://www.orienteering.org/"
                                           "datastandard/3.0\" iofVersion=\"3.0\"/>"));
        t.answers = {other};
        QTest::mouseClick(page->importButton(), Qt::LeftButton);
        QVERIFY(page->importResult()->text().contains(QStringLiteral("no IOF XML 3.0 course")));
        QCOMPARE(page->courseList()->count(), 0);
        QVERIFY(!QFile::exists(CourseStore::PathFor(db)));

        t.answers = {QStringLiteral(COURSES_FIXTURES "/coursedata.xml")};
        QTest::mouseClick(page->importButton(), Qt::LeftButton);
        QCOMPARE(t.requests.constLast().filter.contains(QStringLiteral("*.xml")), true);
        QCOMPARE(page->importResult()->text(),
                 QStringLiteral("Courses imported: 2. Classes given a course: 3."));
        QCOMPARE(page->courseList()->count(), 2);
        QCOMPARE(page->courseList()->item(0)->text(),
                 QStringLiteral("Лёгкая   |   Ж12, M12   |   31 (32 33) 34"));

        // Another terminal's course appears while the page is shown.
        SleepingPump pump;
        CourseStore other2(pump);
        other2.setPath(CourseStore::PathFor(db));
        Course added;
        added.name = QStringLiteral("Z");
        added.controls = {{CourseControl::Kind::Control, 70}};
        QVERIFY(other2.save(added));
        QTRY_COMPARE_WITH_TIMEOUT(page->courseList()->count(), 3, 2 * CoursesPage::FollowMs + 500);

        // A tap on a row opens that course in the editor.
        QString shownName;
        answerModal([&](QWidget *modal) {
            shownName = editors.course.field(QStringLiteral("NUMBER"))->text();
            modal->close();
        });
        QListWidget *list = page->courseList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(shownName, QStringLiteral("Score"));
    }

    void editorsAreTranslatedInTheirTurn() {
        TerminalFixture t;
        CourseWindows editors(*t.window);
        const QList<QWidget *> windows = t.window->translatedWindows();
        QVERIFY(windows.size() >= 3);
        QCOMPARE(windows.constFirst(), t.window.get());
        // The course editor, then the control point editor, after the number assignment and
        // draw windows; the windows translated since come after them.
        const qsizetype course = windows.indexOf(&editors.course);
        const qsizetype draw = windows.indexOf(t.window->drawWindow());
        QVERIFY(course > draw);
        QVERIFY(draw > windows.indexOf(t.window->setNumbersWindow()));
        QCOMPARE(windows.indexOf(&editors.point), course + 1);
        QVERIFY(qobject_cast<TouchKeyb *>(editors.keyboard));
        // Dialogs of the main window: they open over it, centred on it.
        QCOMPARE(editors.course.parentWidget(), t.window.get());
        QCOMPARE(editors.point.parentWidget(), t.window.get());
        QVERIFY(editors.course.isWindow());
    }

    void eachWindowIsTranslatedOnceInItsTurn() {
        // The editors are child windows of the main window: its turn must leave them to theirs,
        // or a translated caption would be looked up again.
        QTemporaryDir local;
        writeFile(local.filePath(QStringLiteral("Strings.txt")),
                  QStringLiteral("Time limit=Контрольное время\r\n"
                                 "Контрольное время=looked up twice\r\n")
                      .toUtf8());
        TerminalFixture t({local.path()});
        CourseWindows editors(*t.window);
        t.start();
        QCOMPARE(editors.course.findChild<QLabel *>(QStringLiteral("TIMELIMITLabel"))->text(),
                 QStringLiteral("Контрольное время"));
        QCOMPARE(t.window->translation().replaced, 1);
        for (const UntranslatedCaption &m : t.window->translation().missing)
            QVERIFY2(m.caption != QStringLiteral("Контрольное время"), qUtf8Printable(m.where));
    }

    void translationReachesBothEditors() {
        QTemporaryDir local;
        writeFile(local.filePath(QStringLiteral("Strings.txt")),
                  QStringLiteral("\xFEFF"
                                 "Time limit=Контрольное время\r\n"
                                 "Start=Старт\r\n"
                                 "X-coordinate=Координата X\r\n"
                                 "New course=Новая дистанция\r\n"
                                 "Line course;Score course=Линейная;Выбор\r\n")
                      .toUtf8());
        QTemporaryDir dir;
        TerminalFixture t({local.path()}, QSize(1366, 768), databaseIn(dir));
        CourseWindows editors(*t.window);
        t.start();
        QCOMPARE(t.window->coursesPage()->addCourseButton()->text(),
                 QStringLiteral("Новая дистанция"));
        QCOMPARE(editors.course.findChild<QLabel *>(QStringLiteral("TIMELIMITLabel"))->text(),
                 QStringLiteral("Контрольное время"));
        QCOMPARE(editors.course.findChild<QLabel *>(QStringLiteral("CLASSLabel"))->text(),
                 QStringLiteral("Class"));
        QCOMPARE(editors.course.typeBox()->itemText(0), QStringLiteral("Линейная"));
        QCOMPARE(editors.course.typeBox()->itemText(1), QStringLiteral("Выбор"));
        QCOMPARE(editors.point.findChild<QLabel *>(QStringLiteral("X1Label"))->text(),
                 QStringLiteral("Координата X"));
        editors.point.preparePoint(0, 2);
        QCOMPARE(editors.point.typeBox()->currentText(), QStringLiteral("Старт"));
        // Window titles stay as designed.
        editors.course.prepareNewCourse();
        QCOMPARE(editors.course.windowTitle(), QStringLiteral("Course Editor"));
    }
};

QTEST_MAIN(CoursesPageTest)
#include "test_coursespage_app.moc"
