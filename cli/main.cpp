/*
 * Sets up the Qt application, answers a call for help and offers the arguments to one command
 * group after another. A group that does not know the command returns nothing and the next is
 * asked; the first exit code ends the program. The application comes first, because the arguments
 * are taken from it and painting needs the GUI kind.
 */
#include "commands.h"

#include <QCoreApplication>
#if defined(ORVANTA_CLI_PRINT)
#include <QGuiApplication>
#endif
#include <QTextStream>

#include <memory>

namespace {

QString usage() {
    return QStringLiteral("usage: orvanta-cli COMMAND [ARGUMENTS]\n\n") + dataCommandsUsage() +
           QLatin1Char('\n') + stationCommandsUsage() + QLatin1Char('\n') + startCommandsUsage() +
           QLatin1Char('\n') + listCommandsUsage() + QLatin1Char('\n') + drawCommandsUsage() +
           QLatin1Char('\n') + exchangeCommandsUsage() + QLatin1Char('\n') + courseCommandsUsage() +
           QLatin1Char('\n') + finishCommandsUsage()
#if defined(ORVANTA_CLI_PRINT)
           + QLatin1Char('\n') + printCommandsUsage()
#endif
        ;
}

#if defined(ORVANTA_CLI_PRINT)
// `results … --out FILE.pdf` paints the results (any argument ending in .pdf asks for fonts).
bool writesResults(int argc, char **argv) {
    // Reads argv[1] unchecked, so the caller has to test argc first.
    if (qstrcmp(argv[1], "results") != 0)
        return false;
    for (int i = 2; i < argc; ++i)
        if (QByteArray(argv[i]).toLower().endsWith(".pdf"))
            return true;
    return false;
}
#endif

} // namespace

int main(int argc, char **argv) {
    std::unique_ptr<QCoreApplication> app;
#if defined(ORVANTA_CLI_PRINT)
    // Painting a list needs fonts, hence a GUI application; it needs no screen.
    if (argc > 1 && (qstrcmp(argv[1], "print") == 0 || writesResults(argc, argv))) {
        // Set before the application is constructed, which is when Qt picks its platform; a value
        // from the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        QTextStream(stdout) << usage();
        // The same text serves both cases, but a call without a command counts as an error.
        return args.isEmpty() ? CliBadArguments : CliOk;
    }
    if (const auto code = runDataCommand(args))
        return *code;
    if (const auto code = runStartCommand(args))
        return *code;
    if (const auto code = runListCommand(args))
        return *code;
    if (const auto code = runDrawCommand(args))
        return *code;
    if (const auto code = runExchangeCommand(args))
        return *code;
    if (const auto code = runCourseCommand(args))
        return *code;
    if (const auto code = runFinishCommand(args))
        return *code;
    if (const auto code = runStationCommand(args))
        return *code;
#if defined(ORVANTA_CLI_PRINT)
    if (const auto code = runPrintCommand(args))
        return *code;
#endif
    // Reached only when every group has declined the command.
    QTextStream(stderr) << "orvanta-cli: unknown command '" << args.first()
                        << "' (see orvanta-cli --help)\n";
    return CliBadArguments;
}
