// orvanta-terminal as a process: a signal to end it closes the window as the user would, so
// the shutdown step writes the stored page and file.

#include <QProcess>
#include <QSettings>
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
        QByteArray out;
        while (!out.contains("ready\n") && terminal.waitForReadyRead(30000))
            out += terminal.readAllStandardOutput();
        QVERIFY2(out.contains("ready\n"), terminal.readAllStandardError().constData());

        QCOMPARE(::kill(pid_t(terminal.processId()), signal), 0);
        QVERIFY(terminal.waitForFinished(30000));
        QCOMPARE(terminal.exitStatus(), QProcess::NormalExit);
        QCOMPARE(terminal.exitCode(), 0);

        QSettings stored(dir.filePath(QStringLiteral("config/Orvanta.conf")), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("Page")).toString(), QStringLiteral("5"));
        QCOMPARE(stored.value(QStringLiteral("FileName")).toString(), db);
    }
};

QTEST_GUILESS_MAIN(TestTerminalProcess)
#include "test_terminalprocess.moc"
