#pragma once

#include <QList>
#include <QString>

class QWidget;
class TranslationTable;

// A control the translation pass reached whose caption found no line: where it is (the object
// names from its window down, "Riridur/HardwareTS/SetUnitGB") and the caption as designed.
struct UntranslatedCaption {
    QString where;
    QString caption;
};

// The translation pass: for each window in the given order, every control it owns (inside
// it, not in a dialog that has it as parent) whose class is exactly QLabel, QCheckBox,
// QGroupBox or QToolButton (not a class derived from one) has its caption looked up; a non-empty
// result replaces it. Tool tips, window titles and other controls stay. A failure stops the pass
// silently and leaves the rest untranslated. Returns the number of captions replaced; `missing`,
// when given, gets every non-empty caption that stayed.
int translateWindows(const TranslationTable &table, const QList<QWidget *> &windows,
                     QList<UntranslatedCaption> *missing = nullptr);
