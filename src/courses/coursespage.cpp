/*
 * Lays out the courses page: a row of two large buttons above a note. A click on the first runs
 * the course editor that was handed to the page beforehand; the page keeps only a pointer to it.
 */
#include "coursespage.h"

#include "courseeditor.h"
#include "courseeditorparts.h"
#include "courseicons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CourseEditorParts;

namespace {
constexpr int PageButtonIcon = 48;

QToolButton *pageButton(const QString &name, const QString &text, CourseIcon icon,
                        QWidget *parent) {
    QToolButton *b = pictureButton(name, text, courseIcon(icon), parent);
    // These calls come after pictureButton because they replace its smaller values: the icon grows
    // from 32 to 48 and the least size from 88 by 60 to 160 by 110.
    b->setIconSize(QSize(PageButtonIcon, PageButtonIcon));
    b->setMinimumSize(160, 110);
    // The sheet also styles the disabled state, which the import button shows from the start.
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #C5D0DC; border-radius: 6px; "
                                    "background: #F4F7FA; padding: 8px; }"
                                    "QToolButton:pressed { background: #D5DEE9; }"
                                    "QToolButton:disabled { color: #9AA6B4; }"));
    return b;
}
} // namespace

CoursesPage::CoursesPage(QWidget *parent)
    : QWidget(parent) {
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
    // Not built yet: off, so that a click is not taken for an import that failed.
    m_import->setEnabled(false);
    // The layout takes no ownership of the buttons; they belong to the page, their parent.
    buttons->addWidget(m_addCourse);
    buttons->addWidget(m_import);
    // The stretch takes the spare width, so the buttons keep to the left; the one at the end of
    // the page layout does the same for the height and keeps everything at the top.
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto *note = caption(QStringLiteral("CoursesNote"),
                         QStringLiteral("Courses typed here are not saved in the database."), this);
    note->setStyleSheet(QStringLiteral("color: #5A6B7F;"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    connect(m_addCourse, &QToolButton::clicked, this, &CoursesPage::AddCourseClick);
}

void CoursesPage::AddCourseClick() {
    // Without an editor the click does nothing. With one, the call returns only when the editor is
    // closed.
    if (m_editor)
        m_editor->NewCourse();
}
