#pragma once

#include <QList>

class QWidget;
class TranslationTable;

// The translation pass: for each window in the given order, every control it owns whose class
// is exactly QLabel, QCheckBox, QGroupBox or QToolButton (not a class derived from one) has
// its caption looked up; a non-empty result replaces it. Tool tips, window titles and other
// controls stay. A failure stops the pass silently and leaves the rest untranslated.
// Returns the number of captions replaced.
int translateWindows(const TranslationTable &table, const QList<QWidget *> &windows);
