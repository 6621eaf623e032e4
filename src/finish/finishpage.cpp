/*
 * Lays out the finish page and keeps it in step with its FinishDesk. The desk's signals drive the
 * result panel, the row for log errors and the count of those still out, while the two table
 * models feed the views. Entering hands the desk the database path and the day; leaving stops the
 * retry timer before the desk is left. A fresh read and a touched row both set m_ticketRead, the
 * read that the ticket button prints. m_shown tells a change of language whether to draw the last
 * outcome again or the waiting text.
 */
#include "finishpage.h"

#include "captions.h"
#include "readdecisiondialog.h"
#include "readdecisions.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScroller>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// The panel's colours: green for OK, red for anything else, grey before the first read.
enum class PanelTone { Waiting, Ok, Wrong };

// The colours stand in both rules, so the labels inside take the frame's background too; a single
// arg() fills both places of %1.
QString panelSheet(PanelTone tone) {
    const char *colours = tone == PanelTone::Ok      ? "background: #1E7B34; color: white;"
                          : tone == PanelTone::Wrong ? "background: #B00020; color: white;"
                                                     : "background: #E8E8E8; color: #202020;";
    return QStringLiteral("QFrame#FinishResultPanel { %1 border-radius: 6px; } "
                          "QFrame#FinishResultPanel QLabel { %1 }")
        .arg(QLatin1String(colours));
}

QLabel *panelLabel(QWidget *parent, const char *name, int pointsAbove, bool bold) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    // pointSize() is -1 for a font sized in pixels, and setPointSize needs a value above zero: -1
    // + 0 becomes 1 here.
    font.setPointSize(std::max(1, font.pointSize() + pointsAbove));
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QTableView *touchTable(QWidget *parent, const char *name) {
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->verticalHeader()->hide();
    // Fixed, so each row keeps the touch height whatever its cells hold.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(FinishPage::TouchHeight);
    view->horizontalHeader()->setMinimumHeight(FinishPage::TouchHeight - 10);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The columns are sized to the view's width: nothing to scroll sideways to.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(view->viewport(), QScroller::TouchGesture);
    return view;
}

// Widths of the columns but one, from the texts they hold at most; the named one takes the rest.
void sizeTable(QTableView *view, int stretched, const QList<QStringList> &widest) {
    const QFontMetrics fm = view->fontMetrics();
    QHeaderView *header = view->horizontalHeader();
    header->setMinimumSectionSize(fm.averageCharWidth() * 3);
    // `widest` has one list per column, in the model's order, and the stretched column's list is
    // not read. The view must have its model by now, since the captions are measured from its
    // headers.
    for (int c = 0; c < widest.size(); ++c) {
        if (c == stretched) {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        // With an average character 8 pixels wide the padding is 8 * 3 / 2 = 12, so a caption of
        // 60 and a sample text of 50 give a column of 72.
        const int padding = fm.averageCharWidth() * 3 / 2;
        int width =
            fm.horizontalAdvance(view->model()->headerData(c, Qt::Horizontal).toString()) + padding;
        for (const QString &text : widest.at(c))
            width = std::max(width, fm.horizontalAdvance(text) + padding);
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, width);
    }
}

} // namespace

// The order of the steps matters. m_desk is built on m_cards, which is declared before it; the
// models need the desk, and the build functions put the models on the views. The show functions at
// the end touch labels from all the parts, so they come after everything is built.
FinishPage::FinishPage(const TCompetitorTable &table, TStationLink &link, const Clock &clock,
                       EventPump &pump, QWidget *parent)
    : SplitPage(Rule::FinishLeft, QStringLiteral("FinishTS"), QStringLiteral("FinLeftPanel"),
                QStringLiteral("FinRightPanel"), parent)
    , m_table(table)
    , m_cards(link, clock, pump)
    , m_desk(table, link, m_cards, clock, pump) {
    m_readsModel = new FinishReadsModel(m_desk, this);
    m_stillOutModel = new StillOutModel(m_desk, table, this);

    auto *left = new QVBoxLayout(panel());
    left->setContentsMargins(4, 4, 4, 4);
    buildResultPanel(panel());
    left->addWidget(m_result);
    auto *logRow = new QHBoxLayout;
    m_logError = new QLabel(panel());
    m_logError->setObjectName(QStringLiteral("FinishLogError"));
    m_logError->setWordWrap(true);
    m_logError->setStyleSheet(
        QStringLiteral("QLabel { background: #B00020; color: white; padding: 2px 6px; }"));
    m_logError->setProperty("keepsItsTexts", true);
    m_writeAgain = new QPushButton(QStringLiteral("Write again"), panel());
    m_writeAgain->setObjectName(QStringLiteral("FinishWritePending"));
    m_writeAgain->setMinimumHeight(TouchHeight);
    logRow->addWidget(m_logError, 1);
    logRow->addWidget(m_writeAgain);
    left->addLayout(logRow);
    buildOutputRows(left);
    buildReads(panel());
    left->addWidget(m_reads, 1);

    auto *right = new QVBoxLayout(otherPanel());
    right->setContentsMargins(4, 4, 4, 4);
    buildStillOut(otherPanel());
    auto *countRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Still out"), otherPanel());
    title->setObjectName(QStringLiteral("FinishStillOutTitle"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    countRow->addWidget(title);
    countRow->addStretch(1);
    countRow->addWidget(m_stillOutCount);
    right->addLayout(countRow);
    right->addWidget(m_stillOut, 1);

    // Left stopped here: showOutcome starts it when a read was not stored, and it stops once the
    // pending reads are written or the page is left.
    m_pendingRetry = new QTimer(this);
    m_pendingRetry->setInterval(PendingLogRetryMs);
    connect(m_pendingRetry, &QTimer::timeout, this, &FinishPage::WritePendingClick);
    connect(m_writeAgain, &QPushButton::clicked, this, &FinishPage::WritePendingClick);
    connect(&m_desk, &FinishDesk::outcome, this, &FinishPage::showOutcome);
    connect(&m_desk, &FinishDesk::logErrorChanged, this, &FinishPage::showLogError);
    connect(&m_desk, &FinishDesk::stillOutChanged, this, &FinishPage::showStillOutCount);
    connect(&m_desk, &FinishDesk::resultsReset, this, &FinishPage::showStillOutCount);
    // The time in the forest moves on with the desk's checks.
    connect(&m_desk.cardCheckTimer(), &QTimer::timeout, this,
            [this] { m_stillOutModel->setNow(m_desk.clockSeconds()); });
    connect(m_reads, &QTableView::clicked, this, [this](const QModelIndex &index) {
        const QString id = m_readsModel->readIdAt(index.row());
        if (!id.isEmpty())
            Q_EMIT readTouched(id);
    });
    connect(this, &FinishPage::readTouched, this, &FinishPage::decideAbout);
    // Nothing has been signalled yet, so the first state is drawn by hand.
    showWaiting();
    showLogError();
    showStillOutCount();
    sizeColumns();
}

void FinishPage::buildResultPanel(QWidget *panel) {
    m_result = new QFrame(panel);
    m_result->setObjectName(QStringLiteral("FinishResultPanel"));
    // Its texts are the read's and are set translated.
    m_result->setProperty("keepsItsTexts", true);
    auto *layout = new QVBoxLayout(m_result);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    m_headline = panelLabel(m_result, "FinishReadName", 10, true);
    m_details = panelLabel(m_result, "FinishReadDetails", 6, false);
    m_status = panelLabel(m_result, "FinishReadStatus", 14, true);
    m_missing = panelLabel(m_result, "FinishReadMissing", 6, true);
    m_notes = panelLabel(m_result, "FinishReadNotes", 0, false);
    for (QLabel *l : {m_headline, m_details, m_status, m_missing, m_notes})
        layout->addWidget(l);
}

void FinishPage::buildReads(QWidget *panel) {
    m_reads = touchTable(panel, "FinishReadsView");
    m_reads->setModel(m_readsModel);
    // Lets eventFilter see the view's own resizes, which decide whether the class column fits.
    m_reads->installEventFilter(this);
}

void FinishPage::buildStillOut(QWidget *panel) {
    m_stillOut = touchTable(panel, "FinishStillOutView");
    m_stillOut->setModel(m_stillOutModel);
    m_stillOut->setSelectionMode(QAbstractItemView::NoSelection);
    m_stillOutCount = new QLabel(QStringLiteral("0"), panel);
    m_stillOutCount->setObjectName(QStringLiteral("FinishStillOutCount"));
    m_stillOutCount->setProperty("keepsItsTexts", true);
    QFont font = m_stillOutCount->font();
    font.setPointSize(font.pointSize() + 22);
    font.setBold(true);
    m_stillOutCount->setFont(font);
}

// Measures sample texts instead of the rows, so the widths do not jump as reads come in. Run again
// by retranslate, because captions and status words change their length with the language.
void FinishPage::sizeColumns() {
    // The status column as wide as the usual statuses; a longer one (rare) is cut short there
    // and shows whole on the panel.
    const FinishPageTexts texts(m_captions);
    const QStringList statuses = {texts.statusWords(QStringLiteral("MP"))};
    const QString number = QStringLiteral("0000.0");
    const QString cls = QStringLiteral("M21E");
    const QString time = QStringLiteral("0:00:00");
    sizeTable(m_reads, FinishReadsModel::NameColumn,
              {{number}, {}, {cls}, {time}, {QStringLiteral("000")}, statuses});
    sizeTable(m_stillOut, StillOutModel::NameColumn,
              {{number}, {}, {cls}, {QStringLiteral("00:00:00")}, {time}});
    showClassWhereThereIsRoom();
}

void FinishPage::showClassWhereThereIsRoom() {
    // On a narrow panel the names need the room; the panel above shows the class of the read.
    const QFontMetrics fm = m_reads->fontMetrics();
    // With an average character 8 pixels wide the limit is 8 * 80 = 640: at 639 pixels the class
    // is hidden, at 640 it shows.
    m_reads->setColumnHidden(FinishReadsModel::ClassColumn,
                             m_reads->width() < fm.averageCharWidth() * NarrowReadsChars);
}

// Only looks on: the event goes to the base class in either case, so the view still handles its
// resize.
bool FinishPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_reads && event->type() == QEvent::Resize)
        showClassWhereThereIsRoom();
    return SplitPage::eventFilter(watched, event);
}

void FinishPage::setEventSource(std::function<QString()> databasePath,
                                std::function<int()> currentDay) {
    m_databasePath = std::move(databasePath);
    // Copied before the move below, because both the page and the desk keep this source; the other
    // way round the page would hold an empty function.
    m_currentDay = currentDay;
    m_desk.setCurrentDaySource(std::move(currentDay));
}

void FinishPage::setCaptions(const Captions *captions) {
    m_captions = captions;
    // The models get the captions before retranslate runs, since sizeColumns measures their
    // headers.
    m_readsModel->setCaptions(captions);
    m_stillOutModel->setCaptions(captions);
    // The connection covers later changes of language, the call below the present one.
    if (captions)
        connect(captions, &Captions::captionsChanged, this, &FinishPage::retranslate);
    retranslate();
}

// The still-out count is a bare number and needs no redrawing here.
void FinishPage::retranslate() {
    if (m_shown) {
        FinishOutcome again = m_desk.lastOutcome();
        // Without this showOutcome would take the redrawn outcome for a new read, print a second
        // ticket when tickets follow every read, and move m_ticketRead away from a row touched
        // since.
        again.fresh = false; // shown again, not read again
        showOutcome(again);
    } else
        showWaiting();
    showLogError();
    sizeColumns();
}

void FinishPage::FinishTSEnter() {
    // Without an event source the desk is entered with an empty path and day 1.
    const QString path = m_databasePath ? m_databasePath() : QString();
    const int day = m_currentDay ? m_currentDay() : 1;
    m_desk.enter(path, day);
    // Sets the times in the forest at once instead of at the desk's next check.
    m_stillOutModel->setNow(m_desk.clockSeconds());
    showLogError();
}

void FinishPage::FinishTSExit() {
    m_pendingRetry->stop();
    m_desk.leave();
}

// Serves both the button and the timer. While the desk still reports reads it could not write, the
// timer runs on; the error row is refreshed either way.
void FinishPage::WritePendingClick() {
    if (m_desk.writePendingLog())
        m_pendingRetry->stop();
    showLogError();
}

// Used only while no outcome has been shown, at the start and on a change of language before the
// first read.
void FinishPage::showWaiting() {
    m_showsOk = false;
    m_result->setStyleSheet(panelSheet(PanelTone::Waiting));
    m_headline->setText(FinishPageTexts(m_captions).waiting());
    for (QLabel *l : {m_details, m_status, m_missing, m_notes})
        l->clear();
}

void FinishPage::decideAbout(const QString &readId) {
    // The touched read becomes the one the ticket button prints, even if the window is closed
    // without a decision.
    m_ticketRead = readId;
    // Worked out from the results as the desk keeps them at the touch.
    ReadDecisions decisions(m_desk.readoutLog(), m_table);
    decisions.update(m_desk.results().log(), m_desk.results().allResults(),
                     {m_desk.courses(), m_desk.results().starts(), m_desk.dayText()});
    // The desk takes the results again only when the window reports a decision.
    if (ReadDecisionDialog::decide(this, m_touch, decisions, readId))
        m_desk.takeDecisions();
}

void FinishPage::showOutcome(const FinishOutcome &o) {
    const FinishPageTexts texts(m_captions);
    // An outcome that is no read, or one only shown again, prints nothing and leaves m_ticketRead
    // alone.
    if (o.isRead() && o.fresh) {
        m_ticketRead = o.readId;
        if (m_tickets.afterEveryRead)
            printTicketOf(o.readId);
    }
    m_shown = true;
    m_showsOk = o.ok();
    // Grey is left to showWaiting; an outcome here is green or red, so one that is not OK never
    // looks neutral.
    m_result->setStyleSheet(panelSheet(o.ok() ? PanelTone::Ok : PanelTone::Wrong));
    m_headline->setText(texts.headline(o));
    m_details->setText(texts.details(o));
    m_status->setText(texts.statusLine(o));
    m_missing->setText(texts.missingLine(o));
    const QString error = m_captions ? m_captions->text(m_desk.logError()) : m_desk.logError();
    m_notes->setText(texts.notes(o, error).join(QLatin1Char('\n')));
    // The headline and the status keep their place; the other lines give up their room when they
    // have nothing to say.
    for (QLabel *l : {m_details, m_missing, m_notes})
        l->setVisible(!l->text().isEmpty());
    // start() on a running timer begins the interval anew: with unstored reads at 0 and 3 seconds,
    // the first retry comes at 8 seconds, not at 5.
    if (!o.stored)
        m_pendingRetry->start();
}

// The message and the button to write again come and go together, so the button is offered only
// while there is an error.
void FinishPage::showLogError() {
    const QString error = m_desk.logError();
    m_logError->setText(m_captions && !error.isEmpty() ? m_captions->text(error) : error);
    m_logError->setVisible(!error.isEmpty());
    m_writeAgain->setVisible(!error.isEmpty());
}

void FinishPage::showStillOutCount() {
    m_stillOutCount->setText(QString::number(m_desk.results().stillOut().size()));
}
