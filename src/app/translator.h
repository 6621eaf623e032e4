#pragma once

#include <QList>
#include <QString>

class QWidget;
class TranslationTable;

// A text the translation pass reached that found no line: where it is (the object names from
// its window down, "Riridur/HardwareTS/SetUnitGB", with the kind of text after a space for
// anything but a caption: "[tooltip]", "[title]") and the text as designed.
struct UntranslatedCaption {
    QString where;
    QString caption;
};

// The translation pass: for each window in the given order, every control it owns (inside it,
// not in a dialog that has it as parent) has its texts looked up, and a non-empty result
// replaces each:
// - the caption of a control whose class is exactly QLabel, QCheckBox, QRadioButton,
//   QPushButton, QGroupBox (title) or QToolButton; a derived class keeps its caption (a clock
//   panel, a name tag) unless it sets the property "translatedCaption";
// - the window's title, every tooltip, a line edit's placeholder, a spin box's unit, a tab's
//   caption, the header
//   captions of a table or list of items, and the items of a choice box that sets the property
//   "fixedChoices" (choices that are texts of ours, not data).
// Controls inside a widget that sets the property "keepsItsTexts" (the on-screen keyboard) are
// left alone. A text that is already a translation (the part after "=" of a line) is left as it is.
// A failure stops the pass silently and leaves the rest untranslated. Returns the number of texts
// replaced; `missing`, when given, gets every non-empty text that stayed.
int translateWindows(const TranslationTable &table, const QList<QWidget *> &windows,
                     QList<UntranslatedCaption> *missing = nullptr);
