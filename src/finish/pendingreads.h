#pragma once

// Target: orvanta_finish_ui (src/finish/ui.cmake).

#include "pendinglinesbox.h"

#include <QString>
#include <QStringList>

#include <functional>

class Captions;
class FinishDesk;
class QWidget;

// What the official answers when the terminal is closed with reads the read-out log has not
// taken yet.
using PendingReadsAnswer = PendingLinesAnswer;
using PendingReadsQuestion =
    std::function<PendingReadsAnswer(const QStringList &lines, const QString &error)>;

// Before the terminal closes: the reads the log has not taken are written, or the official is
// asked (`ask`) until they are or he lets them go (then every line goes to the program's log).
// False: the terminal stays open.
bool settlePendingReads(FinishDesk &desk, const PendingReadsQuestion &ask);
// A close nobody can answer: the reads are written when the log takes them, else logged.
void writeOrReportPendingReads(FinishDesk &desk);
// The question as a message box over `parent`, in the captions' language (null: as designed).
PendingReadsAnswer askPendingReadsWithMessageBox(QWidget *parent, const QStringList &lines,
                                                 const QString &error, const Captions *captions);
