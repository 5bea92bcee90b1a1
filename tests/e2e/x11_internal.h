// What the harness's own files share, and the tests that speak X themselves: the test's X
// connection, process start and end, and property reading on any connection (the server reads
// its own before it is made).
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace e2e::internal {

Display* D();  // this test process's connection to its X server: the screen and the input
// The X server the programs' windows are on, for what the tests read of them and ask of their
// window manager: the same server, or a Wayland desktop's Xwayland (see UseClientDisplay).
Display* C();

// Starts a shell command line in its own process group, with extra environment ("NAME=value";
// "NAME=" removes NAME); Reap kills the group and waits for it.
pid_t Spawn(const std::string& command, const std::vector<std::string>& environment = {});
void Reap(pid_t& pid);
// Starts an Xvfb with a free display number and returns its process; its name (":N") goes to
// `name`. A server kept for other cases (`kept_session` not empty) is started in a session of its
// own, out of reach of this process's end, and marked as the kept session's.
pid_t StartXvfb(const std::string& log_path, const std::string& kept_session, std::string& name);

void ReadProperty(Display* display, Window window, const char* name,
                  const std::function<void(int, const unsigned char*, unsigned long)>& use);
std::vector<long> Cardinals(Display* display, Window window, const char* name);
Window ParentOf(Display* display, Window window);
long ServerTime();  // the server's clock now: the time of a property change it reports

// Sends a client message of `type` about `window`, with five 32-bit items, to `destination`:
// with NoEventMask to the client that made it, else to those that select `mask` on it.
void SendClientMessage(Display* display, Window destination, long mask, Window window,
                       const char* type, const std::array<long, 5>& data);

}  // namespace e2e::internal
