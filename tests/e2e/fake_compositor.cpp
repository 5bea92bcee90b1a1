// Wayland compositors that misbehave, for the tests, listening at the socket PATH:
//
//   fake_compositor silent PATH      takes each client in and never says a word
//   fake_compositor hang-up PATH     takes each client in and hangs up on it at once
//   fake_compositor garbage PATH     answers each client with bytes that are no message
//   fake_compositor half PATH        sends each client the first half of a message
//   fake_compositor huge PATH        sends each client the start of a message of 64 KiB
//   fake_compositor globals N PATH   a compositor (the system's Wayland server library) that
//                                    offers N globals, among them the decoration manager
//   fake_compositor stream PATH      a compositor that offers globals without end
//
// Prints "ready" once it listens, then runs until it is killed; exits 2 when it cannot start.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server-core.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Ready() {
  std::puts("ready");
  std::fflush(stdout);
}

// Globals of no use to anyone, and the one a compositor that draws frames offers.
const wl_interface kNothing{"hueplate_nothing", 1, 0, nullptr, 0, nullptr};
const wl_interface kDecorations{"zxdg_decoration_manager_v1", 1, 0, nullptr, 0, nullptr};

void Bind(wl_client* /*client*/, void* /*data*/, uint32_t /*version*/, uint32_t /*id*/) {}

int Serve(wl_display* display, const std::string& path) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 || wl_display_add_socket_fd(display, listener) != 0) {
    return 2;
  }
  Ready();
  wl_display_run(display);
  return 0;
}

// Offers a hundred more globals each time round the loop, for ever.
int AddMore(int /*fd*/, uint32_t /*mask*/, void* data) {
  auto* display = static_cast<wl_display*>(data);
  for (int i = 0; i < 100; ++i) {
    wl_global_create(display, &kNothing, 1, nullptr, Bind);
  }
  return 0;
}

int Compositor(long globals, bool stream, const std::string& path) {
  wl_display* display = wl_display_create();
  wl_global_create(display, &kDecorations, 1, nullptr, Bind);
  for (long i = 0; i < globals; ++i) {
    wl_global_create(display, &kNothing, 1, nullptr, Bind);
  }
  if (stream) {
    int ends[2];
    if (pipe(ends) != 0) {
      return 2;
    }
    // A descriptor that is always ready keeps the loop turning.
    [[maybe_unused]] const ssize_t written = write(ends[1], "x", 1);
    wl_event_loop_add_fd(wl_display_get_event_loop(display), ends[0], WL_EVENT_READABLE, AddMore,
                         display);
  }
  return Serve(display, path);
}

// The raw modes: what each client gets once it is in.
void Greet(const std::string& mode, int client) {
  std::vector<std::uint8_t> bytes;
  if (mode == "garbage") {
    bytes.assign(4096, 0xa5);
  } else if (mode == "half" || mode == "huge") {
    // Object 1 (the display), event 0, then its size in bytes: 64, or all that 16 bits hold.
    const std::uint32_t object = 1;
    const std::uint32_t size_and_opcode = (mode == "half" ? 64U : 0xffffU) << 16U;
    bytes.resize(32, 0);
    std::memcpy(bytes.data(), &object, 4);
    std::memcpy(bytes.data() + 4, &size_and_opcode, 4);
  }
  if (!bytes.empty()) {
    [[maybe_unused]] const ssize_t sent = send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  if (mode == "hang-up") {
    close(client);
  }
}

int Raw(const std::string& mode, const std::string& path) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0) {
    return 2;
  }
  Ready();
  for (;;) {
    const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) {
      Greet(mode, client);  // and kept open, but for a hang-up
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "globals") {
    return Compositor(std::strtol(args[1].c_str(), nullptr, 10), false, args[2]);
  }
  if (args.size() == 2 && args[0] == "stream") {
    return Compositor(0, true, args[1]);
  }
  if (args.size() == 2) {
    return Raw(args[0], args[1]);
  }
  std::fputs("usage: fake_compositor MODE [N] PATH\n", stderr);
  return 2;
}
