// The main window's part in the competitors page's number and draw buttons: it owns their
// windows, runs their journal commands and tells the views what changed.
#include "riridur.h"

#include "competitorspage.h"
#include "drawwindow.h"
#include "numberassignment.h"
#include "numbersinuse.h"
#include "openevent.h"
#include "setnumberswindow.h"
#include "stringspage.h"

#include <QMessageBox>
#include <QToolButton>

#include <algorithm>

void TRiridur::installBulkTools() {
    m_setNumb = new TCSetNumb(this);
    TDrawWnd::Options options;
    // The flush runs as every journal command of the window does, which reports a failure
    // itself.
    options.flush = [this] {
        JournalResult result = runJournal([this] { return m_event.journal().SaveChangesClick(); });
        result.error.clear();
        return result;
    };
    m_drawWnd = new TDrawWnd(m_event.table(), m_event.journal(), *m_captions, options, this);
    addTranslatedWindow(m_setNumb);
    addTranslatedWindow(m_drawWnd);
    if (QToolButton *numbers = m_competitorsPage->bulkButton(QStringLiteral("SetNumbers")))
        connect(numbers, &QToolButton::clicked, this, &TRiridur::SetNumbersClick);
    if (QToolButton *draw = m_competitorsPage->bulkButton(QStringLiteral("Draw")))
        connect(draw, &QToolButton::clicked, this, &TRiridur::DrawClick);
}

void TRiridur::SetNumbersClick() {
    if (m_event.journalWorkRunning() || !m_setNumb->ask())
        return;
    const NumberAssignment::Result result =
        NumberAssignment::assign(m_event.table(), m_competitorsPage->shownList().keys(),
                                 m_setNumb->firstNumber(), m_setNumb->step());
    if (!result.ok()) {
        QMessageBox::critical(this, ImpossibleOperationTitle(*m_captions),
                              NumberInUseText(*m_captions, result.inUse));
        return;
    }
    // A compaction that went through rebuilds the views; one refused leaves the numbers in
    // memory for the next, and the views show them meanwhile.
    if (!compact(m_event.journal()).ok) {
        CompetitorChanges rows;
        rows.changed = result.changed;
        std::sort(rows.changed.begin(), rows.changed.end());
        m_event.reportChanges(rows);
    }
}

void TRiridur::DrawClick() {
    if (m_event.journalWorkRunning())
        return;
    m_drawWnd->exec();
    // The list and the summary table are rebuilt whenever the window closes.
    CompetitorChanges rows;
    rows.changed = m_drawWnd->writtenKeys();
    std::sort(rows.changed.begin(), rows.changed.end());
    m_event.reportChanges(rows);
}
