#pragma once

#include <QStringList>

#include <optional>

// Exit codes of orvanta-cli: 0 success, 1 other failures, 2 bad arguments, a missing file or an
// unknown key (with a one-line message on standard error).
enum CliExit { CliOk = 0, CliFailed = 1, CliBadArguments = 2 };

// Each group of commands returns nothing when the command is not one of its own.
std::optional<int> runDataCommand(const QStringList &args);
std::optional<int> runStationCommand(const QStringList &args);
std::optional<int> runStartCommand(const QStringList &args);
std::optional<int> runListCommand(const QStringList &args);
std::optional<int> runDrawCommand(const QStringList &args);
std::optional<int> runExchangeCommand(const QStringList &args);
std::optional<int> runCourseCommand(const QStringList &args);
std::optional<int> runFinishCommand(const QStringList &args);
// Built with the terminal's windows only (it paints with Qt Gui).
std::optional<int> runPrintCommand(const QStringList &args);

QString dataCommandsUsage();
QString stationCommandsUsage();
QString startCommandsUsage();
QString listCommandsUsage();
QString drawCommandsUsage();
QString exchangeCommandsUsage();
QString courseCommandsUsage();
QString finishCommandsUsage();
QString printCommandsUsage();
