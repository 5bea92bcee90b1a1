#include "toolkit/qt/startup/qt_bus_watch.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "toolkit/qt/startup/qt_quiet_thread.h"
#include "toolkit/qt/startup/qt_start_failure.h"

namespace tk::qt {

namespace {

using Clock = std::chrono::steady_clock;

// The watch's stack: it only waits, and at most says a line.
constexpr std::size_t kStack = std::size_t{256} * 1024;

std::atomic<bool> bounding = false;
std::atomic<int> bound_ms = 0;
// While a connection is let in, its call to say hello is bounded by the hang-up alone: a
// connection that failed to say hello but is still up is one the toolkit cannot take down.
thread_local bool letting_in = false;

// The connections being let in (their sockets), since when.
struct Entering {
  int socket;
  Clock::time_point since;
  bool hung_up = false;
};

struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Entering> entering;
  bool shown = false;
  pthread_t thread{};
  bool watching = false;  // the thread runs
  bool tried = false;     // to start it
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

// Hangs up each connection that has been let in for longer than the bound; the socket stays
// the library's (shut down, not closed), which reads it as a bus that went away.
void HangUpTheLate(Watch& watch, Clock::duration bound) {
  for (Entering& entering : watch.entering) {
    if (!entering.hung_up && Clock::now() - entering.since >= bound) {
      entering.hung_up = true;
      shutdown(entering.socket, SHUT_RDWR);
      std::fprintf(stderr,
                   "%s: a bus does not let the program in; going on without it (and "
                   "without screen reader support)\n",
                   Speaker().c_str());
    }
  }
}

void* WatchTheEntering(void* /*unused*/) {
  const Clock::duration bound = std::chrono::milliseconds(bound_ms.load());
  Watch& watch = TheWatch();
  std::unique_lock lock(watch.mutex);
  while (
      !watch.changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return watch.shown; })) {
    HangUpTheLate(watch, bound);
  }
  return nullptr;
}

// The watch starts with the first connection let in, once the toolkit is up: it takes no
// signal (the main thread handles them), and needs little stack. Where the address space is too
// tight even for that, connections go unwatched.
void StartWatching(Watch& watch) {
  watch.tried = true;
  watch.watching = StartQuietThread(watch.thread, WatchTheEntering, kStack);
  if (watch.watching) {  // joined as the program ends, the window shown or not
    static_cast<void>(std::atexit([] {
      WindowShown();
      pthread_join(TheWatch().thread, nullptr);
    }));
  }
}

void Enter(int socket) {
  Watch& watch = TheWatch();
  const std::lock_guard lock(watch.mutex);
  if (!watch.tried) {
    StartWatching(watch);
  }
  watch.entering.push_back({.socket = socket, .since = Clock::now()});
}

void Entered(int socket) {
  Watch& watch = TheWatch();
  const std::lock_guard lock(watch.mutex);
  std::erase_if(watch.entering,
                [&](const Entering& entering) { return entering.socket == socket; });
}

template <typename Function>
Function* Library(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void BoundToolkitBuses(std::chrono::milliseconds bound) {
  bound_ms = static_cast<int>(bound.count());
  bounding = true;
}

void WindowShown() {
  bounding = false;
  Watch& watch = TheWatch();
  const std::lock_guard lock(watch.mutex);
  watch.shown = true;
  watch.changed.notify_all();
}

}  // namespace tk::qt

// Where the toolkit (and the D-Bus library itself, for the call that lets a connection in)
// reaches the library: these take the program's calls first, and hand them on.
extern "C" {

dbus_bool_t dbus_connection_send_with_reply(DBusConnection* connection, DBusMessage* message,
                                            DBusPendingCall** pending_return,
                                            int timeout_milliseconds) {
  static auto* const send =
      tk::qt::Library<decltype(dbus_connection_send_with_reply)>("dbus_connection_send_with_reply");
  const int bound = tk::qt::bound_ms;
  if (tk::qt::bounding && !tk::qt::letting_in &&
      (timeout_milliseconds < 0 || timeout_milliseconds > bound)) {
    timeout_milliseconds = bound;
  }
  return send(connection, message, pending_return, timeout_milliseconds);
}

dbus_bool_t dbus_bus_register(DBusConnection* connection, DBusError* error) {
  static auto* const enter = tk::qt::Library<decltype(dbus_bus_register)>("dbus_bus_register");
  int socket = -1;
  if (!tk::qt::bounding || dbus_connection_get_socket(connection, &socket) == FALSE) {
    return enter(connection, error);
  }
  tk::qt::Enter(socket);
  tk::qt::letting_in = true;
  const dbus_bool_t entered = enter(connection, error);
  tk::qt::letting_in = false;
  tk::qt::Entered(socket);
  return entered;
}

}  // extern "C"
