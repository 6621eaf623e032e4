// The main window keeps this terminal up to date with the others without a click: at each tick
// of the main clock the database watcher looks at the file and reads what was added, the
// competitor list marks the rows another terminal changed, and edits of the event settings are
// written shortly after they are made.

#include "riridur.h"

#include "competitorcommands.h"
#include "competitorlistmodel.h"
#include "competitorspage.h"
#include "competlist.h"
#include "databasewatcher.h"
#include "editcmp.h"
#include "eventsettingspage.h"
#include "journaldebugpage.h"
#include "mainclock.h"
#include "openevent.h"
#include "settingswriter.h"
#include "storedsettings.h"

#include <QApplication>
#include <QCheckBox>

qint64 TRiridur::nowMs() const {
    return m_event.clock().now().toMSecsSinceEpoch();
}

void TRiridur::installWatcher() {
    m_watcher = std::make_unique<DatabaseWatcher>(m_event.journal());
    QCheckBox *box = m_settingsPage->watchBox();
    box->setChecked(StoredSettings().watchDatabase());
    m_watcher->setEnabled(box->isChecked());
    connect(box, &QCheckBox::toggled, this, [this](bool on) {
        m_watcher->setEnabled(on);
        StoredSettings().setWatchDatabase(on);
    });
    // The list marks the rows; an open competitor editor says its competitor changed.
    connect(&m_event, &OpenEvent::competitorsChangedElsewhere, this,
            [this](const CompetitorChanges &rows) {
                m_competitorsPage->list()->listModel()->markChangedElsewhere(
                    rows.added + rows.changed, nowMs());
                m_competitorCommands->noteChangedElsewhere(rows);
            });
    // After the tick: a read of a whole file another terminal rewrote takes a while at a large
    // event, and the tick's start signal must not wait for it.
    connect(m_clock, &MainClock::clockTextChanged, this, &TRiridur::watchTick,
            Qt::QueuedConnection);

    m_settingsWriter = std::make_unique<SettingsWriter>(m_event.journal(), [this] {
        if (m_journalBusy) {
            JournalResult busy;
            busy.ok = false;
            busy.busy = true;
            return busy;
        }
        return writeSettingsNow();
    });
    connect(m_settingsPage, &EventSettingsPage::settingsEdited, this, [this] {
        m_settingsWriter->noteEdited(nowMs());
        m_settingsPage->showUnwritten(m_settingsWriter->unwritten());
    });
    connect(m_settingsPage, &EventSettingsPage::editLeft, this, [this] {
        m_settingsWriter->noteLeft(nowMs());
        m_settingsPage->showUnwritten(m_settingsWriter->unwritten());
    });
}

JournalResult TRiridur::writeSettingsNow() {
    // The compaction runs off this thread with the pages off; the box being typed in gets its
    // focus back afterwards.
    QPointer<QWidget> focus = QApplication::focusWidget();
    const JournalResult result =
        execute([this] { return m_event.journal().OptimizationClick(); }, false);
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
    return result;
}

bool TRiridur::mayReadNow() const {
    if (m_journalBusy || m_event.journalWorkRunning())
        return false;
    // A tool's window open over this one works on the table as it found it; the competitor
    // editor alone hears of changes made elsewhere.
    const QWidget *modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == m_editCmp;
}

void TRiridur::watchTick() {
    const qint64 now = nowMs();
    m_competitorsPage->list()->listModel()->ageMarks(now);
    if (!mayReadNow())
        return;
    m_settingsWriter->tick(now);
    if (m_watcher->tick() == DatabaseWatcher::Outcome::Read) {
        m_settingsPage->showLocks();
        m_debugPage->refresh();
    }
    m_settingsPage->showUnwritten(m_settingsWriter->unwritten());
}
