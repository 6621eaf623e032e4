#pragma once

class QDir;
class ScreenshotSizes;
class TRiridur;

// The finish desk's decision window over the main window on a 1366x768 and a 1024x600 screen,
// for a small planted event of its own: a card nobody has with a number typed on its keypad, the
// confirmation of that assignment, a card read twice with other punches, and a competitor with
// a status set by hand (finish-WxH-*.png). False when a file could not be written.
bool shootReadDecisions(TRiridur &window, ScreenshotSizes &sizes, const QDir &out);
