/*
 * Loads a database file for commands that read it, turning a failure into a printed message and an
 * exit code: 2 for a missing file, 1 for a failed load.
 */
#include "clievent.h"

#include "clioutput.h"
#include "commands.h"

#include <QFileInfo>

std::optional<int> ReadOnlyEvent::load(const QString &path) {
    if (!QFileInfo(path).isFile()) {
        printError(QStringLiteral("no database file '%1'").arg(path));
        return CliBadArguments;
    }
    journal.setDatabasePath(path);
    const JournalResult loaded = journal.loadAllWithoutWriting();
    if (!loaded.ok) {
        printError(loaded.error.isEmpty() ? QStringLiteral("the database could not be read")
                                          : loaded.error);
        return CliFailed;
    }
    return std::nullopt;
}
