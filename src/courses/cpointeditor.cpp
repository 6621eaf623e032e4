/*
 * Builds the modal dialog that edits one course point and turns its boxes back into a point line.
 * editPoint fills the boxes through preparePointLine, runs the dialog and returns editedLine only
 * after Save. m_line holds the line as it came in, and editedLine writes the boxes' values over a
 * copy of it. m_kinds runs parallel to the items of the type box once preparePointLine has run, so
 * the two must be filled together.
 */
#include "cpointeditor.h"

#include "courseeditorparts.h"
#include "courseicons.h"
#include "courserules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CourseEditorParts;

namespace {
constexpr int Margin = 10;
constexpr int Spacing = 6;

// The name is a reference, not a copy, so an entry must not outlive the string it was made from.
struct TypeLabel {
    const QString &name;
    const char *caption;
};
} // namespace

TCPointEditor::TCPointEditor(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CPointEditor"));
    setWindowTitle(QStringLiteral("Control Point Editor"));
    setModal(true);
    paintWhite(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->setSpacing(Spacing);

    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(caption(QStringLiteral("TypeLabel"), QStringLiteral("Type"), this));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("TYPE"));
    m_type->setMinimumHeight(ControlHeight);
    // Stays disabled until preparePointLine meets an inner point, the one case with types to
    // choose from.
    m_type->setEnabled(false);
    typeRow->addWidget(m_type, 1);
    layout->addLayout(typeRow);

    m_panelSF = new QWidget(this);
    m_panelSF->setObjectName(QStringLiteral("PanelSF"));
    auto *sf = new QGridLayout(m_panelSF);
    sf->setContentsMargins(0, 0, 0, 0);
    sf->setVerticalSpacing(Spacing);
    m_name = edit(QStringLiteral("N1"), m_panelSF);
    m_x = edit(QStringLiteral("X1"), m_panelSF, true);
    m_y = edit(QStringLiteral("X2"), m_panelSF, true);
    sf->addWidget(caption(QStringLiteral("N1Label"), QStringLiteral("Name"), m_panelSF), 0, 0);
    sf->addWidget(m_name, 0, 1);
    sf->addWidget(caption(QStringLiteral("X1Label"), QStringLiteral("X-coordinate"), m_panelSF), 1,
                  0);
    sf->addWidget(m_x, 1, 1);
    sf->addWidget(caption(QStringLiteral("X2Label"), QStringLiteral("Y-coordinate"), m_panelSF), 2,
                  0);
    sf->addWidget(m_y, 2, 1);
    m_points = edit(QStringLiteral("Score"), m_panelSF, true);
    sf->addWidget(caption(QStringLiteral("ScoreLabel"), QStringLiteral("Points"), m_panelSF), 3, 0);
    sf->addWidget(m_points, 3, 1);
    sf->setColumnStretch(1, 1);
    // A panel of a set height: the window's height is reckoned from it.
    m_panelSF->setFixedHeight(m_panelSF->sizeHint().height());
    layout->addWidget(m_panelSF);

    m_panelFB = new QWidget(this);
    m_panelFB->setObjectName(QStringLiteral("PanelFB"));
    auto *fb = new QHBoxLayout(m_panelFB);
    fb->setContentsMargins(0, 0, 0, 0);
    QLabel *blockCaption =
        caption(QStringLiteral("Edit1Label"),
                QStringLiteral("Number of mandatory controls in block (0 for rogaine)"), m_panelFB);
    blockCaption->setWordWrap(true);
    fb->addWidget(blockCaption, 1);
    m_block = edit(QStringLiteral("Edit1"), m_panelFB, true);
    m_block->setText(QStringLiteral("0"));
    m_block->setMaximumWidth(120);
    fb->addWidget(m_block);
    layout->addWidget(m_panelFB);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = pictureButton(QStringLiteral("SaveBtn"), QStringLiteral("Save"),
                           courseIcon(CourseIcon::Save), this);
    m_exit = pictureButton(QStringLiteral("ExitBtn"), QStringLiteral("Exit"),
                           courseIcon(CourseIcon::Exit), this);
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);

    // The type names, translated with the window's other captions and never shown.
    const TypeLabel types[] = {{CourseRules::StartLabel, "Start"},
                               {CourseRules::FinishLabel, "Finish"},
                               {CourseRules::ControlLabel, "Control"},
                               {CourseRules::BlockStartLabel, "Start of free order block"},
                               {CourseRules::BlockEndLabel, "End of free order block"}};
    // typeName searches direct children only, so these labels must belong to the dialog itself.
    // They join no layout and take no room.
    for (const TypeLabel &t : types)
        caption(t.name, QString::fromLatin1(t.caption), this)->hide();

    connect(m_save, &QToolButton::clicked, this, &TCPointEditor::SaveBtnClick);
    connect(m_exit, &QToolButton::clicked, this, &QDialog::reject);
    resize(460, sizeHint().height());
}

void TCPointEditor::showEvent(QShowEvent *event) {
    // The type box lines up with the panel's boxes, whatever the (translated) captions' widths.
    const QStringList names = {QStringLiteral("TypeLabel"), QStringLiteral("N1Label"),
                               QStringLiteral("X1Label"), QStringLiteral("X2Label"),
                               QStringLiteral("ScoreLabel")};
    QList<QLabel *> captions;
    int widest = 0;
    for (const QString &name : names)
        if (auto *l = findChild<QLabel *>(name)) {
            // A minimum set by an earlier show is cleared so that it cannot count in this
            // measuring.
            l->setMinimumWidth(0);
            widest = qMax(widest, l->sizeHint().width());
            captions << l;
        }
    for (QLabel *l : std::as_const(captions))
        l->setMinimumWidth(widest);
    QDialog::showEvent(event);
}

// Reads the label at the moment of the call, so the type box keeps the caption it was filled with
// until it is prepared again. An unknown name gives an empty text.
QString TCPointEditor::typeName(const QString &labelName) const {
    const QLabel *l = findChild<QLabel *>(labelName, Qt::FindDirectChildrenOnly);
    return l ? l->text() : QString();
}

// Fills the type box for this position and leaves it disabled. Panels and window height are set
// here for an end point only; for an inner point preparePointLine chooses the panels.
void TCPointEditor::preparePoint(int index, int count) {
    m_type->setEnabled(false);
    m_type->clear();
    const CourseRules::PointEditorSetup setup = CourseRules::pointEditorSetup(index, count);
    for (const QString &label : setup.typeLabels)
        m_type->addItem(typeName(label));
    if (setup.endPoint) {
        m_panelSF->show();
        m_panelFB->hide();
        // The window's least size follows the hidden panel before the height is set.
        layout()->activate();
        resize(width(), setup.height(m_panelSF->height(), height()));
    }
    m_type->setCurrentIndex(0);
}

void TCPointEditor::openPoint(int index, int count) {
    preparePoint(index, count);
    exec();
}

// Runs preparePoint first, since that clears and disables the type box, which is then refilled and
// enabled for an inner point. Resetting m_saved keeps a Save from an earlier use of the dialog
// from counting for this one.
void TCPointEditor::preparePointLine(int index, int count, const QString &line) {
    using namespace CourseRules;
    preparePoint(index, count);
    m_line = line;
    m_saved = false;
    const QString kind = pointField(line, KindField);
    const PointEditorSetup setup = pointEditorSetup(index, count);
    m_kinds.clear();
    if (setup.endPoint) {
        // The single kind sits at index 0, which preparePoint has selected, so saving writes back
        // the kind the line came with.
        m_kinds << kind;
    } else {
        // An inner point may become a control or either end of a free-order block.
        m_type->clear();
        m_kinds = innerPointKinds();
        for (const QString &k : std::as_const(m_kinds))
            m_type->addItem(typeName(typeLabelOf(k)));
        m_type->setEnabled(true);
        // indexOf gives -1 for a kind not in the list; that is raised to 0, so such a point opens
        // as the first inner kind and is saved as that unless another is picked.
        m_type->setCurrentIndex(qMax(0, int(m_kinds.indexOf(kind))));
        m_panelSF->show();
        m_panelFB->hide();
    }
    m_name->setText(pointField(line, NameField));
    m_x->setText(pointField(line, XField));
    m_y->setText(pointField(line, YField));
    // Zero points show as an empty box, which editedLine reads as 0 again; 30 shows as "30".
    const int points = pointField(line, PointsField).toInt();
    m_points->setText(points ? QString::number(points) : QString());
}

std::optional<QString> TCPointEditor::editPoint(int index, int count, const QString &line) {
    preparePointLine(index, count, line);
    exec();
    // exec returns for Save, Exit and the close box alike, and the flag tells them apart. The
    // dialog is only hidden by then, so its boxes can still be read.
    if (!m_saved)
        return std::nullopt;
    return editedLine();
}

QString TCPointEditor::editedLine() const {
    using namespace CourseRules;
    QString line = m_line;
    const int type = m_type->currentIndex();
    // The box's index picks the kind from m_kinds; without a matching entry, as before
    // preparePointLine has run, the line's own kind stands.
    const QString kind =
        type >= 0 && type < m_kinds.size() ? m_kinds.at(type) : pointField(line, KindField);
    line = withField(line, KindField, kind);
    // A block's marks are named by their brackets, as the course's row shows them.
    const QString name = kind == BlockStartKind ? QStringLiteral("(")
                         : kind == BlockEndKind ? QStringLiteral(")")
                                                : m_name->text().trimmed().remove(u';');
    line = withField(line, NameField, name);
    line = withField(line, XField, m_x->text());
    line = withField(line, YField, m_y->text());
    // toInt gives 0 for an empty box or for text that is not a whole number, so the field gets a
    // number in every case.
    return withField(line, PointsField, QString::number(m_points->text().toInt()));
}

void TCPointEditor::SaveBtnClick() {
    m_saved = true;
    accept();
}
