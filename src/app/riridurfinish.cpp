// The main window's finish page: its desk on the open event's station, clock and tones, told when
// the page is shown and left and when the competitors changed; its tickets' settings in the
// user's settings.
#include "riridur.h"

#include "finishpage.h"
#include "openevent.h"
#include "pendingreads.h"
#include "usersettings.h"

void TRiridur::installFinishPage() {
    auto *page =
        new FinishPage(m_event.table(), m_event.link(), m_event.panelClock(), m_event.pump());
    replacePage(FinishTS, page);
    m_split[FinishTS] = page; // still the split page of its panels
    m_finishPage = page;
    page->setEventSource([this] { return m_event.journal().databasePath(); },
                         [this] { return m_event.settings().currentDay(); });
    page->setTableBusy([this] { return m_event.journalWorkRunning(); });
    page->setCaptions(&captions());
    page->setTouchWindows(&touchWindows());
    page->setEventSettings(&m_event.settings());
    // The ticket paper and printer are this terminal's, kept with the user's settings.
    page->setSettings([] { return openUserSettings(); });
    page->desk().setTone(&m_event.tone());
    connect(this, &TRiridur::layoutChanged, page, &FinishPage::setSideBySide);
    connect(this, &TRiridur::pageShown, page, [page](int index) {
        if (index == FinishTS)
            page->FinishTSEnter();
    });
    connect(this, &TRiridur::pageLeft, page, [page](int index) {
        if (index == FinishTS)
            page->FinishTSExit();
    });
    // Names, classes, numbers and start times changed here or elsewhere: the competitors with
    // reads among them are checked again.
    connect(&m_event, &OpenEvent::competitorRowsChanged, &page->desk(),
            &FinishDesk::noteCompetitorRowsChanged);
}

bool TRiridur::settlePendingReads() {
    if (!m_finishPage)
        return true;
    const PendingReadsQuestion ask =
        m_options.askPendingReads
            ? m_options.askPendingReads
            : [this](const QStringList &lines, const QString &error) {
                  return askPendingReadsWithMessageBox(this, lines, error, &captions());
              };
    return ::settlePendingReads(m_finishPage->desk(), ask);
}
