#include "commands.h"

std::optional<int> runStationCommand(const QStringList &)
{
    return std::nullopt;
}

QString stationCommandsUsage()
{
    return QString();
}
