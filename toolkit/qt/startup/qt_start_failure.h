// A start that fails ends in one plain line on the error output saying why, and status 1.
#pragma once

#include <QString>
#include <mutex>
#include <string>

namespace tk::qt {

// Qt speaks from more than one thread (its Wayland thread says that the compositor hung up,
// while the main thread may be saying what it held): one at a time, and the thread that says
// the program's last line keeps the others quiet until the program has ended.
std::recursive_mutex& Speaking();

// The command's name, which starts every line said here ("COMMAND: cannot start: ..."): the
// program's, set as the application opens, before anything is said.
std::string& Speaker();

// The environment's value of `name`; empty when it is not set.
std::string Variable(const char* name);

// What names the display server, for a line about it: "DISPLAY=:1", "DISPLAY is not set".
std::string Named(const char* name);

// Prints "COMMAND: cannot open a display (...)" with the variables that chose the display and
// what to set, and ends the program with status 1.
[[noreturn]] void CannotOpenDisplay();

// Prints "COMMAND: cannot start: REASON" and ends the program with status 1; only for what
// stops the window before it first shows.
[[noreturn]] void CannotStart(const std::string& reason);

// The reason a compositor whose connection failed gives, as Qt said it (`text`), with the
// compositor named.
std::string CompositorFailure(const QString& text);

}  // namespace tk::qt
