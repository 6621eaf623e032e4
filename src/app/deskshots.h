#pragma once

class QDir;
class ScreenshotSizes;
class TRiridur;

// The entries desk's windows at a landscape 1366x768 and a 1024x600 screen: the event check
// with findings (of a small planted event, the open one left as it is), the multi-line
// editor's questions with the count, and the page after a save in the editor (the search text
// selected). False when a file could not be written.
bool shootEntriesDesk(TRiridur &window, ScreenshotSizes &sizes, const QDir &out);
