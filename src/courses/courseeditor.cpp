/*
 * Builds and runs a modal window that edits one course. NewCourse and OpenCourse fill the controls
 * before exec; SaveBtnClick reads them back through boxValues, lets CourseRules make a course of
 * them and hands it to the store, and a failure leaves the window open with a message. Adding,
 * removing or editing a point works on a copy of the model's lines, sets the whole list again and
 * then selects a row. A key filter on the application, in place as long as the window object
 * lives, gives Enter and Escape their meaning here.
 */
#include "courseeditor.h"

#include "captions.h"
#include "courseeditorparts.h"
#include "courseicons.h"
#include "coursepointdelegate.h"
#include "coursepointmodel.h"
#include "coursestore.h"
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
// The position is the meaning: fillBoxes and boxValues take index 0 for a line course and index 1
// for a score course, so a translated list must keep this order.
const QString DesignCourseTypes = QStringLiteral("Line course;Score course");

// The key names the box, and with "Label" added its caption; field() finds a box again by the same
// key.
struct Field {
    const char *key;
    const char *caption;
    bool digits;
};
// In the order of the column (and of the focus).
const Field Fields[] = {{"CLASS", "Class", false},
                        {"NUMBER", "Number", false},
                        {"DAY", "Day", false},
                        {"TYPE", "Type", false},
                        {"LENGTH", "Length", true},
                        {"CLIMB", "Climb", true},
                        {"PENALTY", "Penalty per minute", true},
                        {"TIMELIMIT", "Time limit", true}};

// Why a save did not happen: hidden labels, so that the texts are translated with the window.
struct Message {
    // The object name under which message() finds the label; SaveBtnClick names the same labels,
    // so both must change together.
    const char *label;
    const char *text;
};
const Message Messages[] = {
    {"NoNameMsg", "Give the course its number: the course is kept under it."},
    {"NoCodeMsg", "Every control needs its code, a number."},
    {"OpenBlockMsg", "A free-order block is not closed."},
    {"NoFileMsg", "No database is open: the course cannot be kept."},
    {"LockHeldMsg", "The courses file is held by another terminal. Save again in a moment."},
    {"NotWrittenMsg", "The course was not saved: the courses file cannot be written (%1)."}};
} // namespace

// The captions object is referred to, not copied, as its captionsChanged signal refills the course
// types later. The keyboard may be null, and the window then has none.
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
            // The type box stays out of m_fields, so field() does not find it and prepareNewCourse
            // resets it separately.
            m_type = new QComboBox(this);
            m_type->setObjectName(key);
            m_type->setMinimumHeight(ControlHeight);
            box = m_type;
        } else {
            // field() looks a box up by its object name, so the key has to arrive there.
            QLineEdit *e = edit(key, this, f.digits);
            m_fields.append(e);
            box = e;
        }
        grid->addWidget(box, row++, 1);
        // Chains the focus from box to box; after the loop `previous` is the last box, from which
        // the chain goes on to the Save button.
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
    grid->setColumnStretch(1, 1);
    left->addLayout(grid);
    left->addStretch(1);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("SaveProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    left->addWidget(m_problem);
    // The labels must be direct children of the window, because message() searches no deeper.
    for (const Message &m : Messages)
        caption(QString::fromLatin1(m.label), QString::fromLatin1(m.text), this)->hide();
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
    // Must come before the connection to selectionModel() further down: a view gets a new
    // selection model with each setModel.
    m_points->setModel(m_model);
    // A view does not take ownership of its delegate, so the list is also made its parent.
    m_points->setItemDelegate(new CoursePointDelegate(m_points));
    m_points->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing in place: a point is changed through CPointsDblClick, which hands its line to the
    // point editor.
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
        // The new parent makes the window the keyboard's owner, which deletes it with its other
        // children.
        m_keyboard->setParent(this);
        root->addWidget(m_keyboard);
    }

    connect(m_exit, &QToolButton::clicked, this, &TCourseEditor::ExitBtnClick);
    connect(m_save, &QToolButton::clicked, this, &TCourseEditor::SaveBtnClick);
    connect(m_addCP, &QToolButton::clicked, this, &TCourseEditor::AddCPClick);
    connect(m_removeCP, &QToolButton::clicked, this, &TCourseEditor::RemoveCPClick);
    connect(m_points, &QListView::doubleClicked, this, &TCourseEditor::CPointsDblClick);
    // A click makes the point current before it selects it: the buttons follow the selection.
    connect(m_points->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TCourseEditor::updatePointButtons);
    // A model reset drops the selection without a selectionChanged, so the buttons need this
    // second signal.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TCourseEditor::updatePointButtons);
    connect(&m_captions, &Captions::captionsChanged, this, &TCourseEditor::fillCourseTypes);
    fillCourseTypes();
    prepareNewCourse();
    // Comes after the layouts are filled, since the height is taken from what they ask for.
    resize(880, sizeHint().height());
    // Key presses go to the focused control, not to the window, so they are caught at the
    // application; eventFilter sorts out those that belong here.
    qApp->installEventFilter(this);
}

// The filter goes before the base class deletes the child controls that previewKey compares with.
TCourseEditor::~TCourseEditor() {
    qApp->removeEventFilter(this);
}

// Runs at construction and again whenever the captions change; without the clear, each run would
// add the types once more. An empty caption falls back on the designed texts.
void TCourseEditor::fillCourseTypes() {
    const QString types = m_captions.caption(QStringLiteral("CourseType"));
    m_type->clear();
    m_type->addItems((types.isEmpty() ? DesignCourseTypes : types).split(u';'));
    m_type->setCurrentIndex(0);
}

// Also the first step of opening an existing course, so that no text, message or name of the
// course before it stays behind.
void TCourseEditor::prepareNewCourse() {
    for (QLineEdit *e : std::as_const(m_fields))
        e->clear();
    m_type->setCurrentIndex(0);
    m_model->setLines(CourseRules::newCoursePoints());
    m_openedName.clear();
    m_problem->clear();
}

void TCourseEditor::prepareCourse(const Course &course) {
    prepareNewCourse();
    fillBoxes(CourseRules::editorValuesOf(course));
    // Has to follow prepareNewCourse, which clears the name. The store gets it beside the new one:
    // a course opened as "A" and renamed "B" is saved as "B" with "A" as its opened name.
    m_openedName = course.name;
}

// The course must be in the boxes before exec, which returns only when the window has closed.
void TCourseEditor::OpenCourse(const Course &course) {
    prepareCourse(course);
    exec();
}

// The keys here and in boxValues must be those of Fields, as field() gives null for a key it does
// not find.
void TCourseEditor::fillBoxes(const CourseRules::EditorValues &v) {
    field(QStringLiteral("CLASS"))->setText(v.classes);
    field(QStringLiteral("NUMBER"))->setText(v.name);
    field(QStringLiteral("DAY"))->setText(v.day);
    // Index 1 is chosen only if the list has a second entry, which a translated caption may lack;
    // otherwise the first stays chosen.
    m_type->setCurrentIndex(v.score && m_type->count() > 1 ? 1 : 0);
    field(QStringLiteral("LENGTH"))->setText(v.length);
    field(QStringLiteral("CLIMB"))->setText(v.climb);
    field(QStringLiteral("PENALTY"))->setText(v.penalty);
    field(TimeLimitKey)->setText(v.timeLimitMinutes);
    m_model->setLines(v.points);
}

// Collects the texts as typed and judges nothing: courseFromEditor decides in SaveBtnClick whether
// they make a course.
CourseRules::EditorValues TCourseEditor::boxValues() const {
    CourseRules::EditorValues v;
    v.classes = field(QStringLiteral("CLASS"))->text();
    v.name = field(QStringLiteral("NUMBER"))->text();
    v.day = field(QStringLiteral("DAY"))->text();
    v.score = m_type->currentIndex() == 1;
    v.length = field(QStringLiteral("LENGTH"))->text();
    v.climb = field(QStringLiteral("CLIMB"))->text();
    v.penalty = field(QStringLiteral("PENALTY"))->text();
    v.timeLimitMinutes = field(TimeLimitKey)->text();
    v.points = m_model->lines();
    return v;
}

// Reads the label at the moment of use, so the message comes in the language the label has by
// then. A name without a label gives an empty text.
QString TCourseEditor::message(const QString &labelName) const {
    const auto *l = findChild<QLabel *>(labelName, Qt::FindDirectChildrenOnly);
    return l ? l->text() : QString();
}

void TCourseEditor::showProblem(const QString &messageLabel, const QString &detail) {
    QString text = message(messageLabel);
    // arg() warns about a text without a place marker, and a translation may have dropped it.
    if (text.contains(QStringLiteral("%1")))
        text = text.arg(detail);
    m_problem->setText(text);
}

// The message on display: empty after the window is prepared for a course and after a successful
// save.
QString TCourseEditor::saveProblem() const {
    return m_problem->text();
}

// Checks the input first, then that there is a store, then writes; the first problem ends the
// attempt with its message and leaves the boxes as they are. Only a written course closes the
// window.
void TCourseEditor::SaveBtnClick() {
    using CourseRules::EditorProblem;
    Course course;
    switch (CourseRules::courseFromEditor(boxValues(), course)) {
    case EditorProblem::NoName:
        return showProblem(QStringLiteral("NoNameMsg"));
    case EditorProblem::ControlWithoutCode:
        return showProblem(QStringLiteral("NoCodeMsg"));
    case EditorProblem::BlockNotClosed:
        return showProblem(QStringLiteral("OpenBlockMsg"));
    case EditorProblem::None:
        break;
    }
    if (!m_store)
        return showProblem(QStringLiteral("NoFileMsg"));
    // The opened name is empty for a new course.
    if (!m_store->save(course, m_openedName)) {
        switch (m_store->failure()) {
        case CourseStore::Failure::NoFile:
            return showProblem(QStringLiteral("NoFileMsg"));
        case CourseStore::Failure::LockHeld:
            return showProblem(QStringLiteral("LockHeldMsg"));
        // A failed save without a stated reason is reported like a file that cannot be written, so
        // that a refusal does not pass without a message.
        case CourseStore::Failure::CannotWrite:
        case CourseStore::Failure::None:
            return showProblem(QStringLiteral("NotWrittenMsg"), m_store->detail());
        }
    }
    m_openedName = course.name;
    m_problem->clear();
    accept();
}

// The new point is inserted with a proposed code and its editor opens at once; if that returns
// nothing, the point stays with the proposed code.
void TCourseEditor::AddCPClick() {
    const int point = selectedPoint();
    if (!CourseRules::pointButtons(point, m_model->rowCount()).addCP)
        return;
    QStringList lines = m_model->lines();
    // With no selection the point goes in front of the last line: of 5 lines, index 4, and the old
    // last line moves to 5. With row 1 selected it goes to index 2.
    const int at = point < 0 ? int(lines.size()) - 1 : point + 1;
    lines.insert(at, CourseRules::pointLine(CourseRules::ControlKind,
                                            QString::number(CourseRules::nextCode(lines))));
    m_model->setLines(lines);
    // CPointsDblClick works on the selected row, so the new one has to be selected first.
    selectPoint(at);
    CPointsDblClick();
}

// Asks the same rule that enables the button, so a call from elsewhere cannot remove a line the
// rule protects.
void TCourseEditor::RemoveCPClick() {
    const int point = selectedPoint();
    if (!CourseRules::pointButtons(point, m_model->rowCount()).removeCP)
        return;
    QStringList lines = m_model->lines();
    lines.removeAt(point);
    m_model->setLines(lines);
    // The line that moved up is selected, or the new last one: removing row 4 of 5 selects min(4,
    // 3) = 3.
    selectPoint(qMin(point, int(lines.size()) - 1));
}

void TCourseEditor::NewCourse() {
    prepareNewCourse();
    exec();
}

// Works at each showing, not once in the constructor, so that a window used again for another
// course starts at the first point and the class box. The selected text is replaced by the first
// key typed.
void TCourseEditor::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    selectPoint(0);
    QLineEdit *cls = field(QStringLiteral("CLASS"));
    cls->setFocus(Qt::OtherFocusReason);
    cls->selectAll();
}

// Gives null for an unknown key, and for the type, which is no line edit.
QLineEdit *TCourseEditor::field(const QString &key) const {
    for (QLineEdit *e : m_fields)
        if (e->objectName() == key)
            return e;
    return nullptr;
}

const QStringList &TCourseEditor::points() const {
    return m_model->lines();
}

// Reads the selection, not the current index, since a click moves the current index first. -1
// means no selection, which AddCPClick accepts and CPointsDblClick does not.
int TCourseEditor::selectedPoint() const {
    const QModelIndexList selected = m_points->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

// The buttons are updated here as well, because choosing a row that is already selected sends no
// selectionChanged.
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

// Serves the double click, Enter in the list and AddCPClick. Without a point editor or a selection
// it does nothing, and an empty result from the editor leaves the line as it was.
void TCourseEditor::CPointsDblClick() {
    const int point = selectedPoint();
    if (!m_pointEditor || point < 0)
        return;
    const std::optional<QString> line =
        m_pointEditor->editPoint(point, m_model->rowCount(), m_model->lines().at(point));
    if (!line)
        return;
    QStringList lines = m_model->lines();
    lines[point] = *line;
    m_model->setLines(lines);
    // Setting the list may have dropped the selection, so the edited row is chosen again.
    selectPoint(point);
}

void TCourseEditor::ExitBtnClick() {
    close();
}

// Sees the events of the whole application, so whatever is not a key press on a widget of this
// window is let through with false. A true from previewKey ends the key's way to the control.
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

// Escape and Enter are used up here whatever they lead to; other keys return false and reach the
// focused control.
bool TCourseEditor::previewKey(int key, QWidget *focus) {
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    using CourseRules::EnterFocus;
    // The list counts as focused through its viewport too, the inner widget that shows the rows.
    // Enter in the class box, for example, is Other.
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
        // Follows the tab order chained in the constructor.
        focusNextChild();
        break;
    }
    return true;
}
