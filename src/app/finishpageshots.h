#pragma once

class QDir;
class ScreenshotSizes;
class TRiridur;

// The finish page on a 1366x768 and a 1024x600 screen after an OK read, a mispunch and a card
// nobody has, with competitors still out: the courses of the demo classes saved, a few starts
// made on the start page, each card punched on the virtual station and laid on it. The starts go
// to the event's start log and the reads to its read-out log, so this runs last. False when a
// file could not be written.
bool shootFinishPage(TRiridur &window, ScreenshotSizes &sizes, const QDir &out);
