/*
 * Words the reason a start failed, prints it as one line and ends the program with status 1. Both
 * endings hold the lock from Speaking until the process is gone, so no other thread that takes it
 * can print after them.
 */
#include "toolkit/qt/startup/qt_start_failure.h"

#include <unistd.h>

#include <QLatin1Char>
#include <cstdio>
#include <cstdlib>

namespace tk::qt {

// Recursive because HoldMessage already holds it when it calls CannotStart or CannotOpenDisplay,
// which lock it again on the same thread.
std::recursive_mutex& Speaking() {
  static std::recursive_mutex speaking;
  return speaking;
}

std::string& Speaker() {
  static std::string command;
  return command;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string Named(const char* name) {
  const std::string value = Variable(name);
  // A variable set to an empty string reads as not set too.
  return value.empty() ? std::string(name) + " is not set" : std::string(name) + "=" + value;
}

// Out without a core: nothing of the program has run yet, so there is nothing to hand over or
// save.
void CannotOpenDisplay() {
  const std::lock_guard last_word(Speaking());
  std::string settings;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const std::string value = Variable(name);
    if (!value.empty()) {
      settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
  }
  if (settings.empty()) {
    settings = "DISPLAY is not set";
  }
  std::fprintf(stderr,
               "%s: cannot open a display (%s); run it in a desktop session, or set "
               "DISPLAY to a running X server or WAYLAND_DISPLAY to a running Wayland "
               "compositor%s\n",
               Speaker().c_str(), settings.c_str(),
               Variable("QT_QPA_PLATFORM").empty() ? "" : " (or unset QT_QPA_PLATFORM)");
  std::fflush(stderr);
  _exit(1);
}

void CannotStart(const std::string& reason) {
  const std::lock_guard last_word(Speaking());
  std::fprintf(stderr, "%s: cannot start: %s\n", Speaker().c_str(), reason.c_str());
  // _exit flushes no stdio, hence this flush; it also runs no exit handlers, so
  // SayWhyTheStartEnded cannot add a second reason.
  std::fflush(stderr);
  _exit(1);
}

std::string CompositorFailure(const QString& text) {
  return "the connection to the Wayland compositor (" + Named("WAYLAND_DISPLAY") +
         ") failed: " + text.section(QLatin1Char('\n'), 0, 0).toStdString();
}

}  // namespace tk::qt
