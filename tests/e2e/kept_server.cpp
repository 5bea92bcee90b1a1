// X servers kept for a group of cases, each with the Wine session it holds (--hueplate-wine-pool):
// starting Wine's server and desktop process for every case costs most of a Windows program's
// start, where a running system has them up. A case takes a free slot of the pool (a lock file
// held while it runs), or makes one, and at its end ends every program it started and leaves the
// server as a new one: the clipboard without an owner (which empties Wine's too), no key or
// button held, the pointer where a new server has it, no window on the screen. A slot whose last
// case did not get so far (it failed to, or was killed) is ended and made anew. What runs in a
// slot is marked with its HUEPLATE_TEST_SESSION, what a case started with its HUEPLATE_TEST_CASE,
// by which the Wine script ends them (tests/wine/run_exe.sh); the group's end ends every slot
// (tests/wine/end_pool.sh).
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {

using namespace internal;

namespace {

// When process `pid` started (clock ticks since boot), or "" without such a process: a process id
// alone may name another process by the time a later case reads it.
std::string StartedAt(pid_t pid) {
  const std::string stat = ProcessFile("/proc/" + std::to_string(pid) + "/stat");
  const auto name_end = stat.rfind(')');
  if (name_end == std::string::npos) {
    return {};
  }
  std::istringstream fields(stat.substr(name_end + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  return field;
}

bool Exists(const std::string& path) {
  struct stat info = {};
  return stat(path.c_str(), &info) == 0;
}

// Runs the Wine script's end of a session or a case (`what`); whether all of it ended.
bool EndInWine(const std::string& what) {
  return std::system((Target().wine_end + " " + what).c_str()) == 0;
}

// The viewable windows on the root, by name, one a line; empty when there is none.
std::string ViewableWindows(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::string text;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return "  (the window tree cannot be read)\n";
  }
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      text.append("  window ").append(std::to_string(children[i])).append(" \"");
      text.append(TextProperty(children[i], "WM_NAME")).append("\"\n");
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return text;
}

// Lets go of every key and button still down: a case that failed between a press and its
// release would leave it held for the next.
void ReleaseHeldInput(Display* display) {
  std::array<char, 32> keys{};
  XQueryKeymap(display, keys.data());
  for (unsigned code = 8; code < 256; ++code) {
    if ((static_cast<unsigned char>(keys.at(code / 8)) & (1U << (code % 8))) != 0) {
      XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
  }
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y, &mask);
  for (unsigned button = 1; button <= 5; ++button) {
    if ((mask & (Button1Mask << (button - 1))) != 0) {
      XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
  }
}

// Whether a process marked with `session` and with no case's mark runs a program named `name`.
bool SessionRuns(const std::string& session, const std::string& name) {
  const std::filesystem::directory_iterator processes("/proc");
  return std::any_of(begin(processes), end(processes), [&](const auto& process) {
    const std::string environ = ProcessFile(process.path() / "environ");
    const std::string command = ProcessFile(process.path() / "cmdline");
    const std::string mark = std::string(1, '\0') + "HUEPLATE_TEST_SESSION=" + session + '\0';
    return ('\0' + environ).find(mark) != std::string::npos &&
           environ.find("HUEPLATE_TEST_CASE=") == std::string::npos &&
           command.find(name) != std::string::npos;
  });
}

// Takes the selections from their owners, if any, until they have none: Wine's bridge, its
// selection taken away, empties the Windows clipboard, but it may yet hear of a change a program
// made before it ended and take the selection again.
bool ClearedClipboard(Display* display) {
  const std::array<Atom, 2> selections = {XInternAtom(display, "CLIPBOARD", False), XA_PRIMARY};
  bool unowned = true;
  for (const Atom selection : selections) {
    if (XGetSelectionOwner(display, selection) != 0) {
      XSetSelectionOwner(display, selection, 0, CurrentTime);
      unowned = false;
    }
  }
  XSync(display, False);
  return unowned;
}

}  // namespace

// The program that keeps the Wine session up, apart from any case (its output too: it outlives
// the case, whose output the test runner reads to its end), and its desktop process up before
// the case starts its own programs: one the case started would be the case's.
void XServer::StartKeeper() {
  if (Target().wine_keeper.empty()) {
    return;
  }
  Spawn(Target().wine_keeper + " </dev/null >/dev/null 2>&1", {"HUEPLATE_TEST_CASE="});
  if (!WaitUntil([&] { return SessionRuns(slot_.session, "explorer.exe"); })) {
    throw std::runtime_error("the kept Wine session's desktop did not start");
  }
}

void XServer::TakeKeptSlot() {
  const std::string& pool = Target().wine_pool;
  if (mkdir(pool.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot make the pool folder " + pool);
  }
  int index = 0;
  for (;; ++index) {
    slot_.path = pool + "/slot-" + std::to_string(index);
    slot_.lock = open((slot_.path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (slot_.lock < 0) {
      throw std::runtime_error("cannot open " + slot_.path + ".lock");
    }
    if (flock(slot_.lock, LOCK_EX | LOCK_NB) == 0) {
      break;
    }
    close(slot_.lock);
  }
  // The pool's path in the mark: every build folder's pool has slots of these numbers.
  slot_.session = std::to_string(std::hash<std::string>{}(pool)) + "-" + std::to_string(index);
  std::string started;
  std::ifstream(slot_.path + ".server") >> name_ >> pid_ >> started;
  log_ = slot_.path + ".log";
  if (Exists(slot_.path + ".case") || pid_ <= 0 || StartedAt(pid_) != started) {
    EndSlot();  // whatever it still holds
    pid_ = StartXvfb(log_, slot_.session, name_);
    std::ofstream(slot_.path + ".server")
        << name_ << " " << pid_ << " " << StartedAt(pid_) << " " << slot_.session << "\n";
    slot_.fresh = true;
  }
  // What ran in the slot last, for a case that finds something its predecessor should have
  // cleared away.
  std::string last;
  std::getline(std::ifstream(slot_.path + ".last"), last);
  std::fprintf(stderr, "kept slot %d%s%s\n", index, slot_.fresh ? ", new" : ", after ",
               slot_.fresh ? "" : last.c_str());
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (test != nullptr) {
    std::ofstream(slot_.path + ".last") << test->test_suite_name() << "." << test->name() << "\n";
  }
  std::ofstream(slot_.path + ".case") << case_ << "\n";
}

// Ends all that runs in the slot, its X server included, and forgets it.
void XServer::EndSlot() {
  unsetenv("HUEPLATE_TEST_SESSION");  // the script that ends them is none of them
  unsetenv("HUEPLATE_TEST_CASE");
  if (!EndInWine("--slot " + slot_.session)) {
    ADD_FAILURE() << "the slot's Wine session or X server did not end: " << slot_.session;
  }
  std::remove((slot_.path + ".server").c_str());
  std::remove((slot_.path + ".case").c_str());
  std::remove((slot_.path + ".log").c_str());
  std::remove((slot_.path + ".last").c_str());
  pid_ = -1;
  setenv("HUEPLATE_TEST_SESSION", slot_.session.c_str(), 1);
}

void XServer::EndCase() {
  if (slot_.lock < 0) {
    return;
  }
  // The planted fault of tests/wine/kept_server_test.sh: the slot handed on as the case left it.
  if (std::getenv("HUEPLATE_PLANTED_UNCLEARED_SLOT") != nullptr) {
    std::remove((slot_.path + ".case").c_str());
    return;
  }
  Reap(window_manager_);
  if (display_ == nullptr) {  // the case killed the server: nothing of the slot is left to keep
    EndSlot();
    return;
  }
  if (asker_ != nullptr) {
    XCloseDisplay(asker_);
    asker_ = nullptr;
  }
  if (probe_ != 0) {
    XDestroyWindow(display_, probe_);
    probe_ = 0;
  }
  std::string trouble;
  unsetenv("HUEPLATE_TEST_CASE");  // the script that ends the case's processes is none of them
  const bool ended = EndInWine("--case " + case_);
  setenv("HUEPLATE_TEST_CASE", case_.c_str(), 1);
  if (!ended) {
    trouble = "a program the case started did not end";
  }
  ReleaseHeldInput(display_);
  XTestFakeMotionEvent(display_, -1, 512, 384, CurrentTime);  // a new server's place for it
  XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
  if (!WaitUntil([&] { return ClearedClipboard(display_); }, 10000ms)) {
    trouble.append(trouble.empty() ? "" : "; ").append("the clipboard could not be emptied");
  }
  if (!WaitUntil([&] { return ViewableWindows(display_).empty(); }, 5000ms)) {
    trouble.append(trouble.empty() ? "" : "; ")
        .append("windows stayed on the screen:\n")
        .append(ViewableWindows(display_));
  }
  if (!trouble.empty()) {
    ADD_FAILURE() << "the case could not be cleared away: " << trouble
                  << "\nits X server and Wine session are ended with it";
    EndSlot();
    return;
  }
  std::remove((slot_.path + ".case").c_str());
}

}  // namespace e2e
