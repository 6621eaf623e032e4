/*
 * Builds a grid with one exclusive pair of buttons per conflicting field and collects the choices.
 * Each pair is a button group kept in m_groups in the order of the rows, and this order links a
 * result to its field. The choices live in the groups alone: complete() and mineChosen() read them
 * there, and a click on a value lets updateSave() decide whether Save can be pressed. Save accepts
 * the dialog and Back rejects it.
 */
#include "conflictdialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QPushButton *touchButton(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(ConflictDialog::ButtonHeight);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A blank field is one space: show it as nothing rather than as a button without a text.
QString shown(const QString &value) {
    // For display only: the result tells which side was chosen, so the dash never becomes a
    // field's value.
    return value.trimmed().isEmpty() ? QStringLiteral("—") : value;
}

} // namespace

ConflictDialog::ConflictDialog(const Texts &texts, const std::vector<Row> &rows, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ConflictDialog"));
    setWindowTitle(texts.title);
    setModal(true);
    // The chosen value of each row stands out; the other stays plain.
    setStyleSheet(QStringLiteral("QPushButton:checked { background: #2E7D32; color: white; "
                                 "font-weight: bold; border: 2px solid #1B5E20; }"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(texts.intro, this);
    intro->setWordWrap(true);
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    layout->addWidget(intro);

    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *grid = new QWidget(area);
    auto *cells = new QGridLayout(grid);
    cells->setColumnStretch(1, 1);
    cells->setColumnStretch(2, 1);
    cells->addWidget(new QLabel(texts.theirs, grid), 0, 1, Qt::AlignCenter);
    cells->addWidget(new QLabel(texts.mine, grid), 0, 2, Qt::AlignCenter);
    // Grid row 0 holds the two column headings. r runs ahead of i by one more for each name
    // heading: fields of A, A and B put A in row 1, its fields in 2 and 3, B in 4 and its field in
    // 5.
    int r = 1;
    for (size_t i = 0; i < rows.size(); ++i, ++r) {
        // A name is shown when it differs from the row before, so a competitor's rows must be
        // adjacent to share one heading. An empty name gets none.
        if (!rows[i].who.isEmpty() && (i == 0 || rows[i].who != rows[i - 1].who)) {
            auto *who = new QLabel(rows[i].who, grid);
            QFont large = bold;
            large.setPointSizeF(bold.pointSizeF() * 1.2);
            who->setFont(large);
            cells->addWidget(who, r++, 0, 1, 3);
        }
        auto *field = new QLabel(rows[i].field, grid);
        field->setFont(bold);
        cells->addWidget(field, r, 0);
        // A button group is exclusive by default: a second click elsewhere in the pair changes the
        // choice, but no click removes it. Nothing is checked at the start, so neither side is
        // preselected.
        auto *group = new QButtonGroup(this);
        for (int side = 0; side < 2; ++side) {
            QPushButton *button =
                touchButton(shown(side == 0 ? rows[i].theirs : rows[i].mine), grid);
            button->setCheckable(true);
            button->setObjectName(side == 0 ? QStringLiteral("Theirs%1").arg(i)
                                            : QStringLiteral("Mine%1").arg(i));
            // The side is the button's id in the group, 0 for theirs and 1 for mine; mineChosen()
            // and valueButton() rely on these numbers.
            group->addButton(button, side);
            cells->addWidget(button, r, side + 1);
        }
        connect(group, &QButtonGroup::idClicked, this, &ConflictDialog::updateSave);
        m_groups.push_back(group);
    }
    // r is now the row after the last field; giving this empty row the spare height keeps the
    // fields together at the top.
    cells->setRowStretch(r, 1);
    area->setWidget(grid);
    layout->addWidget(area, 1);

    auto *buttons = new QHBoxLayout;
    m_back = touchButton(texts.back, this);
    m_save = touchButton(texts.save, this);
    m_save->setDefault(true);
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    // Disables Save from the start when there are rows to answer; without rows complete() is true
    // and Save is enabled.
    updateSave();
}

// checkedId() is -1 for a group in which nothing has been chosen yet.
bool ConflictDialog::complete() const {
    for (const QButtonGroup *group : m_groups)
        if (group->checkedId() < 0)
            return false;
    return true;
}

void ConflictDialog::updateSave() {
    m_save->setEnabled(complete());
}

// One entry per row in the order given to the constructor. An unanswered row also yields false,
// the same as theirs, so check complete() first.
std::vector<bool> ConflictDialog::mineChosen() const {
    std::vector<bool> mine;
    for (const QButtonGroup *group : m_groups)
        mine.push_back(group->checkedId() == 1);
    return mine;
}

// Null for a row out of range, and also for a side other than 0 or 1, as the group has no button
// with that id.
QPushButton *ConflictDialog::valueButton(int row, int side) const {
    if (row < 0 || size_t(row) >= m_groups.size())
        return nullptr;
    return qobject_cast<QPushButton *>(m_groups[size_t(row)]->button(side));
}
