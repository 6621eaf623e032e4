#pragma once

#include <QString>

// What the new-event question answers: the event's name (its title, and its file's name), the
// folder the file goes in and the number of days (fixed once the file has its header).
struct NewEventAnswer {
    QString name;
    QString folder;
    int days = 1;
};

namespace NewEvent {

inline const QString Suffix = QStringLiteral("riridur");

// The file name for an event name: characters no file name may hold (/ \ : * ? " < > |,
// control characters) become "_", blanks at either end and dots at the end go; empty when
// nothing is left.
QString fileName(const QString &eventName);
// The database the answer makes: the folder and fileName(), empty without a usable name.
QString path(const NewEventAnswer &answer);

enum class Problem { None, NoName, NoFolder, Exists };
// Why the answer cannot be created as it stands.
Problem check(const NewEventAnswer &answer);

} // namespace NewEvent
