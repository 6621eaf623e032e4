/*
 * Shows a snapshot of the journal's buffers and offsets and runs its commands from three buttons.
 * The buttons share one lambda, which hands a member function of TEventJournal to
 * JournalCommands::runJournal and then calls refresh. The widgets hold copies of the journal's
 * state, so they can lag behind it until the next refresh. The journal and the commands object are
 * held by reference and must live as long as the page is in use.
 */
#include "journaldebugpage.h"

#include "eventjournal.h"
#include "eventsettingspage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {
QListWidget *lineList(const QString &name, QWidget *parent) {
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    // Lets the view take one item's size for all rows, which keeps long lists quick.
    list->setUniformItemSizes(true);
    QFont mono(QStringLiteral("monospace"));
    // Where no font family has that name, the hint leads Qt to another typewriter face.
    mono.setStyleHint(QFont::TypeWriter);
    list->setFont(mono);
    return list;
}

QPushButton *commandButton(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(48);
    return button;
}
} // namespace

JournalDebugPage::JournalDebugPage(TEventJournal &journal, JournalCommands &commands,
                                   QWidget *parent)
    : QWidget(parent)
    , m_journal(journal)
    , m_commands(commands)
    , m_loadLB(lineList(QStringLiteral("LoadLB"), this))
    , m_saveLB(lineList(QStringLiteral("SaveLB"), this))
    , m_baseFilename(new ClickableLabel(this))
    , m_timeE1(new QLabel(this))
    , m_timeE2(new QLabel(this))
    , m_loadAll(commandButton(QStringLiteral("Load All"), this))
    , m_loadChanges(commandButton(QStringLiteral("Load Changes"), this))
    , m_saveChanges(commandButton(QStringLiteral("Save Changes"), this)) {
    setObjectName(QStringLiteral("DebugTS"));
    m_baseFilename->setObjectName(QStringLiteral("BaseFilename"));
    m_baseFilename->setTextInteractionFlags(Qt::NoTextInteraction);
    m_baseFilename->setCursor(Qt::PointingHandCursor);
    m_timeE1->setObjectName(QStringLiteral("TimeE1"));
    m_baseFilename->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_timeE2->setObjectName(QStringLiteral("TimeE2"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(m_baseFilename, 0, 0, 1, 2);
    auto *offsets = new QHBoxLayout;
    offsets->setSpacing(8);
    offsets->addWidget(new QLabel(QStringLiteral("Last flush read from byte"), this));
    offsets->addWidget(m_timeE1);
    offsets->addSpacing(16);
    offsets->addWidget(new QLabel(QStringLiteral("and wrote up to byte"), this));
    offsets->addWidget(m_timeE2);
    offsets->addStretch();
    grid->addLayout(offsets, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Lines read, not yet applied"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Changes not yet written"), this), 2, 1);
    grid->addWidget(m_loadLB, 3, 0);
    grid->addWidget(m_saveLB, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_loadAll);
    buttons->addWidget(m_loadChanges);
    buttons->addWidget(m_saveChanges);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Spare height goes to the row of the two lists.
    grid->setRowStretch(3, 1);

    // The result is dropped because runJournal reports a failure itself. The refresh follows
    // either way, so the page also shows the state a failed command left.
    auto run = [this](JournalResult (TEventJournal::*command)()) {
        m_commands.runJournal([this, command] { return (m_journal.*command)(); });
        refresh();
    };
    // Each slot keeps its own copy of run, a local that is gone when the constructor returns.
    connect(m_loadAll, &QPushButton::clicked, this, [run] { run(&TEventJournal::LoadAllClick); });
    connect(m_loadChanges, &QPushButton::clicked, this,
            [run] { run(&TEventJournal::LoadChangesClick); });
    connect(m_saveChanges, &QPushButton::clicked, this,
            [run] { run(&TEventJournal::SaveChangesClick); });
    connect(m_baseFilename, &ClickableLabel::clicked, this, &JournalDebugPage::baseFilenameClicked);
    refresh();
}

void JournalDebugPage::refresh() {
    // addItems appends, so the old rows have to go first.
    m_loadLB->clear();
    m_loadLB->addItems(m_journal.ReadBuffer());
    m_saveLB->clear();
    m_saveLB->addItems(m_journal.PendingChanges());
    m_baseFilename->setText(m_journal.databasePath());
    m_timeE1->setText(QString::number(m_journal.offsetBeforeFlush()));
    m_timeE2->setText(QString::number(m_journal.offsetAfterFlush()));
}

// Nothing here updates the page when the journal changes by other means, so it catches up whenever
// it is shown.
void JournalDebugPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refresh();
}
