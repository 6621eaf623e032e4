#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QString usage() {
    return QStringLiteral("usage: orvanta-cli COMMAND [ARGUMENTS]\n\n") + dataCommandsUsage() +
           QLatin1Char('\n') + stationCommandsUsage() + QLatin1Char('\n') + startCommandsUsage() +
           QLatin1Char('\n') + listCommandsUsage() + QLatin1Char('\n') + drawCommandsUsage() +
           QLatin1Char('\n') + exchangeCommandsUsage();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        QTextStream(stdout) << usage();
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
    if (const auto code = runStationCommand(args))
        return *code;
    QTextStream(stderr) << "orvanta-cli: unknown command '" << args.first()
                        << "' (see orvanta-cli --help)\n";
    return CliBadArguments;
}
