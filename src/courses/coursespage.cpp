/*
 * Shows the stored courses as a list and starts the three things a user can do with them: make
 * one, open one or import a file. The page owns the CourseStore and lends it to the editor, so
 * both work on the same courses and the page must outlive the editor's use of it. refreshList()
 * rebuilds the rows from the store, driven by a timer that runs only while the page is visible.
 * Messages go through tell(), which takes its text from hidden labels made in the constructor.
 */
#include "coursespage.h"

#include "courseeditor.h"
#include "courseeditorparts.h"
#include "courseicons.h"
#include "iofcourses.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CourseEditorParts;

namespace {
constexpr int PageButtonIcon = 48;

QToolButton *pageButton(const QString &name, const QString &text, CourseIcon icon,
                        QWidget *parent) {
    QToolButton *b = pictureButton(name, text, courseIcon(icon), parent);
    b->setIconSize(QSize(PageButtonIcon, PageButtonIcon));
    b->setMinimumSize(160, 110);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #C5D0DC; border-radius: 6px; "
                                    "background: #F4F7FA; padding: 8px; }"
                                    "QToolButton:pressed { background: #D5DEE9; }"
                                    "QToolButton:disabled { color: #9AA6B4; }"));
    return b;
}

// What an import tells: hidden labels, so that the texts are translated with the page.
struct Message {
    const char *label;
    const char *text;
};
// Each label name here is the key that tell() looks up, so it must match the names used in the
// calls. %1 and %2 are filled in by tell() and have to survive translation.
const Message Messages[] = {
    {"ImportedMsg", "Courses imported: %1. Classes given a course: %2."},
    {"TooLargeMsg", "The file is larger than 64 MB. Nothing was imported."},
    {"UnreadableMsg", "The file cannot be read. Nothing was imported."},
    {"NotXmlMsg", "The file is not readable XML. Nothing was imported."},
    {"NotCourseDataMsg", "The file holds no IOF XML 3.0 course data. Nothing was imported."},
    {"NotWrittenMsg", "The courses file cannot be written (%1). Nothing was imported."},
    {"NoCoursesMsg", "No courses yet: make one or import a course-setting program's file."}};

// Called only for a failed read. None is listed just to complete the switch and shares the last
// message.
QString refusalMessage(IofCourses::Result::Refusal refusal) {
    using Refusal = IofCourses::Result::Refusal;
    switch (refusal) {
    case Refusal::TooLarge:
        return QStringLiteral("TooLargeMsg");
    case Refusal::Unreadable:
        return QStringLiteral("UnreadableMsg");
    case Refusal::NotXml:
        return QStringLiteral("NotXmlMsg");
    case Refusal::NotCourseData:
    case Refusal::None:
        break;
    }
    return QStringLiteral("NotCourseDataMsg");
}

QString controlsText(const Course &course) {
    QStringList words;
    for (const CourseControl &c : course.controls) {
        switch (c.kind) {
        case CourseControl::Kind::BlockStart:
            words.append(QStringLiteral("("));
            break;
        case CourseControl::Kind::BlockEnd:
            words.append(QStringLiteral(")"));
            break;
        case CourseControl::Kind::Control:
            words.append(QString::number(c.code));
            break;
        }
    }
    // Joining puts spaces around the brackets too, and the two replacements take out the inner
    // ones: "31 ( 32 33 ) 34" becomes "31 (32 33) 34".
    return words.join(u' ')
        .replace(QStringLiteral("( "), QStringLiteral("("))
        .replace(QStringLiteral(" )"), QStringLiteral(")"));
}
} // namespace

CoursesPage::CoursesPage(EventPump &pump, QWidget *parent)
    : QWidget(parent)
    , m_store(pump) {
    setObjectName(QStringLiteral("CoursesTS"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    m_addCourse = pageButton(QStringLiteral("AddCourse"), QStringLiteral("New course"),
                             CourseIcon::NewCourse, this);
    m_import = pageButton(QStringLiteral("OCAD8Import"), QStringLiteral("Import courses"),
                          CourseIcon::Import, this);
    buttons->addWidget(m_addCourse);
    buttons->addWidget(m_import);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("ImportResult"));
    m_result->setWordWrap(true);
    layout->addWidget(m_result);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CourseList"));
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget { font-size: 16pt; }"
                                         "QListWidget::item { min-height: 48px; "
                                         "border-bottom: 1px solid #C5D0DC; padding: 0 8px; }"));
    layout->addWidget(m_list, 1);
    // The labels are made children of the page itself because tell() searches direct children
    // only.
    for (const Message &m : Messages)
        caption(QString::fromLatin1(m.label), QString::fromLatin1(m.text), this)->hide();

    // Only set up here; showEvent() starts it and hideEvent() stops it, so a hidden page does not
    // keep checking the file.
    m_follow = new QTimer(this);
    m_follow->setInterval(FollowMs);
    connect(m_follow, &QTimer::timeout, this, [this] { refreshList(); });
    connect(m_addCourse, &QToolButton::clicked, this, &CoursesPage::AddCourseClick);
    connect(m_import, &QToolButton::clicked, this, &CoursesPage::OCAD8ImportClick);
    // One tap opens a course: the page is used by touch.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { CourseListClick(m_list->row(item)); });
}

void CoursesPage::setCourseEditor(TCourseEditor *editor) {
    m_editor = editor;
    if (m_editor)
        m_editor->setCourseStore(&m_store);
}

void CoursesPage::setDatabasePath(const QString &databasePath) {
    // An empty path is handed on as empty, since PathFor() would still build a file name from it
    // and the store would no longer know that no database is open.
    m_store.setPath(databasePath.isEmpty() ? QString() : CourseStore::PathFor(databasePath));
    // The old message goes first, because refreshList() writes its note about an empty list only
    // into an empty result line. The refresh is forced since a missing file looks unchanged to a
    // store just reset by setPath(), and the previous database's rows would stay.
    m_result->clear();
    refreshList(true);
}

QString CoursesPage::rowText(const Course &course) {
    return QStringList{course.name, course.classes.join(QStringLiteral(", ")), controlsText(course)}
        .join(QStringLiteral("   |   "));
}

void CoursesPage::refreshList(bool force) {
    // The store is asked first even when forced, so the rows are built from a fresh read.
    if (!m_store.refresh() && !force)
        return;
    const QList<Course> &courses = m_store.courses();
    m_list->clear();
    for (const Course &c : courses) {
        auto *item = new QListWidgetItem(rowText(c), m_list);
        // The row text mixes name, classes and controls, so the bare name is kept beside it for
        // CourseListClick() to look the course up.
        item->setData(Qt::UserRole, c.name);
    }
    // The note appears only when the line is free, so it does not replace an import's message.
    // m_emptyNote is set after tell(), which clears it, and later lets the note be removed without
    // wiping any other message.
    if (courses.isEmpty() && m_result->text().isEmpty()) {
        tell(QStringLiteral("NoCoursesMsg"), false);
        m_emptyNote = true;
    } else if (!courses.isEmpty() && m_emptyNote) {
        m_result->clear();
        m_emptyNote = false;
    }
}

void CoursesPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Refreshes at once, as the timer's first tick comes only after FollowMs.
    refreshList();
    m_follow->start();
}

void CoursesPage::hideEvent(QHideEvent *event) {
    m_follow->stop();
    QWidget::hideEvent(event);
}

void CoursesPage::tell(const QString &messageLabel, bool error, const QString &a,
                       const QString &b) {
    const auto *l = findChild<QLabel *>(messageLabel, Qt::FindDirectChildrenOnly);
    QString text = l ? l->text() : QString();
    // A null argument means it was not given, while an empty one still fills its place. With two,
    // both are put in by one arg() call, so a "%2" inside the first value is not taken for a place
    // to fill.
    if (!a.isNull())
        text = b.isNull() ? text.arg(a) : text.arg(a, b);
    m_result->setText(text);
    m_emptyNote = false;
    m_result->setStyleSheet(error ? QStringLiteral("color: #C00000; font-weight: bold;")
                                  : QStringLiteral("color: #5A6B7F;"));
}

void CoursesPage::AddCourseClick() {
    if (!m_editor)
        return;
    m_editor->NewCourse();
    refreshList();
}

void CoursesPage::CourseListClick(int row) {
    const QListWidgetItem *item = m_list->item(row);
    // item() gives null for a row outside the list.
    if (!m_editor || !item)
        return;
    // The course the row shows, as the file holds it now.
    const std::optional<Course> course = m_store.find(item->data(Qt::UserRole).toString());
    if (!course) {
        // The course is gone from the file. find() has already made the store read it again, so an
        // unforced refresh would see no change and leave the dead row.
        refreshList(true);
        return;
    }
    // find() returned a copy, so the course stays valid if the timer makes the store reload while
    // the editor is open.
    m_editor->OpenCourse(*course);
    refreshList();
}

void CoursesPage::OCAD8ImportClick() {
    if (!m_pathDialog)
        return;
    PathRequest request;
    request.title = m_import->text();
    request.filter = QStringLiteral("IOF XML 3.0 (*.xml);;* (*)");
    request.defaultSuffix = QStringLiteral("xml");
    const QString path = m_pathDialog(request);
    // An empty path means that no file was chosen, and the last message stays.
    if (path.isEmpty())
        return;
    // The whole file is read before anything is stored, so a refused file leaves the courses
    // untouched.
    const IofCourses::Result read = IofCourses::readFile(path);
    if (!read.ok())
        return tell(refusalMessage(read.refusal), true);
    if (!m_store.saveAll(read.courses))
        return tell(QStringLiteral("NotWrittenMsg"), true, m_store.detail());
    tell(QStringLiteral("ImportedMsg"), false, QString::number(read.courses.size()),
         QString::number(read.assignments));
    // Forced because saveAll() has already taken the new lines into the store, which then reports
    // no change.
    refreshList(true);
}
