#pragma once

// Target: orvanta_widgets_ui (src/widgets/CMakeLists.txt).

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What to do, when the terminal closes, with lines a shared log (the start log, the read-out log)
// has not taken yet.
enum class PendingLinesAnswer { WriteAgain, Close, Cancel };

// Asks it in a message box over `parent`: `question` (a design caption with %1 for the number of
// lines), why the log refused them and the lines themselves, each design caption put through
// `translate` (empty: as designed).
PendingLinesAnswer
askPendingLinesWithMessageBox(QWidget *parent, const QString &question, const QStringList &lines,
                              const QString &error,
                              const std::function<QString(const QString &)> &translate);
