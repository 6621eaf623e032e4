/*
 * Turns the answer to the new-event question into a file name and a full path and tells whether
 * that file can be created; path() and check() both go through fileName(), so the name checked is
 * the name used.
 */
#include "newevent.h"

#include <QDir>
#include <QFileInfo>

namespace NewEvent {

QString fileName(const QString &eventName) {
    static const QString Forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name = eventName.simplified();
    for (QChar &c : name)
        if (c.unicode() < 0x20 || Forbidden.contains(c))
            c = u'_';
    // Removing a dot can bare a blank and the other way round, so both are tested in one loop:
    // "Cup. ." ends as "Cup".
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return name.isEmpty() ? QString() : name + u'.' + Suffix;
}

QString path(const NewEventAnswer &answer) {
    const QString name = fileName(answer.name);
    if (name.isEmpty() || answer.folder.isEmpty())
        return {};
    return QDir(answer.folder).absoluteFilePath(name);
}

Problem check(const NewEventAnswer &answer) {
    if (fileName(answer.name).isEmpty())
        return Problem::NoName;
    if (answer.folder.isEmpty() || !QFileInfo(answer.folder).isDir())
        return Problem::NoFolder;
    // Comes last because path() is empty until the name and the folder have passed the tests
    // above.
    if (QFileInfo::exists(path(answer)))
        return Problem::Exists;
    return Problem::None;
}

} // namespace NewEvent
