// Opening the toolkit: the application object on a display, or one plain line saying why there
// is none.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "toolkit/design.h"

namespace tk::qt {

// The application on the platform Qt picks. When no display can be opened it prints
// "COMMAND: cannot open a display (...)" with what to set, and when the display is there but
// the platform cannot start (or has no screen) "COMMAND: cannot start: " with Qt's reason; either
// ends the program with status 1. COMMAND is the program's `words.command`, which starts every
// line said from here.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv, const ProgramWords& words);

// Prints "COMMAND: cannot start: REASON" and ends the program with status 1; only for what
// stops the window before it first shows.
[[noreturn]] void CannotStart(const std::string& reason);

// Qt draws a window through one image of all its device pixels, addressed with 32-bit offsets:
// a scale that is no number above 0, or that makes `logical` (a window's or a surface's size)
// larger than that image can be (QT_SCALE_FACTOR=110 on this window), ends the start with the
// scale as its cause.
void RefuseUndrawableScale(double ratio, int logical_width, int logical_height);

}  // namespace tk::qt
