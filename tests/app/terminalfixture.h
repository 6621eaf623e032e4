#pragma once

// A terminal for widget tests: the open event with a manual clock, a recording tone, the
// simulated station and a pump the test drives, and the main window on a Local folder and a
// path dialog the test answers.

#include "eventpump.h"
#include "modalanswer.h"
#include "openevent.h"
#include "riridur.h"
#include "simulatedstation.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

// Waits are not slept: each one calls the test's hook, then lets posted events run once.
class DrivenPump final : public EventPump {
public:
    void processEvents() override { QCoreApplication::processEvents(); }
    void wait(int ms) override {
        ++waits;
        if (onWait)
            onWait(ms);
        QCoreApplication::processEvents();
    }
    int waits = 0;
    std::function<void(int)> onWait;
};

struct TerminalFixture {
    explicit TerminalFixture(const QStringList &localFolders = {}, QSize screen = QSize(1366, 768),
                             const QString &commandLinePath = QString())
        : screenSize(screen) {
        auto drivenPump = std::make_unique<DrivenPump>();
        pump = drivenPump.get();
        OpenEvent::Parts parts;
        auto manualClock = std::make_unique<ManualClock>();
        clock = manualClock.get();
        parts.clock = std::move(manualClock);
        parts.pump = std::move(drivenPump);
        parts.tone = std::make_unique<RecordingTone>();
        parts.voice = std::make_unique<RecordingVoice>();
        parts.station = std::make_unique<SimulatedStation>();
        event = std::make_unique<OpenEvent>(std::move(parts));
        TRiridur::Options options;
        options.local = LocalFolder(localFolders);
        options.databaseOnCommandLine = commandLinePath;
        options.pathDialog = [this](const PathRequest &request) {
            requests.append(request);
            requestOnWindowThread.append(QThread::currentThread() == qApp->thread());
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        // A question no answer was queued for is cancelled (and recorded), unless the test
        // wants the real message box.
        options.askUnwritten = [this](const TEventJournal::Unwritten &unwritten, bool newDb) {
            if (realUnwrittenQuestion)
                return askUnwrittenWithMessageBox(window.get(), unwritten, newDb,
                                                  &window->captions());
            unwrittenQuestions.append({unwritten, newDb});
            return unwrittenAnswers.isEmpty() ? UnwrittenAnswer::Cancel
                                              : unwrittenAnswers.takeFirst();
        };
        options.askNewEvent =
            [this](const NewEventAnswer &proposal) -> std::optional<NewEventAnswer> {
            newEventProposals.append(proposal);
            if (realNewEventDialog)
                return window->askNewEventWithDialog(proposal);
            if (newEventAnswers.isEmpty())
                return std::nullopt;
            return newEventAnswers.takeFirst();
        };
        options.askPendingReads = [this](const QStringList &lines, const QString &) {
            pendingReadsQuestions.append(lines);
            return pendingReadsAnswers.isEmpty() ? PendingReadsAnswer::Cancel
                                                 : pendingReadsAnswers.takeFirst();
        };
        // An invalid size: the window's real screen (and its stored geometry).
        if (screen.isValid())
            options.screenSize = [this] { return screenSize; };
        window = std::make_unique<TRiridur>(*event, std::move(options));
    }

    // Shows the window and lets the first showing (start-up step B) run.
    void start() {
        window->show();
        QCoreApplication::processEvents();
        QVERIFY(window->started());
    }

    QSize screenSize;
    DrivenPump *pump = nullptr;
    ManualClock *clock = nullptr;
    std::unique_ptr<OpenEvent> event;
    std::unique_ptr<TRiridur> window;
    QStringList answers;
    QList<PathRequest> requests;
    QList<bool> requestOnWindowThread; // per request: asked on the window's thread
    struct UnwrittenQuestionAsked {
        TEventJournal::Unwritten unwritten;
        bool newDatabase;
    };
    QList<UnwrittenQuestionAsked> unwrittenQuestions;
    QList<UnwrittenAnswer> unwrittenAnswers;
    bool realUnwrittenQuestion = false;
    // The new-event question: answered from the list (cancelled when empty), or the real
    // dialog, which the test then answers.
    QList<NewEventAnswer> newEventProposals;
    QList<NewEventAnswer> newEventAnswers;
    bool realNewEventDialog = false;
    // Closing with reads the read-out log has not taken: the lines asked about, and the
    // answers (cancelled when none is left).
    QList<QStringList> pendingReadsQuestions;
    QList<PendingReadsAnswer> pendingReadsAnswers;
};

inline QSettings storedSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"));
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A database of two days, day 1 current, with one competitor.
inline QByteArray twoDayDatabase() {
    QByteArray competitor = "c000001\t101\tM21\tIvanov\tIvan";
    for (int i = 4; i < 25; ++i)
        competitor += "\t ";
    return QByteArray("\xEF\xBB\xBF") + "h000000\tv5.01\t2\t1\t0\tDirector\tSecretary\r\n" +
           "t000000\tSpring cup\r\n" + "u000001\tSprint\t01.05\tPark\t\r\n" +
           "u000002\tMiddle\t02.05\tForest\t\r\n" + competitor + "\r\n";
}
