#include "courseeditor.h"

#include "captions.h"
#include "courseeditorparts.h"
#include "courseicons.h"
#include "coursepointdelegate.h"
#include "coursepointmodel.h"
#include "cpointeditor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CourseEditorParts;

namespace {
const QString TypeKey = QStringLiteral("TYPE");
const QString TimeLimitKey = QStringLiteral("TIMELIMIT");
const QString DesignCourseTypes = QStringLiteral("Line course;Score course");

struct Field {
    const char *key;
    const char *caption;
};
// In the order of the column (and of the focus).
const Field Fields[] = {{"CLASS", "Class"},         {"NUMBER", "Number"}, {"DAY", "Day"},
                        {"TYPE", "Type"},           {"LENGTH", "Length"}, {"CLIMB", "Climb"},
                        {"TIMELIMIT", "Time limit"}};
} // namespace

TCourseEditor::TCourseEditor(const Captions &captions, QWidget *keyboard, QWidget *parent)
    : QDialog(parent)
    , m_captions(captions)
    , m_keyboard(keyboard) {
    setObjectName(QStringLiteral("CourseEditor"));
    setWindowTitle(QStringLiteral("Course Editor"));
    setModal(true);
    paintWhite(this);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(16);
    root->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(10);
    int row = 0;
    QWidget *previous = nullptr;
    for (const Field &f : Fields) {
        const QString key = QString::fromLatin1(f.key);
        grid->addWidget(
            caption(key + QStringLiteral("Label"), QString::fromLatin1(f.caption), this), row, 0);
        QWidget *box = nullptr;
        if (key == TypeKey) {
            m_type = new QComboBox(this);
            m_type->setObjectName(key);
            m_type->setMinimumHeight(ControlHeight);
            box = m_type;
        } else {
            QLineEdit *e = edit(key, this);
            m_fields.append(e);
            box = e;
        }
        grid->addWidget(box, row++, 1);
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
    grid->setColumnStretch(1, 1);
    left->addLayout(grid);
    left->addStretch(1);
    auto *commands = new QHBoxLayout;
    m_save = pictureButton(QStringLiteral("SaveBtn"), QStringLiteral("Save"),
                           courseIcon(CourseIcon::Save), this);
    m_exit = pictureButton(QStringLiteral("ExitBtn"), QStringLiteral("Exit"),
                           courseIcon(CourseIcon::Exit), this);
    commands->addWidget(m_save);
    commands->addWidget(m_exit);
    commands->addStretch(1);
    left->addLayout(commands);
    body->addLayout(left, 3);

    m_model = new CoursePointModel(this);
    m_points = new QListView(this);
    m_points->setObjectName(QStringLiteral("CPoints"));
    m_points->setModel(m_model);
    m_points->setItemDelegate(new CoursePointDelegate(m_points));
    m_points->setSelectionMode(QAbstractItemView::SingleSelection);
    m_points->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_points->setUniformItemSizes(true);
    m_points->setMinimumWidth(200);
    body->addWidget(m_points, 2);
    auto *pointCommands = new QVBoxLayout;
    m_addCP = pictureButton(QStringLiteral("AddCP"), QString(), courseIcon(CourseIcon::AddPoint),
                            this, QStringLiteral("Add a point"));
    m_removeCP =
        pictureButton(QStringLiteral("RemoveCP"), QString(), courseIcon(CourseIcon::RemovePoint),
                      this, QStringLiteral("Remove the point"));
    pointCommands->addWidget(m_addCP);
    pointCommands->addWidget(m_removeCP);
    pointCommands->addStretch(1);
    body->addLayout(pointCommands);
    setTabOrder(previous, m_save);
    setTabOrder(m_save, m_exit);
    setTabOrder(m_exit, m_points);
    setTabOrder(m_points, m_addCP);
    setTabOrder(m_addCP, m_removeCP);

    if (m_keyboard) {
        m_keyboard->setParent(this);
        root->addWidget(m_keyboard);
    }

    connect(m_exit, &QToolButton::clicked, this, &TCourseEditor::ExitBtnClick);
    connect(m_points, &QListView::doubleClicked, this, &TCourseEditor::CPointsDblClick);
    // A click makes the point current before it selects it: the buttons follow the selection.
    connect(m_points->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TCourseEditor::updatePointButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TCourseEditor::updatePointButtons);
    connect(&m_captions, &Captions::captionsChanged, this, &TCourseEditor::fillCourseTypes);
    fillCourseTypes();
    prepareNewCourse();
    resize(880, sizeHint().height());
    qApp->installEventFilter(this);
}

TCourseEditor::~TCourseEditor() {
    qApp->removeEventFilter(this);
}

void TCourseEditor::fillCourseTypes() {
    const QString types = m_captions.caption(QStringLiteral("CourseType"));
    m_type->clear();
    m_type->addItems((types.isEmpty() ? DesignCourseTypes : types).split(u';'));
    m_type->setCurrentIndex(0);
}

void TCourseEditor::prepareNewCourse() {
    for (QLineEdit *e : std::as_const(m_fields))
        e->clear();
    m_type->setCurrentIndex(0);
    m_model->setLines(CourseRules::newCoursePoints());
}

void TCourseEditor::NewCourse() {
    prepareNewCourse();
    exec();
}

void TCourseEditor::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    selectPoint(0);
    QLineEdit *cls = field(QStringLiteral("CLASS"));
    cls->setFocus(Qt::OtherFocusReason);
    cls->selectAll();
}

QLineEdit *TCourseEditor::field(const QString &key) const {
    for (QLineEdit *e : m_fields)
        if (e->objectName() == key)
            return e;
    return nullptr;
}

const QStringList &TCourseEditor::points() const {
    return m_model->lines();
}

int TCourseEditor::selectedPoint() const {
    const QModelIndexList selected = m_points->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void TCourseEditor::selectPoint(int row) {
    m_points->setCurrentIndex(m_model->index(row, 0));
    updatePointButtons();
}

void TCourseEditor::updatePointButtons() {
    const CourseRules::PointButtons b =
        CourseRules::pointButtons(selectedPoint(), m_model->rowCount());
    m_addCP->setEnabled(b.addCP);
    m_removeCP->setEnabled(b.removeCP);
}

void TCourseEditor::CPointsDblClick() {
    const int point = selectedPoint();
    if (m_pointEditor && point >= 0)
        m_pointEditor->openPoint(point, m_model->rowCount());
}

void TCourseEditor::ExitBtnClick() {
    close();
}

bool TCourseEditor::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A key press travels up the parents when it is ignored: it is looked at once, at this
    // window's focused control.
    if (widget->window() != this || widget != focusWidget())
        return false;
    return previewKey(static_cast<QKeyEvent *>(event)->key(), widget);
}

bool TCourseEditor::previewKey(int key, QWidget *focus) {
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    using CourseRules::EnterFocus;
    const EnterFocus where = focus == field(TimeLimitKey) ? EnterFocus::TimeLimit
                             : (focus == m_points || focus == m_points->viewport())
                                 ? EnterFocus::PointList
                                 : EnterFocus::Other;
    switch (CourseRules::enterAction(where)) {
    case CourseRules::EnterAction::CloseEditor:
        close();
        break;
    case CourseRules::EnterAction::OpenPoint:
        CPointsDblClick();
        break;
    case CourseRules::EnterAction::NextControl:
        focusNextChild();
        break;
    }
    return true;
}
