// Opening the toolkit: the application object on a display, or one plain line saying why there
// is none.
#pragma once

#include <QApplication>
#include <memory>

namespace tk::qt {

// The application on the platform Qt picks. When no display can be opened it prints
// "hueplate: cannot open a display (...)" with what to set, and when the display is there but
// the platform cannot start (or has no screen) "hueplate: cannot start: " with Qt's reason; either
// ends the program with status 1.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

}  // namespace tk::qt
