// The finish page's split tickets and results: the buttons under the panel, what they send out
// through FinishOutput and what is said when it went out or did not.
#include "finishpage.h"

#include "captions.h"
#include "eventsettings.h"
#include "iofresults.h"
#include "iofxml.h"
#include "resultlist.h"
#include "resultsoutputdialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {

// The caption is read as UTF-8 because one of them holds an ellipsis, which Latin-1 lacks; the
// object names are plain ASCII.
QPushButton *touchButton(const char *caption, const char *name, QWidget *parent) {
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(FinishPage::TouchHeight);
    return b;
}

// `text` ended as a sentence, for another to follow.
QString sentence(const QString &text) {
    // "Paper jam" becomes "Paper jam.", while a text that already ends in a full stop stays as it
    // is.
    return text.endsWith(u'.') ? text : text + u'.';
}

// Stands in for the event when none is set. Static, because it is handed out by reference and must
// outlive the call.
const TEventSettings &noEvent() {
    static const TEventSettings none;
    return none;
}

} // namespace

void FinishPage::buildOutputRows(QVBoxLayout *left) {
    QWidget *parent = panel();
    auto *buttons = new QHBoxLayout;
    m_printTicket = touchButton("Print ticket", "FinishPrintTicket", parent);
    buttons->addWidget(m_printTicket);
    m_paper = new QButtonGroup(this);
    m_paper->setExclusive(true);
    const std::pair<const char *, TicketPaper> papers[] = {{"58 mm", TicketPaper::Receipt58},
                                                           {"80 mm", TicketPaper::Receipt80},
                                                           {"A4", TicketPaper::A4}};
    for (const auto &[caption, paper] : papers) {
        QPushButton *b = touchButton(caption, "FinishTicketPaper", parent);
        b->setCheckable(true);
        // The button's id is the paper's enum value, which lets idClicked be cast straight back
        // and button() find the one to check. m_tickets.paper must therefore be one of the three
        // above, as button() gives null for another id.
        m_paper->addButton(b, int(paper));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    left->addLayout(buttons);

    auto *second = new QHBoxLayout;
    m_afterRead = new QCheckBox(QStringLiteral("Ticket after every read"), parent);
    m_afterRead->setObjectName(QStringLiteral("FinishTicketAfterRead"));
    m_afterRead->setMinimumHeight(TouchHeight);
    second->addWidget(m_afterRead);
    second->addStretch(1);
    m_resultsButton = touchButton("Results…", "FinishResults", parent);
    second->addWidget(m_resultsButton);
    left->addLayout(second);

    // Under the buttons, as wide as the panel: a printer's name or a path may be long.
    m_outputMessage = new QLabel(parent);
    m_outputMessage->setObjectName(QStringLiteral("FinishOutputMessage"));
    m_outputMessage->setWordWrap(true);
    // Set translated, with the printer's or the file's name in it.
    m_outputMessage->setProperty("keepsItsTexts", true);
    m_outputMessage->hide();
    left->addWidget(m_outputMessage);

    m_paper->button(int(m_tickets.paper))->setChecked(true);
    connect(m_printTicket, &QPushButton::clicked, this, &FinishPage::PrintTicketClick);
    connect(m_resultsButton, &QPushButton::clicked, this, &FinishPage::ResultsClick);
    connect(m_paper, &QButtonGroup::idClicked, this, [this](int id) {
        m_tickets.paper = TicketPaper(id);
        saveTicketSettings();
    });
    connect(m_afterRead, &QCheckBox::toggled, this, [this](bool on) {
        m_tickets.afterEveryRead = on;
        saveTicketSettings();
    });
    connect(&m_output, &FinishOutput::ticketDone, this, &FinishPage::ticketDone);
    connect(&m_output, &FinishOutput::resultsDone, this, &FinishPage::resultsDone);
}

// May be called only once the buttons exist, which the constructor sees to. An empty function
// leaves the present settings in use and turns saving off.
void FinishPage::setSettings(std::function<std::unique_ptr<QSettings>()> settings) {
    m_settings = std::move(settings);
    if (!m_settings)
        return;
    const std::unique_ptr<QSettings> stored = m_settings();
    m_tickets = TicketSettings::load(*stored);
    // Checking the box would otherwise emit toggled and write back the settings just loaded. Both
    // blockers last to the end of the function.
    const QSignalBlocker blockPaper(m_paper);
    const QSignalBlocker blockAfterRead(m_afterRead);
    m_paper->button(int(m_tickets.paper))->setChecked(true);
    m_afterRead->setChecked(m_tickets.afterEveryRead);
}

void FinishPage::saveTicketSettings() {
    // The QSettings object lives to the end of this statement, and its destructor writes out what
    // is still unsaved.
    if (m_settings)
        m_tickets.save(*m_settings());
}

QString FinishPage::text(const QString &design) const {
    return m_captions ? m_captions->text(design) : design;
}

FinishTexts FinishPage::finishTexts() const {
    if (!m_captions)
        return {};
    return FinishTexts::translated([this](const QString &design) { return text(design); });
}

QString FinishPage::eventTitle() const {
    // The lines become one, with runs of blanks closed up: "Spring  Cup", an empty line and "Day
    // 2" give "Spring Cup Day 2".
    return m_event ? m_event->eventTitle.join(u' ').simplified() : QString();
}

void FinishPage::showOutputMessage(const QString &shown, bool wrong) {
    m_outputMessage->setText(shown);
    // The empty sheet takes off the red that an earlier failure left.
    m_outputMessage->setStyleSheet(
        wrong ? QStringLiteral("QLabel { background: #B00020; color: white; padding: 2px 6px; }")
              : QString());
    m_outputMessage->setVisible(!shown.isEmpty());
}

void FinishPage::PrintTicketClick() {
    if (m_ticketRead.isEmpty()) {
        showOutputMessage(text(QStringLiteral("Lay a card on the station or touch a read first")),
                          true);
        return;
    }
    printTicketOf(m_ticketRead);
}

// Shared by the button and the printing after every read. A read without an entry in the desk's
// results sends nothing and says so in red.
void FinishPage::printTicketOf(const QString &readId) {
    const FinishEntry *entry = m_desk.results().entryOfRead(readId);
    if (!entry) {
        showOutputMessage(text(QStringLiteral("This read has no result to print yet")), true);
        return;
    }
    // The legs are placed among the entry's class alone.
    const FinishResults cls =
        entry->matched() ? m_desk.results().classResults(entry->cls) : FinishResults{};
    // Put together here on the window thread, because it reads the desk; the job then works on its
    // own copy.
    const SplitTicket ticket = SplitTicket::of(cls, *entry, m_desk.courses(), eventTitle(),
                                               finishTexts(), QDateTime::currentDateTime());
    m_output.printTicket(ticket, m_tickets);
    // Cannot overwrite the word of the end: ticketDone comes through the event loop, after this
    // function has returned.
    showOutputMessage(text(QStringLiteral("Printing the ticket…")), false);
}

void FinishPage::ticketDone(bool ok, const QString &error) {
    if (ok) {
        showOutputMessage(text(QStringLiteral("The ticket was printed")), false);
        return;
    }
    // The error is already in the ticket's language, so only the advice after it is translated
    // here.
    showOutputMessage(
        sentence(error) + u' ' +
            text(QStringLiteral("Check that the printer is switched on and connected, then "
                                "touch \"Print ticket\" again.")),
        true);
}

void FinishPage::ResultsClick() {
    outputResults();
}

void FinishPage::outputResults() {
    // Taken once, before the dialog opens, so the classes offered and the list sent out agree even
    // if a read comes in meanwhile.
    const FinishResults results = m_desk.computeResults();
    QStringList classes;
    // Compares with the last class added only, so it relies on a class's entries standing
    // together: M21, m21, W21 gives M21 and W21.
    for (const FinishEntry &e : results.competitors)
        if (classes.isEmpty() || classes.constLast().compare(e.cls, Qt::CaseInsensitive) != 0)
            classes.append(e.cls);
    const ResultsOutputDialog::Choice choice = ResultsOutputDialog::ask(this, m_touch, classes);
    if (choice.action == ResultsOutputDialog::Action::None)
        return;
    const ResultListRequest request{
        m_table,
        m_event ? *m_event : noEvent(),
        results,
        m_desk.courses(),
        choice.splits,
        choice.onlyClass,
        finishTexts(),
        m_captions ? ListTexts::translated([this](const QString &d) { return text(d); },
                                           m_captions->fieldLists())
                   : ListTexts()};
    // One moment for the whole output, so the list's print time and the XML's date and time agree.
    const QDateTime now = QDateTime::currentDateTime();
    if (choice.action == ResultsOutputDialog::Action::Print) {
        m_output.printResults(request.document(), now);
        showOutputMessage(text(QStringLiteral("Printing the results…")), false);
        return;
    }
    PathRequest ask;
    ask.mode = PathRequest::Mode::Save;
    ask.title = QStringLiteral("Save the results");
    ask.filter = QStringLiteral("PDF files (*.pdf);;HTML files (*.html *.htm);;"
                                "IOF XML 3.0 (*.xml)");
    ask.defaultSuffix = QStringLiteral("pdf");
    // The dialog starts in the database's folder: /data/cup/day.db gives /data/cup.
    if (m_databasePath)
        ask.folder = QFileInfo(m_databasePath()).absolutePath();
    const QString path = m_askPath ? m_askPath(ask) : askWithFileDialog(this, ask, m_touch);
    if (path.isEmpty())
        return;
    // Checked before a job is made, so a wrong ending is answered at once and nothing is built for
    // it.
    const auto format = resultsFormatForPath(path);
    if (!format) {
        showOutputMessage(text(QStringLiteral("Name the file with .pdf, .html or .xml at the end")),
                          true);
        return;
    }
    QByteArray iof;
    ListDocument document;
    // Only what the format needs is built, and the other goes along empty. The choice of splits
    // reaches the document alone; the XML is narrowed by the class only.
    if (*format == ResultsFormat::IofXml) {
        const auto event = IofXml::EventInfo::of(m_event ? *m_event : noEvent(), now.date());
        iof = IofResults::WriteResultList(m_table, results, m_desk.courses(), event, now,
                                          choice.onlyClass);
    } else {
        document = request.document();
    }
    m_output.writeResults(path, document, iof, now);
    showOutputMessage(text(QStringLiteral("Writing the results…")), false);
}

void FinishPage::resultsDone(bool ok, const QString &path, const QString &error) {
    if (ok) {
        showOutputMessage(path.isEmpty() ? text(QStringLiteral("The results were printed"))
                                         : text(QStringLiteral("The results were written to %1"))
                                               .arg(QDir::toNativeSeparators(path)),
                          false);
        return;
    }
    // An empty path means the printer. Its error is translated, as the default printer's messages
    // are fixed texts; a file's error can hold the path and is shown as it came. A missing printer
    // reads "The results could not be printed: No printer is set up on this computer." with the
    // advice after it.
    const QString what =
        path.isEmpty()
            ? sentence(
                  text(QStringLiteral("The results could not be printed: %1")).arg(text(error))) +
                  u' ' +
                  text(QStringLiteral("Check the printer, or save the results to a PDF "
                                      "file."))
            : sentence(text(QStringLiteral("The results could not be written: %1")).arg(error)) +
                  u' ' + text(QStringLiteral("Choose another folder or file name and try again."));
    showOutputMessage(what, true);
}
