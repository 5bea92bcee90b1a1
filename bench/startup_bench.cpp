// Start-up bench: from exec to the first complete picture, seen from outside by an X client,
// and the resident memory a second later, for the program and for programs to compare it with.
//
//   startup_bench [--keep=COMMAND] RUNS NAME=COMMAND WINDOW_TITLE [NAME=COMMAND WINDOW_TITLE ...]
//
// --keep: a command started once the X server is up and kept running until the end, so that
// what it keeps up (a Wine session) is there for every start-up, as it is on the users' system.
//
// "Complete" is: the window is mapped and the pixels that are drawn last show: for Hueplate
// the selection mark and the copy button's shading, for the others their button's face.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

unsigned long PixelAt(Display* d, int x, int y) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
  if (image != nullptr) {
    XDestroyImage(image);
  }
  return pixel & 0xFFFFFFUL;
}

// The last things drawn: Hueplate's mark on swatch 0 and its button; the baseline's button.
bool Complete(Display* d, const std::string& title) {
  if (title == "Hueplate") {
    const unsigned long mark = PixelAt(d, 175 + 18, 113 + 18);
    const unsigned long shading = PixelAt(d, 175 + 48 + 12, 113 + 64 + 20);
    return mark == 0x493C06 && shading != 0;
  }
  return PixelAt(d, 175 + 48 + 68, 113 + 64 + 3) != 0;
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One start-up, or the medians of several.
struct Sample {
  double mapped_ms = 0;    // the window is on the screen
  double complete_ms = 0;  // and completely drawn
  long resident_kb = 0;
};

Sample MeasureOnce(const std::string& command, const std::string& title) {
  Display* d = e2e::XServer::Get().display();
  const auto start = Clock::now();
  auto since = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  Sample sample;
  pid_t pid = e2e::internal::Spawn(command);
  const auto deadline = start + std::chrono::seconds(30);
  while (Clock::now() < deadline && e2e::FindViewableWindow(title) == 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  sample.mapped_ms = since();
  while (Clock::now() < deadline && !Complete(d, title)) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  sample.complete_ms = since();
  std::this_thread::sleep_for(std::chrono::seconds(1));  // settled
  sample.resident_kb = e2e::ResidentKilobytesOf(pid);
  e2e::internal::Reap(pid);
  while (e2e::FindViewableWindow(title) != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return sample;
}

struct Program {
  std::string name;
  std::string command;
  std::string title;
  std::vector<Sample> samples;
};

Sample Summary(const std::vector<Sample>& samples) {
  std::vector<double> mapped;
  std::vector<double> complete;
  std::vector<long> resident;
  for (const Sample& s : samples) {
    mapped.push_back(s.mapped_ms);
    complete.push_back(s.complete_ms);
    resident.push_back(s.resident_kb);
  }
  return {Median(mapped), Median(complete), Median(resident)};
}

}  // namespace

int main(int argc, char** argv) {
  std::string keep;
  if (argc > 1 && std::string(argv[1]).starts_with("--keep=")) {
    keep = std::string(argv[1]).substr(std::string("--keep=").size());
    --argc;
    ++argv;
  }
  if (argc < 4 || (argc - 2) % 2 != 0) {
    std::fprintf(stderr, "usage: startup_bench RUNS NAME=COMMAND TITLE [NAME=COMMAND TITLE ...]\n");
    return 2;
  }
  const int runs = std::stoi(argv[1]);
  std::vector<Program> programs;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string argument = argv[i];
    programs.push_back({argument.substr(0, argument.find('=')),
                        argument.substr(argument.find('=') + 1),
                        argv[i + 1],
                        {}});
  }
  pid_t kept = -1;
  if (!keep.empty()) {
    e2e::XServer::Get();  // the keeper's session belongs to the bench's X server
    kept = e2e::internal::Spawn(keep + " >/dev/null 2>&1");  // its end is no news
  }
  // Turn about, run by run, so that a machine getting busier or quieter meanwhile weighs on
  // every program alike.
  for (int run = 0; run < runs; ++run) {
    for (Program& program : programs) {
      program.samples.push_back(MeasureOnce(program.command, program.title));
    }
  }
  if (kept > 0) {
    e2e::internal::Reap(kept);
  }
  const Sample base = Summary(programs.back().samples);  // the last one is the baseline
  std::printf("%-22s %11s %14s %10s %14s %12s\n", "program", "mapped", "first frame", "ratio",
              "resident", "over base");
  for (const Program& program : programs) {
    const Sample r = Summary(program.samples);
    std::printf("%-22s %8.1f ms %11.1f ms %9.2fx %11ld kB %+9ld kB\n", program.name.c_str(),
                r.mapped_ms, r.complete_ms, r.complete_ms / base.complete_ms, r.resident_kb,
                r.resident_kb - base.resident_kb);
  }
  std::printf(
      "(median of %d runs each, taking turns; first frame from exec; resident 1 s after it)\n",
      runs);
  return 0;
}
