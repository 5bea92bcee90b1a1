// A client of the session bus (DBUS_SESSION_BUS_ADDRESS) that takes the name of the
// accessibility broker, org.a11y.Bus, prints "owned" once it has it, and then reads every call
// made to it without ever answering, until it is killed.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/qt/dbus_wire.h"

int main() {
  namespace dbus = tk::qt::dbus;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const auto deadline = dbus::Clock::now() + std::chrono::seconds(30);
  const int fd = dbus::Connect(address == nullptr ? "" : address, deadline);
  if (fd < 0) {
    std::puts("no bus");
    return 2;
  }
  const std::string request = dbus::Marshal({.serial = 2,
                                             .destination = "org.freedesktop.DBus",
                                             .path = "/org/freedesktop/DBus",
                                             .interface = "org.freedesktop.DBus",
                                             .member = "RequestName",
                                             .no_auto_start = false,
                                             .string_and_number = {{"org.a11y.Bus", 4}}});
  if (!dbus::Send(fd, dbus::Hello() + request, deadline) || !dbus::AwaitAnswer(fd, 2, deadline)) {
    std::puts("no name");
    return 2;
  }
  std::puts("owned");
  std::fflush(stdout);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // from here on it only waits
  char ignored[4096];
  while (read(fd, ignored, sizeof ignored) > 0) {
  }
  return 0;
}
