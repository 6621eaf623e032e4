// Start-up of orvanta-terminal to its first shown window (start-up step B done), with no
// database and with a database of 100,000 competitors, beside an empty Qt window started the
// same way. Each iteration starts the program and stops the clock when it prints "ready".
// Runs on the offscreen platform unless a display is set.

#include "eventgenerator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {
QTemporaryDir *g_dir = nullptr;

QProcessEnvironment environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The terminal's stored page and file go to a folder of the benchmark's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), g_dir->filePath(QStringLiteral("config")));
    return env;
}

void runUntilReady(benchmark::State &state, const QString &program, const QStringList &args) {
    const QProcessEnvironment env = environment();
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(program, args);
        QByteArray out;
        while (!out.contains("ready\n") && process.waitForReadyRead(60000))
            out += process.readAllStandardOutput();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!out.contains("ready\n")) {
            state.SkipWithError("the program did not report ready");
            break;
        }
        process.waitForFinished(60000);
    }
}

QString databasePath() {
    return g_dir->filePath(QStringLiteral("event100k.riridur"));
}

void BM_EmptyQtWindow(benchmark::State &state) {
    runUntilReady(state, QStringLiteral(ORVANTA_EMPTY_WINDOW), {});
}

void BM_TerminalNoDatabase(benchmark::State &state) {
    runUntilReady(state, QStringLiteral(ORVANTA_TERMINAL),
                  {QStringLiteral("--report-ready"), QStringLiteral("--quit-after-shown")});
}

void BM_Terminal100kCompetitors(benchmark::State &state) {
    runUntilReady(
        state, QStringLiteral(ORVANTA_TERMINAL),
        {QStringLiteral("--report-ready"), QStringLiteral("--quit-after-shown"), databasePath()});
}
} // namespace

BENCHMARK(BM_EmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TerminalNoDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Terminal100kCompetitors)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    QFile db(databasePath());
    if (!db.open(QIODevice::WriteOnly) || db.write(EventGenerator().journal(100000, 0)) < 0) {
        std::fprintf(stderr, "cannot write the benchmark database\n");
        return 1;
    }
    db.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
