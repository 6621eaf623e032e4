#include "commands.h"

std::optional<int> runDataCommand(const QStringList &)
{
    return std::nullopt;
}

QString dataCommandsUsage()
{
    return QString();
}
