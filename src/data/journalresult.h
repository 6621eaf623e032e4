#pragma once

#include <QString>

// What an operation of the journal came to. `error` is a text to show the user when `ok` is
// false; nothing of this terminal's state is lost in that case.
struct JournalResult {
    bool ok = true;
    bool cancelled = false; // the user declined to give a path
    bool busy = false;      // another terminal or operation held the database: nothing was done
    QString error;
    int appliedLines = 0;  // lines read and applied
    int skippedLines = 0;  // malformed or unknown lines passed over
    bool reloaded = false; // another terminal had rewritten the file: state rebuilt from it
    // A whole-file load met lines that are not UTF-8 (a legacy code page, or damage; lines that a
    // later line of the same competitor supersedes are not looked at): writing the
    // file from memory would change them, so a tool converts it the way the terminal's load does
    // (backup first) rather than appending UTF-8 lines to it.
    bool notUtf8 = false;
    // A whole-file load found a last line without line end: it was not applied (it may be an
    // append cut short) and is kept in the backup only, to be mended by hand from there.
    bool unfinishedLastLine = false;
};

// A failed operation with the text to show.
JournalResult journalFailure(const QString &text);
// "what "path": why", the form of every file message.
QString fileMessage(const char *what, const QString &path, const QString &why);
