/*
 * Shows findings in a dialog and acts on the line the user touches. setFindings() builds the
 * lines, each tagged with the index of its finding, and itemTouched() uses that index to get back
 * to it. A finding's own line hands its keys to the `show` hook and closes the window; a mend line
 * asks, calls the `rename` hook and fills the window again with the findings that hook returns.
 * setFindings() also sets the text of the close button, so it has to run before the window is
 * shown.
 */
#include "eventcheckwindow.h"

#include "captions.h"
#include "fieldlists.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// What a line of the list stands for: the finding's index, and whether it is its mend.
constexpr int FindingRole = Qt::UserRole;
// Set on mend lines only; on the others the missing value reads as false.
constexpr int MendRole = Qt::UserRole + 1;
constexpr int LineHeight = 56;
const QColor MendInk(0x1565C0);
} // namespace

TEventCheck::TEventCheck(const Captions &captions, QWidget *parent)
    : QDialog(parent)
    , m_captions(captions) {
    setObjectName(QStringLiteral("TEventCheck"));
    setWindowTitle(QStringLiteral("Event check"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("EventCheckCounts"));
    m_counts->setWordWrap(true);
    QFont bold = m_counts->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    m_counts->setFont(bold);
    layout->addWidget(m_counts);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("EventCheckList"));
    // A finding's text wraps rather than losing its middle: a touch screen shows no tooltip.
    m_list->setWordWrap(true);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget::item { min-height: %1px; }").arg(LineHeight));
    m_list->setAlternatingRowColors(true);
    QFont larger = m_list->font();
    larger.setPointSize(larger.pointSize() + 2);
    m_list->setFont(larger);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemClicked, this, &TEventCheck::itemTouched);

    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("EventCheckClose"));
    m_close->setMinimumSize(160, LineHeight);
    // Otherwise the dialog could treat this as its default button, and Enter would close the
    // window.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
}

void TEventCheck::setFindings(const QList<EventCheck::Finding> &findings) {
    m_findings = findings;
    m_close->setText(m_captions.captionOr(QStringLiteral("CheckClose"), QStringLiteral("Close")));
    m_counts->setText(EventCheck::summary(m_findings, &m_captions));
    // This deletes the old items, so pointers taken from the list earlier must not be used after
    // it.
    m_list->clear();
    const QString mendText =
        m_captions.captionOr(QStringLiteral("CheckRename"), QStringLiteral("Rename to \"%1\""));
    for (int i = 0; i < m_findings.size(); ++i) {
        const EventCheck::Finding &f = m_findings.at(i);
        auto *item = new QListWidgetItem(f.detail(&m_captions), m_list);
        item->setData(FindingRole, i);
        item->setToolTip(item->text());
        if (!f.rename.isValid())
            continue;
        auto *mend =
            new QListWidgetItem(QStringLiteral("    → ") + mendText.arg(f.rename.to), m_list);
        // The same index as the line above it, so that itemTouched() finds the rename in the
        // finding.
        mend->setData(FindingRole, i);
        mend->setData(MendRole, true);
        mend->setSizeHint(QSize(0, LineHeight));
        mend->setForeground(MendInk);
    }
}

// Searches by the stored index since mend lines shift the rows: if finding 0 has a mend, finding 1
// is in row 2.
QListWidgetItem *TEventCheck::findingItem(int index) const {
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (item->data(FindingRole).toInt() == index && !item->data(MendRole).toBool())
            return item;
    }
    return nullptr;
}

// Null also for a finding that has no mend.
QListWidgetItem *TEventCheck::mendItem(int index) const {
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (item->data(FindingRole).toInt() == index && item->data(MendRole).toBool())
            return item;
    }
    return nullptr;
}

QString TEventCheck::renameQuestion(const EventCheck::Rename &rename, int competitors) const {
    const QString field = m_captions.fieldLists().nameOf(rename.fieldKey);
    // The four texts go in with one arg() call, so a "%2" within a spelling is not filled in its
    // turn.
    return m_captions
        .captionOr(QStringLiteral("CheckRenameQuestion"),
                   QStringLiteral("Rename %1 \"%2\" to \"%3\" in %4 competitors?"))
        .arg(field, rename.from, rename.to, QString::number(competitors));
}

bool TEventCheck::confirm(const QString &question) {
    if (m_hooks.confirm)
        return m_hooks.confirm(question);
    QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
    QPushButton *yes =
        box.addButton(m_captions.captionOr(QStringLiteral("AnswerYes"), QStringLiteral("Yes")),
                      QMessageBox::YesRole);
    QPushButton *no =
        box.addButton(m_captions.captionOr(QStringLiteral("AnswerNo"), QStringLiteral("No")),
                      QMessageBox::NoRole);
    for (QPushButton *b : {yes, no})
        b->setMinimumSize(140, LineHeight);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Escape counts as No through the escape button, so only a press on Yes gives true.
    return box.clickedButton() == yes;
}

void TEventCheck::itemTouched(QListWidgetItem *item) {
    if (!item)
        return;
    const int index = item->data(FindingRole).toInt();
    if (index < 0 || index >= m_findings.size())
        return;
    // A copy, so the keys and the rename stay valid even if a hook replaces m_findings.
    const EventCheck::Finding finding = m_findings.at(index);
    if (!item->data(MendRole).toBool()) {
        if (m_hooks.show)
            m_hooks.show(finding.keys);
        accept();
        return;
    }
    // The hook is tested first, so without one no question is asked.
    if (!m_hooks.rename || !confirm(renameQuestion(finding.rename, int(finding.keys.size()))))
        return;
    // This deletes `item` as well, so nothing may use it after this call.
    setFindings(m_hooks.rename(finding.rename));
}
