#include "toolkit/qt/startup/qt_platform_choice.h"

#include "toolkit/qt/startup/qt_bounded_child.h"

#include <poll.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace tk::qt {
namespace {

// The compositor offers to draw decorations through this global.
constexpr std::string_view kDecorationManager = "zxdg_decoration_manager_v1";
// A desktop offers a few dozen globals; one that offers thousands means harm.
constexpr std::size_t kGlobalsBound = 4096;

struct Answer {
  bool decorates = false;
  bool done = false;
  std::size_t globals = 0;
};

void OnGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
              uint32_t /*version*/) {
  auto* answer = static_cast<Answer*>(data);
  ++answer->globals;
  if (kDecorationManager == interface) {
    answer->decorates = true;
  }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

void OnDone(void* data, wl_callback* /*callback*/, uint32_t /*serial*/) {
  static_cast<Answer*>(data)->done = true;
}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};
const wl_callback_listener kDoneListener{OnDone};

// Reads the compositor's events until `answer` is complete or the deadline passes: a
// compositor that accepts and then says nothing, or streams, must not hold the program up.
bool ReadUntilDone(wl_display* display, Answer& answer, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (!answer.done) {
    if (answer.globals > kGlobalsBound) {
      return false;
    }
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) {  // the compositor broke the protocol
        return false;
      }
    }
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(display);
      return false;
    }
    if (wl_display_read_events(display) != 0 || wl_display_dispatch_pending(display) < 0) {
      return false;
    }
  }
  return true;
}

bool NonEmpty(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// A DISPLAY left over from another session names no server, and one may name a socket that
// accepts and never answers.
bool XServerAnswers(std::chrono::milliseconds within) {
  if (!NonEmpty("DISPLAY")) {
    return false;
  }
  const ChildEnd end = RunBounded(
      [](int /*report*/) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool answers = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return answers ? 0 : 1;
      },
      within, 0);
  return end.exited && end.status == 0;
}

}  // namespace

bool PreferDecoratedPlatform() {
  // A socket handed over (WAYLAND_SOCKET) can be connected to only once: it is the toolkit's.
  if (NonEmpty("QT_QPA_PLATFORM") || !NonEmpty("WAYLAND_DISPLAY") || NonEmpty("WAYLAND_SOCKET")) {
    return true;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {  // nothing listens there: the toolkit finds that out as fast
    return true;
  }
  Answer answer;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &answer);
  wl_callback* done = wl_display_sync(display);
  wl_callback_add_listener(done, &kDoneListener, &answer);
  bool answered = ReadUntilDone(display, answer, std::chrono::milliseconds(500));
  // Where the compositor draws no frame, or has not answered, the desktop's X server takes the
  // window if it answers. A compositor only slow gets another second first (a window on X by
  // two seconds), or four where there is no X server to go to.
  const bool x_answers = !(answered && answer.decorates) && XServerAnswers(std::chrono::seconds(1));
  if (!answered && answer.globals <= kGlobalsBound && wl_display_get_error(display) == 0) {
    answered = ReadUntilDone(display, answer,
                             x_answers ? std::chrono::seconds(1) : std::chrono::seconds(4));
  }
  wl_callback_destroy(done);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  const bool x_instead = x_answers && !(answered && answer.decorates);
  if (x_instead) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  return answered || x_instead;
}

}  // namespace tk::qt
