// Opening the toolkit: the application object on a display, or one plain line saying why there
// is none.
#pragma once

#include <QApplication>
#include <memory>

#include "toolkit/design.h"

namespace tk::qt {

// The application on the platform Qt picks. When no display can be opened it prints
// "COMMAND: cannot open a display (...)" with what to set, and when the display is there but
// the platform cannot start (or has no screen) "COMMAND: cannot start: " with Qt's reason; either
// ends the program with status 1. COMMAND is the program's `words.command`, which starts every
// line said from here.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv, const ProgramWords& words);

}  // namespace tk::qt
