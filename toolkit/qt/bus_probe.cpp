#include "toolkit/qt/bus_probe.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <csignal>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tk::qt {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBroker = "org.a11y.Bus";  // hands out the accessibility bus
constexpr const char* kBrokerPath = "/org/a11y/bus";
constexpr std::size_t kReportBound = 4096;  // the child's report is a few short lines
constexpr long kMessageBound = 64L * 1024;  // no answer the toolkit waits for is larger

// The child's side: what it is about to wait for, a line each, then "done".
void Say(int report, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = write(report, text.data(), text.size());
}

struct Unref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, Unref>;

// The answer to `call`, waited for as long as the library waits: the deadline is the parent's.
Message Ask(DBusConnection* bus, Message call) {
  if (!call) {
    return nullptr;
  }
  DBusError error;
  dbus_error_init(&error);
  Message reply(dbus_connection_send_with_reply_and_block(bus, call.get(), -1, &error));
  dbus_error_free(&error);
  return reply;
}

// One of the broker's org.a11y.Status properties, as the toolkit reads it.
bool StatusSays(DBusConnection* session, const char* property) {
  Message call(
      dbus_message_new_method_call(kBroker, kBrokerPath, "org.freedesktop.DBus.Properties", "Get"));
  const char* interface = "org.a11y.Status";
  if (call && !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING,
                                        &property, DBUS_TYPE_INVALID)) {
    return false;
  }
  const Message reply = Ask(session, std::move(call));
  DBusMessageIter answer;
  DBusMessageIter value;
  if (!reply || !dbus_message_iter_init(reply.get(), &answer) ||
      dbus_message_iter_get_arg_type(&answer) != DBUS_TYPE_VARIANT) {
    return false;
  }
  dbus_message_iter_recurse(&answer, &value);
  if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) {
    return false;
  }
  dbus_bool_t on = FALSE;
  dbus_message_iter_get_basic(&value, &on);
  return on != FALSE;
}

std::string BrokersAddress(DBusConnection* session) {
  const Message reply = Ask(
      session, Message(dbus_message_new_method_call(kBroker, kBrokerPath, kBroker, "GetAddress")));
  const char* address = nullptr;
  DBusError error;
  dbus_error_init(&error);
  const bool got = reply && dbus_message_get_args(reply.get(), &error, DBUS_TYPE_STRING, &address,
                                                  DBUS_TYPE_INVALID);
  dbus_error_free(&error);
  return got && address != nullptr ? std::string(address) : std::string();
}

// The address the X server's root window gives for the accessibility bus, if any.
std::string RootWindowAddress() {
  int screen_number = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screen_number);
  std::string address;
  if (xcb_connection_has_error(x) == 0) {
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screen_number && screen.rem > 0; ++i) {
      xcb_screen_next(&screen);
    }
    const char* name = "AT_SPI_BUS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, std::strlen(name), name), nullptr),
        &std::free);
    if (screen.rem > 0 && atom && atom->atom != XCB_ATOM_NONE) {
      std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
          xcb_get_property_reply(x,
                                 xcb_get_property(x, 0, screen.data->root, atom->atom,
                                                  XCB_ATOM_STRING, 0, kReportBound / 8),
                                 nullptr),
          &std::free);
      if (property && property->format == 8) {
        address.assign(static_cast<const char*>(xcb_get_property_value(property.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
      }
    }
  }
  xcb_disconnect(x);
  return address;
}

// A connection to `address` that has said hello, as the toolkit's would; null when nothing
// listens there (the toolkit's connection fails as fast). A bus that lets us connect and then
// does not answer as a bus should ends the child without its "done": the toolkit would wait
// on it, or take in whatever it sends.
DBusConnection* Connect(const std::string& address) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  dbus_error_free(&error);
  if (bus == nullptr) {
    return nullptr;
  }
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  dbus_connection_set_max_message_size(bus, kMessageBound);
  dbus_connection_set_max_received_size(bus, kMessageBound);
  dbus_error_init(&error);
  if (dbus_bus_register(bus, &error) == FALSE) {
    _exit(0);
  }
  dbus_error_free(&error);
  return bus;
}

// Each answer came whole: a bus that hung up on us instead (a message too large, junk) ends the
// child without its "done".
void StillConnected(DBusConnection* bus) {
  if (dbus_connection_get_is_connected(bus) == FALSE) {
    _exit(0);
  }
}

void Reach(int report, const std::string& address) {
  Say(report, "a11y " + address.substr(0, kReportBound / 4));
  if (DBusConnection* bus = Connect(address)) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }
}

// Where the D-Bus library finds the session bus: the address in the environment, else the
// socket "bus" in the user's runtime folder, else by autolaunch.
std::string SessionAddress() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (named != nullptr && *named != '\0') {
    return named;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat socket_file = {};
  if (runtime != nullptr && *runtime != '\0') {
    const std::string path = std::string(runtime) + "/bus";
    if (stat(path.c_str(), &socket_file) == 0 && S_ISSOCK(socket_file.st_mode) &&
        socket_file.st_uid == getuid()) {
      std::unique_ptr<char, decltype(&dbus_free)> escaped(dbus_address_escape_value(path.c_str()),
                                                          &dbus_free);
      if (escaped) {
        return std::string("unix:path=") + escaped.get();
      }
    }
  }
  return "autolaunch:";
}

// What the toolkit asks before its window shows, in its order: an accessibility bus named in
// the environment, and then nothing else; else the session bus, whether the broker is on it,
// whether it says accessibility is on and, if so, where its bus is; then, on X, the bus the
// root window names.
void AskAsTheToolkitDoes(int report) {
  const char* named = std::getenv("AT_SPI_BUS_ADDRESS");
  if (named != nullptr && *named != '\0') {
    Reach(report, named);
    return;
  }
  Say(report, "session");
  if (DBusConnection* session = Connect(SessionAddress())) {
    DBusError error;
    dbus_error_init(&error);
    const bool broker = dbus_bus_name_has_owner(session, kBroker, &error) != FALSE;
    dbus_error_free(&error);
    StillConnected(session);
    const bool on =
        broker && (StatusSays(session, "ScreenReaderEnabled") || StatusSays(session, "IsEnabled"));
    StillConnected(session);
    const std::string address = on ? BrokersAddress(session) : std::string();
    StillConnected(session);
    dbus_connection_close(session);
    dbus_connection_unref(session);
    if (!address.empty()) {
      Reach(report, address);
    }
  }
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    const std::string address = RootWindowAddress();
    if (!address.empty()) {
      Reach(report, address);
    }
  }
}

// The child's report, read until it says "done", ends, or the deadline comes; never more than
// a few lines, whatever the child (or a bus through it) does.
std::string ReadReport(int from, Clock::time_point deadline) {
  std::string report;
  char chunk[512];
  while (report.size() < kReportBound && !report.ends_with("done\n")) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{from, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    const ssize_t got = read(from, chunk, sizeof chunk);
    if (got <= 0) {
      break;
    }
    report.append(chunk, static_cast<std::size_t>(got));
  }
  return report;
}

BusVerdict VerdictOf(std::string_view report) {
  if (report.ends_with("done\n")) {
    return {};
  }
  if (report.ends_with('\n')) {
    report.remove_suffix(1);
  }
  const std::string_view last = report.substr(report.find_last_of('\n') + 1);
  if (last.starts_with("a11y ")) {
    return {.kept_waiting = true, .session = false, .address = std::string(last.substr(5))};
  }
  return {.kept_waiting = true, .session = true, .address = {}};
}

}  // namespace

BusVerdict ProbeBuses(std::chrono::milliseconds within) {
  const Clock::time_point deadline = Clock::now() + within;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    AskAsTheToolkitDoes(ends[1]);
    Say(ends[1], "done");
    _exit(0);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return {};
  }
  const std::string report = ReadReport(ends[0], deadline);
  close(ends[0]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return VerdictOf(report);
}

}  // namespace tk::qt
