// Clipboard flood bench: requests for the clipboard, each from a window made, asking and
// destroyed at once, sent as fast as an X client can for a while at a program that holds the
// clipboard: how many went, how long after the flood the window answered again, and its
// resident memory before, at most during, and once it has settled after.
//
//   selection_flood_bench SECONDS COMMAND
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: selection_flood_bench SECONDS COMMAND\n");
    return 2;
  }
  const auto flood = std::chrono::duration<double>(std::stod(argv[1]));
  e2e::App app(std::string(argv[2]) + " 2>/dev/null");
  Display* d = e2e::internal::D();
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  app.Focus();
  app.Type("c");
  if (!e2e::WaitUntil([&] { return XGetSelectionOwner(d, clipboard) != None; })) {
    std::fprintf(stderr, "the program did not take the clipboard\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  const Atom text = XInternAtom(d, "UTF8_STRING", False);
  const Atom property = XInternAtom(d, "HUEPLATE_BENCH_FLOOD", False);
  const long before = app.ResidentKilobytes();
  long most = before;
  long sent = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < flood) {
    for (int i = 0; i < 10000; ++i, ++sent) {
      const Window gone = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
      XConvertSelection(d, clipboard, text, property, gone, CurrentTime);
      XDestroyWindow(d, gone);
    }
    XFlush(d);
    most = std::max(most, app.ResidentKilobytes());
  }
  XSync(d, False);
  const auto over = Clock::now();
  std::string answered;
  try {
    app.Ping();  // gives up after 30 s
    answered = std::to_string(Seconds(Clock::now() - over)).substr(0, 5) + " s";
  } catch (const std::exception&) {
    answered = "not within 30 s";
  }
  most = std::max(most, app.ResidentKilobytes());
  long after = most;
  for (const auto settle = Clock::now(); Clock::now() - settle < std::chrono::seconds(5);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    after = std::min(after, app.ResidentKilobytes());
  }
  std::printf("%-40s %ld in %.1f s\n", "requests from windows gone, sent", sent,
              Seconds(over - start));
  std::printf("%-40s %s\n", "window answers again after the flood", answered.c_str());
  std::printf("%-40s %ld / %ld / %ld kB\n", "resident before / at most / settled after", before,
              most, after);
  return 0;
}
