// What the window could not be built with, and the system's reason: start-up shows it (after
// the program's name and "could not start: ") and ends.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

namespace tk::win32 {

class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `what` with the system's reason for the last error: "what (5: Access is denied.)".
inline std::string WithSystemReason(const std::string& what) {
  const DWORD error = GetLastError();
  char text[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                 text, sizeof text, nullptr);
  std::string reason(text);
  reason.erase(reason.find_last_not_of(" \r\n") + 1);  // the system's text ends with a line break
  return what + " (" + std::to_string(error) + ": " + reason + ")";
}

// Throws a StartupError naming `what` and the system's reason when `ok` is false.
inline void CheckCreated(bool ok, const char* what) {
  if (!ok) {
    throw StartupError(WithSystemReason(std::string(what) + " failed"));
  }
}

// Registering a class that this program registered already is no failure.
inline void CheckRegistered(ATOM atom, const char* what) {
  CheckCreated(atom != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS, what);
}

}  // namespace tk::win32
