// The finish page as a user meets it: a card laid on the simulated station shows on the panel,
// green for OK and red with the missing controls for a mispunch, in the reads of the day and in
// the count of those still out; a touch on a read opens the decision window for it and the lists
// show what was decided; a log that cannot be written is said and written again by its button;
// split tickets and the results go out through the page's buttons to sinks of the test's.
#include "competitortable.h"
#include "finishpage.h"
#include "modalanswer.h"
#include "numberkeypad.h"
#include "readdecisiondialog.h"
#include "resultsoutputdialog.h"
#include "startdesk.h"
#include "station/cardrig.h"
#include "tone.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives a whole finish page against one simulated station and checks what its labels, lists and
// files hold afterwards. Data takes the same path in the tests that read a card: the start desk
// writes a start to the card, punches are put straight into its cells, and the finish desk's check
// reads them and updates the page. Entering the page comes before the read, since that is when it
// takes up the event folder. Tickets and results finish later, so those tests spin the event loop
// until the output signals that it is done. Windows opened by a click are answered by a callback
// arranged before the click.
class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    // Returns at once, so code that waits through this pump costs the test no real time.
    void wait(int) override {}
};

// Member order matters: start and page are built from references to table, rig and logPump, so
// those are declared first. Destruction runs the other way, so the page goes before the tone it
// points to and before the folder its files are in.
struct Desk {
    QTemporaryDir dir;
    TCompetitorTable table;
    CardRig rig;
    NoWaitPump logPump;
    RecordingTone tone;
    StartDesk start{table, rig.link, rig.cards, rig.clock, logPump};
    FinishPage page{table, rig.link, rig.clock, logPump};
    int punchCell = CardLayout::FirstPunchCell;

    // Both competitors share surname, class and planned start, so a test tells them apart by
    // number alone. The event source captures this, which ties the page to a Desk that stays at
    // one address.
    Desk() {
        table.SetDayCount(1);
        rig.station.setLatency(20, rig.pump);
        for (const char *n : {"101", "102"}) {
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            table.SetFieldValue(row, QStringLiteral("NUMBER"), QLatin1String(n));
            table.SetFieldValue(row, QStringLiteral("START"), QStringLiteral("10:00:00"));
            table.SetFieldValue(row, QStringLiteral("CLASS"), QStringLiteral("M21"));
            table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Ivanov"));
        }
        Course a;
        a.name = QStringLiteral("A");
        a.classes = {QStringLiteral("M21")};
        // The order of the codes is the order of the course, so a card with 31 and 33 lacks the
        // middle control.
        for (int code : {31, 32, 33})
            a.controls.append({CourseControl::Kind::Control, code, 0});
        page.desk().setCoursesSource([a] { return QList<Course>{a}; });
        page.desk().setTone(&tone);
        page.setEventSource([this] { return db(); }, [] { return 1; });
        page.resize(1024, 520);
        // The page has to be shown: isVisible() is false for a child of a hidden window, so the
        // visibility checks would mean nothing without it.
        page.show();
    }
    QString db() const { return dir.filePath(QStringLiteral("event.riridur")); }

    // Lays the card first, because a test may have taken it away, then wipes it, so each start
    // begins without the punches of the one before. The clock is set to 10:00:00 before the start
    // is made, which gives the running times something fixed to count from. The start desk is left
    // again before the finish page uses the same link.
    void startCard(const char *number) {
        rig.station.layCard();
        rig.station.clearCard();
        rig.setClock(10, 0, 0);
        start.enter(db(), 1);
        start.checkCard();
        start.setNumberText(QLatin1String(number));
        QCOMPARE(start.startNumber(), StartDesk::StartResult::Started);
        start.leave();
        punchCell = CardLayout::FirstPunchCell;
    }
    // Writes eight digits: two for the control code in hex, then hour, minute and second as
    // decimal digits. Code 31 at minute 10 gives hex2(31) followed by 101000. The hour is fixed at
    // 10, so minute must stay within 0 to 59.
    void punch(int code, int minute) {
        const QString value = CardText::hex2(code) +
                              QStringLiteral("10%1").arg(minute, 2, 10, QLatin1Char('0')) +
                              QStringLiteral("00");
        rig.setCell(punchCell, value.toLatin1().constData());
        // The counter names the cell just written, not the next free one, so it is set before
        // punchCell moves on.
        rig.setCell(CardLayout::CounterCell,
                    (CardText::hex2(punchCell) + QLatin1String("000000")).toLatin1().constData());
        ++punchCell;
    }
    // Adds the punches and the finish, then runs the check directly, so the page can be examined
    // as soon as this returns. The minute is raised before each punch: three codes get 10:10,
    // 10:15 and 10:20, and the finish is at 10:40. Up to six codes stay before the finish; a
    // seventh would fall on 10:40 too.
    void readOut(const QList<int> &codes) {
        int minute = 5;
        for (int code : codes)
            punch(code, minute += 5);
        punch(CourseCheck::FinishCode, 40);
        page.desk().checkCard();
    }
};

// Tickets as a printer of the test's takes them, on the output's thread; `gate` holds each one
// until released, `failWith` makes each one fail.
struct Printed {
    // Guards tickets while a sink appends to it. The tests read the list without the lock, but
    // only after ticketDone has told them the sink is through.
    QMutex mutex;
    QList<std::pair<SplitTicket, TicketPaper>> tickets;
    QString failWith;
    // Not owned; null lets tickets through without waiting. Like failWith, it is set before a
    // ticket is sent.
    QSemaphore *gate = nullptr;
};

// Keeps a reference to the test's Printed, so that must stay alive while a ticket is on its way.
// The tests wait for ticketDone before they end.
class RecordingSink final : public TicketSink {
public:
    explicit RecordingSink(Printed &printed)
        : m_printed(printed) {}
    bool output(const SplitTicket &ticket, TicketPaper paper, QString &error) override {
        // Waits before taking the mutex, so a ticket held at the gate does not hold the lock as
        // well.
        if (m_printed.gate)
            m_printed.gate->acquire();
        const QMutexLocker lock(&m_printed.mutex);
        // A failing ticket is not recorded; its reason goes back through error.
        if (!m_printed.failWith.isEmpty()) {
            error = m_printed.failWith;
            return false;
        }
        m_printed.tickets.append({ticket, paper});
        return true;
    }

private:
    Printed &m_printed;
};

// Gives the page a factory that builds a new sink per call, all of them writing to the same
// Printed. The settings are ignored here because the paper reaches the sink as an argument of
// output().
void printTo(FinishPage &page, Printed &printed) {
    page.output().setTicketSinkFactory(
        [&printed](const TicketSettings &) { return std::make_unique<RecordingSink>(printed); });
}

// Clicks the viewport, not the view, because that is the widget that gets an item view's mouse
// events and the one visualRect() measures in. The row must be in sight, or its centre lies
// outside the viewport.
void tapRow(QTableView *view, int row) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 1)).center());
}

} // namespace

// Each test builds its own Desk, so folder, table, card and logs start afresh and the tests can
// run in any order.
class TestFinishPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsShowOnThePanelAndTheLists() {
        Desk d;
        d.startCard("102");
        d.rig.station.takeCardAway();
        d.startCard("101");
        d.page.FinishTSEnter();
        // Both starts count although the one simulated card was wiped between them: the number
        // still out does not depend on what the card holds now.
        QCOMPARE(d.page.stillOutCount()->text(), QStringLiteral("2"));
        QVERIFY(d.page.headline()->text().contains(QLatin1String("Lay a card")));

        d.readOut({31, 32, 33});
        QVERIFY(d.page.showsOk());
        QCOMPARE(d.page.headline()->text(), QStringLiteral("101  Ivanov"));
        QCOMPARE(d.page.statusLabel()->text(), QStringLiteral("OK"));
        QVERIFY(!d.page.missingLabel()->isVisible());
        QCOMPARE(d.page.stillOutCount()->text(), QStringLiteral("1"));
        QCOMPARE(d.page.stillOutView()->model()->index(0, 0).data().toString(),
                 QStringLiteral("102"));
        QAbstractItemModel *reads = d.page.readsView()->model();
        QCOMPARE(reads->rowCount(), 1);
        // Finish at 10:40:00 less the start at 10:00:00.
        QCOMPARE(reads->index(0, FinishReadsModel::TimeColumn).data().toString(),
                 QStringLiteral("0:40:00"));

        // The other card, a control missed: red, what is missing, newest read on top.
        d.startCard("102");
        // The card was started for 102 a second time just above, because starting 101 had wiped
        // it. Leaving out 32 makes the mispunch.
        d.readOut({31, 33});
        QVERIFY(!d.page.showsOk());
        QCOMPARE(d.page.statusLabel()->text(), QStringLiteral("Mispunch"));
        QVERIFY(d.page.missingLabel()->isVisible());
        QCOMPARE(d.page.missingLabel()->text(), QStringLiteral("Missing: 32"));
        QCOMPARE(d.tone.played().last().first, FinishDesk::MispunchToneHz);
        QCOMPARE(reads->rowCount(), 2);
        QCOMPARE(reads->index(0, FinishReadsModel::NumberColumn).data().toString(),
                 QStringLiteral("102"));
        // A mispunch is read out too, so 102 leaves the list of those still out.
        QCOMPARE(d.page.stillOutCount()->text(), QStringLiteral("0"));

        // A touch on a row names its read and opens the decision window for it.
        QSignalSpy touched(&d.page, &FinishPage::readTouched);
        QTableView *view = d.page.readsView();
        bool decisionOpened = false;
        // Arranged before the click, since the click opens the window and does not return until it
        // is closed. Closing it without confirming leaves the read undecided.
        answerModal([&](QWidget *window) {
            decisionOpened = qobject_cast<ReadDecisionDialog *>(window) != nullptr;
            window->close();
        });
        // Row 1 is the older read, that of 101, as the newest is on top. The log runs the other
        // way, oldest first, so the id expected below is that of its first read.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(reads->index(1, 1)).center());
        QVERIFY(decisionOpened);
        QCOMPARE(touched.size(), 1);
        QCOMPARE(touched.first().first().toString(),
                 ReadoutLog::Read(ReadoutLog::PathFor(d.db())).reads.first().id);
        QVERIFY(view->rowHeight(0) >= FinishPage::TouchHeight);
    }

    // A card whose number cell holds none is nobody's read; assigned on the keypad of the
    // window a touch on its row opens, the reads and the panel show the competitor's result,
    // without a sound.
    void unknownReadAssignedOnTheKeypad() {
        Desk d;
        d.startCard("101");
        // Blanks only the number. The start written a moment ago stays on the card, so the read
        // can give a full result once it is assigned.
        d.rig.setCell(CardLayout::NumberCell, "00000000");
        d.page.FinishTSEnter();
        d.readOut({31, 32, 33});
        QAbstractItemModel *reads = d.page.readsView()->model();
        QCOMPARE(reads->rowCount(), 1);
        QVERIFY(!d.page.showsOk());
        QVERIFY(!reads->index(0, FinishReadsModel::NameColumn)
                     .data()
                     .toString()
                     .contains(QLatin1String("Ivanov")));
        // Counted after the read, whose own sound is thus included; the same count at the end
        // shows that assigning made none.
        const qsizetype sounds = d.tone.played().size();

        bool assigned = false;
        answerModal([&](QWidget *window) {
            auto *dialog = qobject_cast<ReadDecisionDialog *>(window);
            if (!dialog) {
                // An unexpected window is closed, so the test fails on the flag below instead of
                // hanging in that window.
                window->close();
                return;
            }
            // Types the number one key at a time, finding each key by its text; assigning comes
            // after the digits and confirming after that.
            for (const QChar key : QStringLiteral("101"))
                dialog->keypad()->key(QString(key))->click();
            dialog->assignButton()->click();
            dialog->confirmButton()->click();
            assigned = true;
        });
        tapRow(d.page.readsView(), 0);
        QVERIFY(assigned);
        // The decision is logged as an entry beside the read, which is why the list still has one
        // row and not two.
        QCOMPARE(ReadoutLog::Read(ReadoutLog::PathFor(d.db())).decisions.size(), 1);
        QCOMPARE(reads->rowCount(), 1);
        QCOMPARE(reads->index(0, FinishReadsModel::NumberColumn).data().toString(),
                 QStringLiteral("101"));
        QCOMPARE(reads->index(0, FinishReadsModel::NameColumn).data().toString(),
                 QStringLiteral("Ivanov"));
        QCOMPARE(d.page.headline()->text(), QStringLiteral("101  Ivanov"));
        QVERIFY(d.page.showsOk());
        QCOMPARE(d.tone.played().size(), sounds);
    }

    // A ticket of the read shown on the paper chosen; the paper and "after every read" kept in
    // the terminal's settings; after every read, each read's own ticket.
    void ticketsOnRequestAndAfterEveryRead() {
        Desk d;
        Printed printed;
        printTo(d.page, printed);
        const QString ini = d.dir.filePath(QStringLiteral("terminal.ini"));
        // Opens the same ini file anew at each call, so what the test loads has come from the page
        // by way of the file's settings and not from a shared object.
        const auto settings = [ini] {
            return std::make_unique<QSettings>(ini, QSettings::IniFormat);
        };
        d.page.setSettings(settings);
        // Its wait() runs the event loop and succeeds only for a signal that arrives during the
        // wait, so it is called right after the step that sends a ticket.
        QSignalSpy done(&d.page.output(), &FinishOutput::ticketDone);

        QTest::mouseClick(d.page.printTicketButton(), Qt::LeftButton);
        QVERIFY(d.page.outputMessage()->text().startsWith(QLatin1String("Lay a card")));
        // With no read shown there is nothing to print, and no job is queued.
        QCOMPARE(d.page.output().pending(), 0);

        d.startCard("101");
        d.page.FinishTSEnter();
        d.readOut({31, 32, 33});
        // The paper is chosen before printing, as the ticket goes out on the paper selected at
        // that moment.
        QTest::mouseClick(d.page.paperButtons()->button(int(TicketPaper::Receipt58)),
                          Qt::LeftButton);
        QTest::mouseClick(d.page.printTicketButton(), Qt::LeftButton);
        QVERIFY(done.wait());
        QCOMPARE(done.last().first().toBool(), true);
        QCOMPARE(d.page.outputMessage()->text(), QStringLiteral("The ticket was printed"));
        QCOMPARE(printed.tickets.size(), 1);
        const SplitTicket &first = printed.tickets.first().first;
        QCOMPARE(printed.tickets.first().second, TicketPaper::Receipt58);
        QCOMPARE(first.name, QStringLiteral("Ivanov"));
        QCOMPARE(first.time, QStringLiteral("0:40:00"));
        QCOMPARE(first.place, QStringLiteral("1"));
        QCOMPARE(first.rows.size(), 4); // three controls and the finish
        QCOMPARE(TicketSettings::load(*settings()).paper, TicketPaper::Receipt58);

        QTest::mouseClick(d.page.ticketAfterReadBox(), Qt::LeftButton);
        QVERIFY(TicketSettings::load(*settings()).afterEveryRead);
        d.startCard("102");
        // No print button is touched this time: the read alone sends the ticket.
        d.readOut({31, 33});
        QVERIFY(done.wait());
        QCOMPARE(printed.tickets.size(), 2);
        QCOMPARE(printed.tickets.last().first.number, QStringLiteral("102"));
        QCOMPARE(printed.tickets.last().first.missing, QStringLiteral("32"));

        // A page made again takes the terminal's settings.
        Desk other;
        // This page has its own folder and event; the ini file is all it shares with the first
        // one.
        other.page.setSettings(settings);
        QVERIFY(other.page.ticketAfterReadBox()->isChecked());
        QVERIFY(other.page.paperButtons()->button(int(TicketPaper::Receipt58))->isChecked());
    }

    // The touch returns while the printer still holds the ticket; its failure is said in red
    // with what to do.
    void aFailedTicketIsSaidAndTheWindowIsNotHeld() {
        Desk d;
        Printed printed;
        // Starts at zero, so the sink blocks until the test releases it.
        QSemaphore gate;
        printed.gate = &gate;
        printed.failWith = QStringLiteral("No printer is set up on this computer");
        printTo(d.page, printed);
        QSignalSpy done(&d.page.output(), &FinishOutput::ticketDone);
        d.startCard("101");
        d.page.FinishTSEnter();
        d.readOut({31, 32, 33});
        QTest::mouseClick(d.page.printTicketButton(), Qt::LeftButton);
        // Reaching this line with one ticket pending shows that the click did not wait for the
        // printer.
        QCOMPARE(d.page.output().pending(), 1);
        QCOMPARE(d.page.outputMessage()->text(), QStringLiteral("Printing the ticket…"));
        // Must come before the wait: until then the sink is stuck and ticketDone cannot be sent.
        gate.release();
        QVERIFY(done.wait());
        QCOMPARE(done.last().first().toBool(), false);
        const QString message = d.page.outputMessage()->text();
        QVERIFY(message.startsWith(printed.failWith));
        QVERIFY(message.contains(QLatin1String("touch \"Print ticket\" again")));
        QVERIFY(d.page.outputMessage()->styleSheet().contains(QLatin1String("#B00020")));
    }

    // The results by class to a file named by the path question, in the format its name says.
    void resultsWrittenAsTheFileNameSays_data() {
        // Each row pairs a file name with the bytes its format opens with, so a wrong choice of
        // format shows in the first few characters.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("begins");
        QTest::newRow("pdf") << "results.pdf" << QByteArray("%PDF");
        QTest::newRow("html") << "results.html" << QByteArray("<!DOCTYPE html>");
        QTest::newRow("IOF xml") << "results.xml" << QByteArray("<?xml");
    }
    void resultsWrittenAsTheFileNameSays() {
        QFETCH(QString, name);
        QFETCH(QByteArray, begins);
        Desk d;
        d.startCard("101");
        d.page.FinishTSEnter();
        d.readOut({31, 32, 33});
        const QString path = d.dir.filePath(name);
        // Answers the path question in place of a file dialog, and gives the path only to a
        // request to save.
        d.page.setPathDialog([path](const PathRequest &request) {
            return request.mode == PathRequest::Mode::Save ? path : QString();
        });
        QStringList offered;
        answerModal([&](QWidget *window) {
            auto *dialog = qobject_cast<ResultsOutputDialog *>(window);
            if (!dialog) {
                window->close();
                return;
            }
            // Collected while the window is open and compared after the click has returned; the
            // classes follow "All classes", and the event has just M21.
            for (int i = 0; i < dialog->classBox()->count(); ++i)
                offered << dialog->classBox()->itemText(i);
            dialog->saveButton()->click();
        });
        QSignalSpy done(&d.page.output(), &FinishOutput::resultsDone);
        QTest::mouseClick(d.page.resultsButton(), Qt::LeftButton);
        QCOMPARE(offered, (QStringList{QStringLiteral("All classes"), QStringLiteral("M21")}));
        // The file is opened only after this, when the output has reported that it is finished.
        QVERIFY(done.wait());
        QVERIFY(done.last().first().toBool());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.startsWith(begins), bytes.left(40).constData());
        // A PDF does not keep its text as plain bytes, so the surname is looked for in the other
        // formats only.
        if (!name.endsWith(QLatin1String(".pdf")))
            QVERIFY(bytes.contains("Ivanov"));
        QVERIFY(d.page.outputMessage()->text().startsWith(
            QLatin1String("The results were written to")));
    }

    // To the printer, with splits and one class as chosen; a printer that fails is said in red.
    void resultsPrintedAndAFailureSaid() {
        Desk d;
        d.startCard("101");
        d.page.FinishTSEnter();
        d.readOut({31, 32, 33});
        QString failWith;
        QString printedHtml;
        // Stands in for the printer: the document is turned into HTML so that its text can be
        // searched. failWith is captured by reference, so one printer serves both runs, succeeding
        // while it is empty and failing once it is set.
        d.page.output().setListPrinter(
            [&](const ListDocument &document, const QDateTime &, QString &error) {
                printedHtml = listToHtml(document);
                error = failWith;
                return failWith.isEmpty();
            });
        const auto printClass = [&d] {
            answerModal([](QWidget *window) {
                auto *dialog = qobject_cast<ResultsOutputDialog *>(window);
                if (!dialog) {
                    window->close();
                    return;
                }
                // Index 0 is "All classes", so 1 is M21, the only class here.
                dialog->classBox()->setCurrentIndex(1);
                dialog->splitsBox()->setChecked(true);
                dialog->printButton()->click();
            });
            QTest::mouseClick(d.page.resultsButton(), Qt::LeftButton);
        };
        QSignalSpy done(&d.page.output(), &FinishOutput::resultsDone);
        printClass();
        QVERIFY(done.wait());
        QCOMPARE(d.page.outputMessage()->text(), QStringLiteral("The results were printed"));
        QVERIFY(printedHtml.contains(QLatin1String("Ivanov")));
        QVERIFY(printedHtml.contains(QLatin1String("M21")));

        // Set only after the first run has finished, so that run cannot pick up the failure.
        failWith = QStringLiteral("No printer is set up on this computer");
        printClass();
        QVERIFY(done.wait());
        QVERIFY(d.page.outputMessage()->text().contains(failWith));
        QVERIFY(d.page.outputMessage()->text().contains(QLatin1String("Check the printer")));
        QVERIFY(d.page.outputMessage()->styleSheet().contains(QLatin1String("#B00020")));
    }

    void logNotWritableIsShownAndWrittenAgain() {
        Desk d;
        d.startCard("101");
        const QString logPath = ReadoutLog::PathFor(d.db());
        // A folder at the log's path makes every attempt to append to it fail.
        QVERIFY(QDir().mkpath(logPath));
        d.page.FinishTSEnter();
        d.readOut({31, 32, 33});
        QVERIFY(d.page.writeAgainButton()->isVisible());
        // The result is shown although it could not be stored.
        QVERIFY(d.page.headline()->text().startsWith(QLatin1String("101")));

        // The obstacle has to go before the button is touched, or the second attempt would fail
        // like the first.
        QVERIFY(QDir(logPath).removeRecursively());
        QTest::mouseClick(d.page.writeAgainButton(), Qt::LeftButton);
        QVERIFY(!d.page.writeAgainButton()->isVisible());
        QCOMPARE(ReadoutLog::Read(logPath).reads.size(), 1);
        // The read now comes back from the log as well, yet it still takes one row.
        QCOMPARE(d.page.readsView()->model()->rowCount(), 1);
    }
};

// Needs a QApplication because the tests create widgets; the guiless main of the desk test would
// not do.
QTEST_MAIN(TestFinishPage)
#include "test_finishpage.moc"
