/*
 * Derives one lock file path per database, however the database is spelled.
 */
#include "filelock.h"

#include <QDir>
#include <QFileInfo>

QString DatabaseLock::LockPathFor(const QString &databasePath) {
    const QFileInfo info(databasePath);
    QString canonical = info.canonicalFilePath();
    // Empty when the file is missing; if its folder is missing too, the absolute path serves.
    if (canonical.isEmpty()) {
        const QString folder = info.absoluteDir().canonicalPath();
        canonical = folder.isEmpty() ? info.absoluteFilePath()
                                     : folder + QLatin1Char('/') + info.fileName();
    }
    return canonical + QLatin1String(".lock");
}
