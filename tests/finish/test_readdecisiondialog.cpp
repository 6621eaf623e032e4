// The decision window driven as an official does: taps on its keypad and buttons, keys on its
// number box; what it offers for each kind of read, and what reaches the read-out log.
#include "filelock.h"
#include "modalanswer.h"
#include "numberkeypad.h"
#include "readdecisiondialog.h"
#include "readdesk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The null check comes first because the others use the pointer. A failed QVERIFY returns from tap
// alone, so the calling test is marked failed but runs on. The other two checks report a click
// that could reach nothing here, instead of as a puzzling mismatch later.
void tap(QPushButton *button) {
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each character must be the caption of one key on the keypad, ⌫ included, so "⌫⌫⌫103" is six
// taps.
void tapKeys(ReadDecisionDialog *dialog, const QString &keys) {
    for (const QChar key : keys)
        tap(dialog->keypad()->key(QString(key)));
}

// The captions of the visible buttons choosing a form, in order.
QStringList formChoices(const ReadDecisionDialog &dialog) {
    // The 12 characters of "ReadDecision" are cut off the object name, so ReadDecisionStatusForm
    // is listed as StatusForm. isVisibleTo leaves out buttons hidden within the dialog, whether or
    // not the dialog itself is on screen.
    QStringList names;
    const auto buttons = dialog.findChildren<QPushButton *>();
    for (const QPushButton *b : buttons)
        if (b->objectName().endsWith(QLatin1String("Form")) && b->isVisibleTo(&dialog))
            names.append(b->objectName().mid(int(qstrlen("ReadDecision"))));
    return names;
}

} // namespace

class TestReadDecisionDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A read nobody has: a number nobody holds is refused at once, the right one is confirmed
    // with the result it gives and written.
    void assignByKeypad() {
        Desk desk;
        // Set at the end of the handler: a QVERIFY failing in the lambda leaves just the lambda,
        // and this flag tells the test body whether the handler got through.
        bool answered = false;
        // The handler is set up before decide is called, because decide does not return until the
        // window is closed.
        answerModal([&](QWidget *window) {
            auto *dialog = qobject_cast<ReadDecisionDialog *>(window);
            QVERIFY(dialog);
            QCOMPARE(dialog->shownForm(), QStringLiteral("assign"));
            QVERIFY(!dialog->assignButton()->isEnabled());
            tapKeys(dialog, QStringLiteral("999"));
            QCOMPARE(dialog->numberBox()->text(), QStringLiteral("999"));
            QCOMPARE(dialog->numberCheckLabel()->text(),
                     QStringLiteral("No competitor has number 999."));
            QVERIFY(!dialog->assignButton()->isEnabled());
            QTest::keyClick(dialog->numberBox(), Qt::Key_Return); // refused: nothing happens
            QCOMPARE(dialog->shownForm(), QStringLiteral("assign"));
            // Three ⌫ take away the refused 999, which stayed in the box, and then 103 is typed.
            tapKeys(dialog, QStringLiteral("⌫⌫⌫103"));
            QCOMPARE(dialog->numberCheckLabel()->text(), QStringLiteral("103 Sidorov, M21"));
            QVERIFY(dialog->assignButton()->isEnabled());
            QTest::keyClick(dialog->numberBox(), Qt::Key_Return);
            QCOMPARE(dialog->shownForm(), QStringLiteral("confirm"));
            const QString changes =
                dialog->findChild<QLabel *>(QStringLiteral("ReadDecisionChanges"))->text();
            QCOMPARE(changes, QStringLiteral("103 Sidorov, M21: no result → OK 0:36:00"));
            // Back keeps the typed number; nothing was written meanwhile.
            tap(dialog->backButton());
            QCOMPARE(dialog->numberBox()->text(), QStringLiteral("103"));
            QVERIFY(ReadoutLog::Read(desk.log.path()).decisions.isEmpty());
            tap(dialog->assignButton());
            tap(dialog->confirmButton());
            answered = true;
        });
        QVERIFY(ReadDecisionDialog::decide(nullptr, nullptr, desk.decisions, QStringLiteral("r9")));
        QVERIFY(answered);
        QCOMPARE(ReadoutLog::Read(desk.log.path()).decisions,
                 (QList<ReadoutDecision>{{ReadoutDecision::Kind::Assign,
                                          QStringLiteral("r9"),
                                          QStringLiteral("103"),
                                          {},
                                          {}}}));
        // The results do not follow the log by themselves: recompute reads it again, and entryLine
        // then gives number, status and the read that counts.
        desk.recompute();
        QCOMPARE(desk.entryLine(QStringLiteral("r9")), QStringLiteral("103 OK r9"));
    }

    void offersOnlyWhatApplies_data() {
        QTest::addColumn<QString>("readId");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("choices");
        // Where a single form applies, the window opens on it and offers no buttons to switch.
        // With two differing reads it opens on the choice, and the status form is reached by a
        // button.
        QTest::newRow("a read nobody has") << "r9"
                                           << "assign" << QStringList{};
        QTest::newRow("a card read once") << "r1"
                                          << "status" << QStringList{};
        QTest::newRow("a card read twice with other punches")
            << "r3"
            << "choose" << QStringList{"ChooseForm", "StatusForm"};
        QTest::newRow("not a read of the day") << "r77"
                                               << "none" << QStringList{};
    }
    void offersOnlyWhatApplies() {
        QFETCH(QString, readId);
        QFETCH(QString, form);
        QFETCH(QStringList, choices);
        Desk desk;
        ReadDecisionDialog dialog(nullptr, desk.decisions, readId);
        dialog.show();
        QCOMPARE(dialog.shownForm(), form);
        QCOMPARE(formChoices(dialog), choices);
    }

    // Each read with what the check gives it; choosing the other one is confirmed and written.
    void chooseTheOtherRead() {
        Desk desk;
        ReadDecisionDialog dialog(nullptr, desk.decisions, QStringLiteral("r2"));
        dialog.show();
        const QList<QPushButton *> reads = dialog.readButtons();
        QCOMPARE(reads.size(), 2);
        QCOMPARE(reads.at(0)->text(),
                 QStringLiteral("Read 1: Mispunch 0:32:00, missing 32 (counts)"));
        QCOMPARE(reads.at(1)->text(), QStringLiteral("Read 2: OK 0:31:00"));
        QVERIFY(reads.at(0)->property("standing").toBool());
        tap(reads.at(1));
        QCOMPARE(dialog.shownForm(), QStringLiteral("confirm"));
        tap(dialog.confirmButton());
        QVERIFY(dialog.decisionAppended());
        QVERIFY(!dialog.isVisible());
        desk.recompute();
        // Asked for by r2, the entry is still that of competitor 102, but the read that counts is
        // now r3.
        QCOMPARE(desk.entryLine(QStringLiteral("r2")), QStringLiteral("102 OK r3"));
    }

    // A status by hand while another terminal holds the log: kept here, said in red, and the
    // window stays until Close.
    void statusKeptWhenTheLogCannotBeWritten() {
        Desk desk;
        // A second lock on the same log file plays the other terminal. With a wait of 0 ms the
        // write gives up at once, and the decision becomes a pending line.
        DatabaseLock other;
        QCOMPARE(other.tryAcquire(desk.log.path()), DatabaseLock::Outcome::Acquired);
        desk.log.setLockWaitMs(0);
        ReadDecisionDialog dialog(nullptr, desk.decisions, QStringLiteral("r1"));
        dialog.show();
        QVERIFY(!dialog.takeBackButton()->isVisible());
        tap(dialog.statusButton(QStringLiteral("DSQ")));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("ReadDecisionChanges"))->text(),
                 QStringLiteral("101 Ivanov, M21: OK 0:30:00 → Disqualified 0:30:00 (by hand)"));
        tap(dialog.confirmButton());
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.messageLabel()->isVisible());
        QVERIFY(dialog.messageLabel()->text().contains(desk.log.path()));
        // OK is off although the status just chosen is DSQ: with that decision pending, it cannot
        // be followed by an OK from this window.
        QVERIFY(!dialog.statusButton(QStringLiteral("OK"))->isEnabled());
        QCOMPARE(desk.log.pendingLines().size(), 1);
        tap(dialog.closeButton());
        // Close ends as Accepted because the decision was kept, though it is not in the file yet.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.decisionAppended());

        // Once the log can be written again: the status stands and is taken back.
        other.release();
        // The lock has to be released first. The pending line then goes into the file, and
        // recompute, which reads that file, finds the status.
        QVERIFY(desk.log.writePending());
        desk.recompute();
        ReadDecisionDialog again(nullptr, desk.decisions, QStringLiteral("r1"));
        again.show();
        // DSQ already stands and cannot be set again; taking back, hidden on the first visit, is
        // offered now.
        QVERIFY(!again.statusButton(QStringLiteral("DSQ"))->isEnabled());
        tap(again.takeBackButton());
        tap(again.confirmButton());
        QVERIFY(!again.isVisible());
        desk.recompute();
        QCOMPARE(desk.entryLine(QStringLiteral("r1")), QStringLiteral("101 OK r1"));
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestReadDecisionDialog)
#include "test_readdecisiondialog.moc"
