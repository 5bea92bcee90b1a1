// Just enough of the D-Bus wire protocol to ask a bus a question with a deadline: the toolkit's
// own bus connection waits for an answer as long as the bus likes (for ever, on a socket that
// accepts and never answers), and it is made before the window can show.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk::qt::dbus {

using Clock = std::chrono::steady_clock;

// A connection to the first unix socket (path= or abstract=) in a bus address, authenticated as
// this user; -1 when the address names none or the bus did not let us in by `deadline`.
int Connect(std::string_view address, Clock::time_point deadline);

// A method call message, with a string and a 32-bit unsigned number as its body when given one.
struct Call {
  std::uint32_t serial = 0;
  std::string destination, path, interface, member;
  bool no_auto_start = false;  // an owner that is not running is not started for it
  std::optional<std::pair<std::string, std::uint32_t>> string_and_number;
};
std::string Marshal(const Call& call);

// The first message on a connection, which every client sends: Hello, as serial 1.
std::string Hello();

// Sends `bytes` whole by `deadline`.
bool Send(int fd, std::string_view bytes, Clock::time_point deadline);

// Reads messages until the answer to `serial` (a return or an error) has come, by `deadline`.
bool AwaitAnswer(int fd, std::uint32_t serial, Clock::time_point deadline);

}  // namespace tk::qt::dbus
