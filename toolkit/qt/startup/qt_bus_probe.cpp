#include "toolkit/qt/startup/qt_bus_probe.h"

#include <dbus/dbus.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/qt/qt_xcb.h"

namespace tk::qt {

namespace {

constexpr const char* kBroker = "org.a11y.Bus";  // hands out the accessibility bus
constexpr const char* kBrokerPath = "/org/a11y/bus";
constexpr long kMessageBound = 64L * 1024;  // no answer the toolkit waits for is larger

// The child reports what it is about to wait on, a record each: the stage, the length of the
// address, the address. Whether it had every answer is its exit status alone, which nothing a
// bus or an address says can set; the records only tell where it was left waiting.
enum Stage : char { kSessionBus = 's', kAccessibilityBus = 'a', kXServer = 'x' };
constexpr std::size_t kHeader = 3;
constexpr std::size_t kAddressBound = 1024;  // of an address in a record: enough to name it
constexpr std::size_t kRecordBound = kHeader + kAddressBound;
static_assert(kRecordBound <= PIPE_BUF, "a record is written whole or not at all");
constexpr std::size_t kReportBound = 8 * kRecordBound;  // the child writes four at most
constexpr int kAnswered = 0;                            // the child's status with every answer
constexpr int kNotAnswered = 1;

void Say(int report, Stage stage, std::string_view address = {}) {
  address = address.substr(0, kAddressBound);
  std::array<char, kRecordBound> record{};
  record[0] = stage;
  record[1] = static_cast<char>(address.size() >> 8U);
  record[2] = static_cast<char>(address.size() & 0xffU);
  address.copy(record.data() + kHeader, address.size());
  [[maybe_unused]] const ssize_t written = write(report, record.data(), kHeader + address.size());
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

// The address the X server's root window gives for the accessibility bus, if any, as the
// toolkit reads it: the first 128 items of a STRING in any format, bytes taken as Latin-1 and
// handed on in UTF-8.
std::string RootWindowAddress() {
  int screen_number = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screen_number);
  std::string address;
  if (xcb_connection_has_error(x) == 0) {
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screen_number && screen.rem > 0; ++i) {
      xcb_screen_next(&screen);
    }
    const xcb_atom_t atom = ExistingAtom(x, "AT_SPI_BUS");
    if (screen.rem > 0 && atom != XCB_ATOM_NONE) {
      const auto property = OwnReply(xcb_get_property_reply(
          x, xcb_get_property(x, 0, screen.data->root, atom, XCB_ATOM_STRING, 0, 128), nullptr));
      if (property) {
        address =
            QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(property.get())),
                                xcb_get_property_value_length(property.get()))
                .toUtf8()
                .toStdString();
      }
    }
  }
  xcb_disconnect(x);
  return address;
}

// A connection to `address` (up to its first NUL, as the library is given it) that has said
// hello, as the toolkit's would; null when nothing listens there (the toolkit's connection
// fails as fast). A bus that lets us connect and then does not answer as a bus should ends the
// child unanswered: the toolkit would wait on it, or take in whatever it sends.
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
    _exit(kNotAnswered);
  }
  dbus_error_free(&error);
  return bus;
}

// Each answer came whole: a bus that hung up on us instead (a message too large, junk) ends the
// child unanswered.
void StillConnected(DBusConnection* bus) {
  if (dbus_connection_get_is_connected(bus) == FALSE) {
    _exit(kNotAnswered);
  }
}

void Reach(int report, const std::string& address) {
  Say(report, kAccessibilityBus, address);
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
  const QByteArray named = qgetenv("AT_SPI_BUS_ADDRESS");
  if (!named.isEmpty()) {
    Reach(report, QString::fromLocal8Bit(named).toUtf8().toStdString());
    return;
  }
  Say(report, kSessionBus);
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
    Say(report, kXServer);
    const std::string address = RootWindowAddress();
    if (!address.empty()) {
      Reach(report, address);
    }
  }
}

// Where an unanswered child was left waiting: its last whole record.
BusVerdict VerdictOf(std::string_view report) {
  Stage stage = kSessionBus;  // the first it waits on, before it has said anything
  std::string_view address;
  while (report.size() >= kHeader) {
    const std::size_t size =
        (static_cast<std::size_t>(static_cast<unsigned char>(report[1])) << 8U) |
        static_cast<unsigned char>(report[2]);
    if (report.size() < kHeader + size) {
      break;
    }
    stage = static_cast<Stage>(report[0]);
    address = report.substr(kHeader, size);
    report.remove_prefix(kHeader + size);
  }
  switch (stage) {
    case kSessionBus:
      return {.kept_waiting = true, .session = true, .address = {}};
    case kAccessibilityBus:
      return {.kept_waiting = true, .session = false, .address = std::string(address)};
    default:  // the X server: no bus, and the toolkit's display (it waits on it there anyway)
      return {};
  }
}

}  // namespace

BusProbe::BusProbe(std::chrono::milliseconds within)
    : child_(
          [](int report) {
            AskAsTheToolkitDoes(report);
            return kAnswered;
          },
          within, kReportBound) {}

BusVerdict BusProbe::Verdict() {
  const ChildEnd end = child_.Finish();
  return end.exited && end.status == kAnswered ? BusVerdict{} : VerdictOf(end.report);
}

}  // namespace tk::qt
