// orvanta-terminal as a process: a signal to end it closes the window as the user would, so
// the shutdown step writes the stored page and file.

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestTerminalProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalClosesLikeTheUser_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalClosesLikeTheUser() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        {
            QFile file(db);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\t\t\r\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        QProcess terminal;
        terminal.setProcessEnvironment(env);
        terminal.start(QStringLiteral(ORVANTA_TERMINAL), {QStringLiteral("--report-ready"), db});
        // Output may arrive in pieces, so it is gathered until the whole marker is there. The 30 s
        // limit applies to each wait, and a child that exits early ends the loop too.
        QByteArray out;
        while (!out.contains("ready\n") && terminal.waitForReadyRead(30000))
            out += terminal.readAllStandardOutput();
        QVERIFY2(out.contains("ready\n"), terminal.readAllStandardError().constData());

        QCOMPARE(::kill(pid_t(terminal.processId()), signal), 0);
        QVERIFY(terminal.waitForFinished(30000));
        // A process killed by the signal's default action would give CrashExit here, so NormalExit
        // shows that the terminal handled the signal and returned by itself.
        QCOMPARE(terminal.exitStatus(), QProcess::NormalExit);
        QCOMPARE(terminal.exitCode(), 0);

        QSettings stored(dir.filePath(QStringLiteral("config/Orvanta.conf")), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("Page")).toString(), QStringLiteral("5"));
        QCOMPARE(stored.value(QStringLiteral("FileName")).toString(), db);
    }

    // What a window manager shows: the title as the X server holds it, with whatever the
    // platform added to the window's own title.
    void titleOnScreenNamesTheTerminalOnce_data() {
        QTest::addColumn<bool>("database");
        QTest::newRow("no database") << false;
        QTest::newRow("database") << true;
    }
    void titleOnScreenNamesTheTerminalOnce() {
        QFETCH(bool, database);
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
        if (xvfbRun.isEmpty() || xwininfo.isEmpty())
            QSKIP("needs xvfb-run and xwininfo");
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        {
            QFile file(db);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\t\t\r\n");
        }
        // Up to 30 s for the window, then the window tree, then the terminal is ended.
        const QString script = QStringLiteral(
            "\"$0\" --report-ready $1 >\"$2/out\" 2>&1 & pid=$!\n"
            "i=0; until grep -q ready \"$2/out\"; do i=$((i+1)); [ $i -gt 300 ] && break; "
            "sleep 0.1; done\n"
            "xwininfo -root -tree; kill $pid; wait $pid\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                          QStringLiteral(ORVANTA_TERMINAL), database ? db : QString(), dir.path()});
        QVERIFY(x.waitForFinished(60000));
        const QString tree = QString::fromLocal8Bit(x.readAllStandardOutput());
        // The main window is the one of the terminal's window class.
        // In the shipped translation's words, as the terminal finds its Local folder beside it.
        const QString title = database ? QStringLiteral("Терминал Orvanta - %1").arg(db)
                                       : QStringLiteral("Терминал Orvanta");
        QVERIFY2(tree.contains(QStringLiteral("\"%1\": (\"orvanta-terminal\"").arg(title)),
                 qPrintable(tree));
    }
};

// No GUI application is needed here, since the windows belong to the child processes.
QTEST_GUILESS_MAIN(TestTerminalProcess)
#include "test_terminalprocess.moc"
