#include "toolkit/qt/platform_choice.h"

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

struct Answer {
  bool decorates = false;
  bool done = false;
};

void OnGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
              uint32_t /*version*/) {
  if (kDecorationManager == interface) {
    static_cast<Answer*>(data)->decorates = true;
  }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

void OnDone(void* data, wl_callback* /*callback*/, uint32_t /*serial*/) {
  static_cast<Answer*>(data)->done = true;
}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};
const wl_callback_listener kDoneListener{OnDone};

// Reads the compositor's events until `answer` is complete or the deadline passes: a
// compositor that accepts and then says nothing must not hold the program up.
bool ReadUntilDone(wl_display* display, Answer& answer, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (!answer.done) {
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

// Whether the compositor the environment names leaves the decorations to its clients; false
// without a compositor, or an answer within the deadline.
bool LeavesDecorationsToClients(std::chrono::milliseconds within) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    return false;
  }
  Answer answer;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &answer);
  wl_callback* done = wl_display_sync(display);
  wl_callback_add_listener(done, &kDoneListener, &answer);
  const bool answered = ReadUntilDone(display, answer, within);
  wl_callback_destroy(done);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return answered && !answer.decorates;
}

// A DISPLAY left over from another session names no server: Wayland it stays, then.
bool XServerAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

}  // namespace

void PreferDecoratedPlatform() {
  // A socket handed over (WAYLAND_SOCKET) can be connected to only once: it is the toolkit's.
  if (NonEmpty("QT_QPA_PLATFORM") || !NonEmpty("DISPLAY") || !NonEmpty("WAYLAND_DISPLAY") ||
      NonEmpty("WAYLAND_SOCKET")) {
    return;
  }
  if (LeavesDecorationsToClients(std::chrono::milliseconds(500)) && XServerAnswers()) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
}

}  // namespace tk::qt
