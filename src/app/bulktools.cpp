// The main window's part in the competitors page's number and draw buttons: it owns their
// windows, runs their journal commands and tells the views what changed.
#include "riridur.h"

#include "caselesstext.h"

#include "competitorspage.h"
#include "drawwindow.h"
#include "editcmp.h"
#include "eventcheck.h"
#include "eventcheckwindow.h"
#include "keyrouter.h"
#include "numberassignment.h"
#include "numbersinuse.h"
#include "openevent.h"
#include "outlistwindow.h"
#include "setnumberswindow.h"
#include "stringspage.h"
#include "summaryfilter.h"
#include "vacancies.h"
#include "vacancywindows.h"

#include <QDate>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

#include <algorithm>

void TRiridur::installBulkTools() {
    m_setNumb = new TCSetNumb(this);
    TDrawWnd::Options options;
    // The save runs as every journal command of the window does, which reports a failure
    // itself; fields another terminal changed too are asked about as the editor asks.
    options.runJournal = [this](const std::function<JournalResult()> &command) {
        return runJournal(command);
    };
    options.questions = m_editCmp;
    m_drawWnd = new TDrawWnd(m_event.table(), m_event.journal(), *m_captions, options, this);
    addTranslatedWindow(m_setNumb);
    addTranslatedWindow(m_drawWnd);
    if (QToolButton *numbers = m_competitorsPage->bulkButton(QStringLiteral("SetNumbers")))
        connect(numbers, &QToolButton::clicked, this, &TRiridur::SetNumbersClick);
    if (QToolButton *draw = m_competitorsPage->bulkButton(QStringLiteral("Draw")))
        connect(draw, &QToolButton::clicked, this, &TRiridur::DrawClick);
    TOutList::Options listOptions;
    listOptions.shownKeys = [this] { return m_competitorsPage->shownList().keys(); };
    listOptions.captions = m_captions;
    listOptions.askPath = [this](const PathRequest &request) { return askPath(request); };
    m_outList = new TOutList(m_event.table(), m_event.settings(), listOptions, this);
    addTranslatedWindow(m_outList);
    if (QToolButton *print = m_competitorsPage->bulkButton(QStringLiteral("PrintList")))
        connect(print, &QToolButton::clicked, this, &TRiridur::PrintListClick);
    m_reserves = new TReserves(this);
    m_addReserv = new TAddReserv(this);
    m_delReserv = new TDelReserv(this);
    addTranslatedWindow(m_reserves);
    addTranslatedWindow(m_addReserv);
    addTranslatedWindow(m_delReserv);
    installEventCheck();
    if (QToolButton *vacancy = m_competitorsPage->bulkButton(QStringLiteral("Vacancy"))) {
        connect(vacancy, &QToolButton::clicked, this, &TRiridur::VacancyClick);
        m_keys->routeFunctionKey(
            Qt::Key_F3,
            [this, vacancy] { return currentPage() == CompetitorsTS && vacancy->isEnabled(); },
            [this] { VacancyClick(); });
    }
}

void TRiridur::PrintListClick() {
    if (!m_event.journalWorkRunning())
        m_outList->PrintListClick();
}

void TRiridur::VacancyClick() {
    if (m_event.journalWorkRunning())
        return;
    TCompetitorTable &table = m_event.table();
    const CaselessText text;
    const QString result = m_reserves->ask(Vacancies::Collect(table), text);
    CompetitorChanges rows;
    if (result == QLatin1String("OK")) {
        // The vacancy in the editor, listed at the end of the shown list if it is not shown.
        const QString key = m_reserves->selectedKey();
        if (key.isEmpty())
            return;
        ShownList &shown = m_competitorsPage->shownList();
        if (!shown.keys().contains(key))
            shown.appendKey(key);
        shown.setSelected(int(shown.keys().indexOf(key)));
        m_competitorsPage->requestEdit(false);
        return;
    } else if (result == QLatin1String("Add")) {
        m_addReserv->setHeaders(m_captions->captionList(QStringLiteral("AddResLb")));
        if (!m_addReserv->ask(Vacancies::AddRows(table, text)))
            return;
        rows.added = Vacancies::Add(table, m_addReserv->addCells());
    } else if (result == QLatin1String("Delete")) {
        if (!m_delReserv->ask(Vacancies::DeletionLines(Vacancies::Collect(table), text)))
            return;
        rows.removed = Vacancies::Remove(table, m_delReserv->checkedKeys());
    } else {
        return;
    }
    // Added and deleted vacancies reach the file only with the compaction; one refused keeps
    // them in memory for the next, and the views show them meanwhile.
    if (!compact(m_event.journal()).ok)
        m_event.reportChanges(rows);
}

void TRiridur::SetNumbersClick() {
    if (m_event.journalWorkRunning() || !m_setNumb->ask())
        return;
    const MergeRequest request = NumberAssignment::edits(
        m_event.table(), m_competitorsPage->shownList().keys(),
        WholeNumberOr(m_setNumb->firstNumber(), NumberAssignment::DefaultFirst),
        WholeNumberOr(m_setNumb->step(), NumberAssignment::DefaultStep));
    // Checked and written under the lock, onto the numbers as the file holds them then.
    MergedSave save(m_event.table(), m_event.journal(), m_editCmp,
                    [this](const std::function<JournalResult()> &c) { return runJournal(c); });
    const MergedSave::Outcome outcome = save.save(request);
    if (outcome.numberInUse.found()) {
        QMessageBox::critical(this, ImpossibleOperationTitle(*m_captions),
                              NumberHeldText(*m_captions, outcome.numberInUse));
        return;
    }
    m_event.reportChanges(outcome.written);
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

QList<EventCheck::Finding> TRiridur::checkEvent() const {
    return EventCheck(QLocale(), QDate::currentDate().year()).run(m_event.table());
}

void TRiridur::installEventCheck() {
    m_eventCheck = new TEventCheck(*m_captions, this);
    addTranslatedWindow(m_eventCheck);
    TEventCheck::Hooks hooks;
    hooks.show = [this](const QStringList &keys) {
        SummaryFilter::showOnly(m_competitorsPage->shownList(), m_event.table(), keys);
        m_competitorsPage->searchBox()->setFocus();
    };
    // A rename is an edit like any other: queued and flushed, then the views follow.
    hooks.rename = [this](const EventCheck::Rename &rename) {
        if (m_event.journalWorkRunning())
            return checkEvent();
        CompetitorChanges rows;
        runJournal([&] {
            rows.changed = EventCheck::applyRename(m_event.table(), rename);
            for (const QString &key : std::as_const(rows.changed))
                m_event.journal().QueueChange(m_event.table().IndexOfKey(key));
            return m_event.journal().SaveChangesClick();
        });
        m_event.reportChanges(rows);
        return checkEvent();
    };
    m_eventCheck->setHooks(std::move(hooks));
    if (QToolButton *check = m_competitorsPage->bulkButton(QStringLiteral("CheckEvent")))
        connect(check, &QToolButton::clicked, this, &TRiridur::EventCheckClick);
}

void TRiridur::EventCheckClick() {
    if (m_event.journalWorkRunning())
        return;
    m_eventCheck->setFindings(checkEvent());
    const QRect area = geometry();
    m_eventCheck->resize(qMin(area.width(), qMax(640, area.width() * 3 / 4)),
                         qMin(area.height(), qMax(400, area.height() * 3 / 4)));
    m_eventCheck->move(area.center() - m_eventCheck->rect().center());
    m_eventCheck->exec();
}
