// End-to-end harness: a private Xvfb for each test process, the program under test started in
// it by its command line (HUEPLATE_COMMAND), and a plain X client that looks at the screen and
// sends real input through XTest. Every wait has a deadline; nothing sleeps blindly.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Xlib stays out of this header: its macros (None, Bool, Status, ...) clash with GoogleTest.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace e2e {

using namespace std::chrono_literals;
using XDisplay = struct _XDisplay;
using XWindow = unsigned long;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
std::string ToString(const Rgb& c);
Rgb FromColorValue(unsigned value);  // 0x00BBGGRR
Rgb Inverse(const Rgb& c);

// The program under test: its command line, and whether it is the Windows build under Wine.
struct TargetProgram {
  std::string command;
  bool wine = false;
  std::string hold_clipboard;  // the Windows helper that holds the clipboard open, if any
  std::string reference;       // another build of the program, to compare pictures with
  std::string paste_box;       // the Windows text box that pastes, if any
  std::string window_manager;  // the window manager's command line, when there is one
  std::string msaa_client;     // the Windows accessibility client, if any
  std::string startup_fault;   // the Windows build that cannot start, if any
  std::string post_message;    // the Windows helper that sends the window messages, if any
  std::string wine_end;        // ends the Windows processes of this test process, if any
  std::string desktop;         // the desktop session the tests run in, if any
  // Where the X servers and Wine sessions kept for the cases of a group are, if they are kept,
  // and the Windows program that keeps a Wine session up.
  std::string wine_pool;
  std::string wine_keeper;
  bool sanitized = false;  // the program is a sanitized build (slower, checked at exit)
};
TargetProgram& Target();
// The program's command line: Target().command, else HUEPLATE_COMMAND; throws without either.
std::string ProgramCommand();
bool HasWindowManager();  // the tests run under a window manager

// From now on the programs this test process starts, and the X clients it reads the clipboard
// with, go to another X server (a Wayland desktop's Xwayland, named by `display` and
// `xauthority`), whose root lies on this test's screen at the origin: pictures and input stay
// on the test's X server, everything else is asked of that one and its window manager.
void UseClientDisplay(const std::string& display, const std::string& xauthority);

// Polls `condition` until it holds or the deadline passes. The default only bounds how long a
// test may wait for what must come: it costs nothing when the condition holds early, and a
// machine busy with the rest of the suite may take its time. A promise of the program (an
// answer within so long) passes its own deadline.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = 30000ms);

// The X server of this test process, started on first use with a free display number.
class XServer {
 public:
  static XServer& Get();
  XDisplay* display() const { return display_; }
  // Kills the X server, as a crash of it would; this test process has none afterwards.
  void Kill();
  // When the server has ended without this process ending it: how, and the last of what it
  // said; empty while it runs.
  std::string Obituary();
  static XServer* Started();  // the server, once this process has started it
  // A server started after this is this case's own, never a kept one (--hueplate-wine-pool).
  static void KeepNone();
  const std::string& name() const { return name_; }
  // Returns once the window manager, if there is one, has handled every event so far.
  void WaitForWindowManager();
  // Returns once a button press just made has gone on to where it goes.
  void WaitForPressToGoOn();
  // At the end of a case on a kept server: ends every program the case started and leaves the
  // server and its Wine session as the next case must find them (see kept_server.cpp). A case
  // that cannot be cleared away fails, and the slot is ended and made anew for the next.
  void EndCase();
  ~XServer();

 private:
  // A kept X server with its Wine session, one of a group's pool; taken by one case at a time.
  struct Slot {
    int lock = -1;        // held while this case runs; let go when the process ends
    std::string path;     // its files: path.lock, path.server, path.case, path.log
    std::string session;  // HUEPLATE_TEST_SESSION of all that runs in it
    bool fresh = false;   // started for this case
  };
  XServer();
  void TakeKeptSlot();
  void StartKeeper();
  void EndSlot();
  Slot slot_;
  std::string case_;  // this case's mark on what it starts
  void StartWindowManager();
  bool AskForFrameExtents(std::chrono::milliseconds deadline);
  pid_t pid_ = -1;
  std::string log_;  // what the server writes on its error output
  pid_t window_manager_ = -1;
  unsigned long probe_ = 0;    // the harness's own window, under a window manager
  XDisplay* asker_ = nullptr;  // asks the window manager about a window never shown, unshown_
  unsigned long unshown_ = 0;
  bool answers_frame_requests_ = false;
  std::string name_;
  XDisplay* display_ = nullptr;
};

// A screenshot of a rectangle of the screen.
class Shot {
 public:
  Shot(int x, int y, int width, int height);
  // A rectangle of a window's own picture, as it drew it (what a compositing manager takes to
  // show it), in the window's coordinates; the screen's is the root window's.
  Shot(XWindow window, int x, int y, int width, int height);
  Rgb At(int x, int y) const;  // the coordinates the shot was taken in
  // By its place in the shot: a window's pixel in two shots of it, wherever the window was.
  Rgb Inside(int x, int y) const { return At(x_ + x, y_ + y); }
  void Save(const std::string& name) const;  // as PPM into the shots folder
  bool operator==(const Shot&) const = default;
  // The same picture, wherever on the screen each was taken.
  bool SamePicture(const Shot& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
  }

 private:
  int x_, y_, width_, height_;
  std::vector<Rgb> pixels_;
};

// A helper process started by a shell command line in this test's X server, with extra
// environment ("NAME=value"; "NAME=" removes NAME), killed with its process group at the end.
class Process {
 public:
  explicit Process(const std::string& command, const std::vector<std::string>& environment = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // Asks the process to end (SIGTERM) and waits up to `grace` for it to, as a session ends at
  // logout, so that it can take what it made with it; its group is killed all the same.
  void End(std::chrono::milliseconds grace);

 private:
  pid_t pid_ = -1;
};

// The program under test, started fresh for each test and killed at the end if still running.
class App {
 public:
  App() : App(std::string()) {}
  explicit App(const std::string& command);  // another program than the one under test
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  XWindow window() const { return window_; }
  int left() const { return left_; }  // the client area on the screen
  int top() const { return top_; }

  // A pixel of the client area, read from the screen.
  Rgb Pixel(int x, int y) const;
  Shot Grab() const;

  // Real input at client coordinates.
  void MoveTo(int x, int y) const;
  void Click(int x, int y, int button = 1) const;
  void Press(int x, int y, int button = 1) const;
  void Release(int button = 1) const;
  void Focus() const;  // activates the window, as a click on its title bar does, and Ping()s
  // Returns once the program has handled every event sent to it so far.
  void Ping() const;
  void Key(const char* keysym, bool shift = false) const;
  void KeyWith(const char* modifier, const char* keysym) const;  // e.g. "Alt_L", "c"
  void Type(const std::string& text) const;                      // characters of "0-9a-zA-Z"

  // The window's size, and taking it off the screen and back as another client may; each
  // returns once the window is so and the program has been told.
  std::pair<int, int> Size() const;
  void Unmap() const;
  void Map() const;
  bool Viewable() const;
  // Iconic and off the screen: unmapped, or (by a compositing window manager, which keeps a
  // minimised window mapped) hidden.
  bool Minimised() const;
  // Returns once the window's place on the screen has stopped changing.
  void WaitForStillPicture() const;
  // Minimises and restores the window: through the window manager, or as one would.
  void Minimise() const;
  void Restore() const;

  pid_t pid() const { return pid_; }
  long ResidentKilobytes() const;  // VmRSS of the program's process

  // Sends a signal to the program's process.
  void Signal(int signal) const;

  // Asks the window to close, as a window manager's close button does.
  void Close() const;
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = 5000ms);
  bool Running();

 private:
  void Locate() const;
  std::string WhatBecameOfIt();
  void Settled(const std::function<bool()>& shown) const;

  pid_t pid_ = -1;
  XWindow window_ = 0;
  XWindow frame_ = 0;  // the child of the root that holds the window
  mutable int left_ = 0, top_ = 0;
};

// What `grab` shows once it has stayed the same for `still`.
Shot StillShot(const std::function<Shot()>& grab, std::chrono::milliseconds still);
// Returns once the screen has been painted anew twice since the call (a compositing window
// manager's frames; the X server paints at once without one): what it shows then is what the
// windows are now, and the desktop has taken on what changed before the call.
void WaitForFreshFrames();

// The viewable window with that title (WM_NAME), or 0.
XWindow FindViewableWindow(const std::string& title);
long ResidentKilobytesOf(pid_t pid);  // VmRSS of a process
// What a file under /proc holds, or as much as could be read: the process may end while it is
// read, and then the read fails (the stream library would throw rather than stop).
std::string ProcessFile(const std::string& path);

// Counts the X server's bell (the platform's alert sound), from the moment it is made.
class BellWatch {
 public:
  BellWatch();
  ~BellWatch();
  BellWatch(const BellWatch&) = delete;
  BellWatch& operator=(const BellWatch&) = delete;
  int Rings();  // how often it has rung so far

 private:
  XDisplay* display_ = nullptr;
  int event_base_ = 0;
  int rings_ = 0;
};

// Real input at screen coordinates, for windows that are not an App's.
void ScreenClick(int x, int y, int button = 1);
void ScreenMove(int x, int y);
void ScreenKey(const char* keysym, bool shift = false);
// Presses the keys in turn and lets them go in the reverse order: {"Super_L", "Shift_L", "m"}.
void ScreenChord(const std::vector<std::string>& keysyms);

// Sends a request to the window manager about a window (EWMH and ICCCM client messages).
void AskWindowManager(XWindow window, const char* message, const std::array<long, 5>& data);
long AtomNamed(const char* name);
bool HasAtom(const std::vector<long>& atoms, const char* name);
// Makes a window the active one (through the window manager when there is one) and waits
// until the keyboard focus is in it.
void ActivateWindow(XWindow window);
// Wine 10 turns down the keyboard a window manager offers while Wine holds the window
// minimised (restored, or marked iconic for a moment as GNOME 48 marks a new window), and once the
// window shows it asks for nothing; nor can the program ask: Wine sends no request for the window
// the program makes active.
bool WineRestoresWithoutTheKeyboard();
bool HasInputFocus(XWindow window);  // the focus is on the window or inside it

// Another program's window, 160 pixels square at (left, top), on the X server the program is
// on (the test's, or a Wayland desktop's Xwayland). At x 620 it stands right of the program's
// place, inside the smallest desktop's screen (GNOME's 800 x 600).
class OtherWindow {
 public:
  OtherWindow(const char* title, int left, int top);
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  // Clicks it until it has the keyboard, as a user clicks a window to work in it.
  bool TakeFocus() const;

 private:
  XWindow window_ = 0;
};

// Reads a window property as a list of 32-bit items (CARDINAL, ATOM, ...) or as text.
std::vector<long> CardinalProperty(XWindow window, const char* name);
std::string TextProperty(XWindow window, const char* name);

}  // namespace e2e
