#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The arguments of orvanta-cli's data commands, checked before any file is touched, so that a bad
// argument never writes anything.
struct FieldAssignment {
    QString field;
    QString value;
};

struct DataCommand {
    enum Kind { Dump, Add, Set, Delete, Compact };
    Kind kind = Dump;
    QString database;
    QString key;                         // set, delete
    std::vector<FieldAssignment> fields; // add, set
};

struct DataCommandParse {
    std::optional<DataCommand> command; // empty: not a data command, or a bad argument
    bool isDataCommand = false;
    QString error; // one line, set for a bad argument
};

DataCommandParse parseDataCommand(const QStringList &args);
// One line per command: its arguments and what it does.
QString dataCommandUsageLines();
// The field keys a command may set: the fourteen list fields and ISSTART.
const QStringList &settableFieldKeys();
