#pragma once

#include "storedsettings.h"

#include <QPalette>

class QApplication;

// How the terminal looks whatever the desktop's theme: the Fusion style with a light palette
// of its own (a dark desktop theme would otherwise darken every window), or the high-contrast
// daylight palette for a screen in the sun.
QPalette terminalPalette(StoredSettings::Palette which);
void applyAppearance(QApplication &app, StoredSettings::Palette which);

// Before the application object exists: the stored interface scale becomes QT_SCALE_FACTOR,
// unless the environment sets one already (the user's own choice wins). Returns the factor set,
// empty when none was.
QByteArray applyStoredScale();
