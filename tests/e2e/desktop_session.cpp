#include "tests/e2e/desktop_session.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

bool Exists(const std::string& path) {
  struct stat info = {};
  return stat(path.c_str(), &info) == 0;
}

// Each session's shell, and what it needs beside it.
bool Installed(const DesktopKind& kind) {
  const std::string shell = kind.Gnome()     ? "gnome-shell"
                            : kind.Weston()  ? "weston"
                            : kind.Wayland() ? "kwin_wayland"
                                             : "kwin_x11";
  return Shell("command -v " + shell + " >/dev/null && command -v gdbus >/dev/null").has_value();
}

std::string LogTail(const std::string& dir) {
  return Shell("tail -c 3000 '" + dir + "/log' 2>/dev/null").value_or("");
}

// Evaluates the script expression `what` in KWin for the window titled Hueplate (`w`) and
// returns what it came to as text, through a KWin script whose print goes to KWin's log.
// KWin 6 lists the windows as windowList, KWin 5 as clientList.
std::string AskKWin(const std::string& dir, const std::string& what) {
  static int asked = 0;
  const std::string mark = "hueplate-asked-" + std::to_string(++asked);
  const std::string script = dir + "/" + mark + ".js";
  std::ofstream(script) << "const windows = workspace.windowList ? workspace.windowList()\n"
                           "                                     : workspace.clientList();\n"
                           "for (const w of windows) {\n"
                           "  if (w.caption === 'Hueplate') print('"
                        << mark << " ' + (" << what << "));\n}\n";
  const std::string call = "DBUS_SESSION_BUS_ADDRESS='unix:path=" + dir +
                           "/session-bus' gdbus call --session --dest org.kde.KWin "
                           "--object-path /Scripting --method org.kde.kwin.Scripting.";
  if (!Shell(call + "loadScript '" + script + "' " + mark + " >/dev/null && " + call +
             "start >/dev/null")) {
    throw std::runtime_error("KWin did not take the script " + script);
  }
  std::optional<std::string> line;
  if (!WaitUntil([&] {
        return !(line = Shell("grep -m1 '" + mark + " ' '" + dir + "/log'")).value_or("").empty();
      })) {
    throw std::runtime_error("KWin's script " + script + " said nothing");
  }
  return line->substr(line->find(mark) + mark.size() + 1);
}

// Adds "WxH" to a list of sizes, after a space unless the list is empty. Appended piece by
// piece: GCC 12 at -O3 warns of an overlapping copy in " " + a temporary string.
void AppendSize(std::string& sizes, const std::string& width, const std::string& height) {
  if (!sizes.empty()) {
    sizes += ' ';
  }
  sizes.append(width).append(1, 'x').append(height);
}

// The icon KWin shows for the window, as its name in the icon theme and the sizes it has there
// ("hueplate 16x16 32x32 ..."); empty when KWin found none.
std::string KWinIcon(const std::string& dir) {
  // KWin gives the icon as Qt's debug text: QIcon("name",availableSizes[...]=(QSize(16, 16), ...
  const std::string said = AskKWin(dir, "w.icon");
  std::smatch match;
  std::string icon;
  if (std::regex_search(said, match, std::regex("QIcon\\(\"([^\"]+)\""))) {
    icon = match[1].str();
    const std::regex size("QSize\\(([0-9]+), ([0-9]+)\\)");
    for (auto at = std::sregex_iterator(said.begin(), said.end(), size);
         at != std::sregex_iterator(); ++at) {
      AppendSize(icon, (*at)[1].str(), (*at)[2].str());
    }
  }
  return icon;
}

// Whether the Wine server of this test's Windows session runs: a process named wineserver (or
// wineserver64), carrying the session's mark as everything the test starts does.
bool WineServerRuns() {
  const char* session = std::getenv("HUEPLATE_TEST_SESSION");
  const std::string mark =
      std::string(1, '\0') + "HUEPLATE_TEST_SESSION=" + (session != nullptr ? session : "0") + '\0';
  for (const auto& process : std::filesystem::directory_iterator("/proc")) {
    if (ProcessFile(process.path() / "comm").starts_with("wineserver") &&
        ('\0' + ProcessFile(process.path() / "environ")).find(mark) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Whether the desktop names `window` as the active window on its root.
bool NamedActive(XWindow window) {
  const std::vector<long> active =
      CardinalProperty(DefaultRootWindow(internal::C()), "_NET_ACTIVE_WINDOW");
  return !active.empty() && static_cast<XWindow>(active[0]) == window;
}

// An X window: the program's, on the desktop's X server or through its Xwayland.
class XShown final : public Shown {
 public:
  // own_picture: the steps see the window's own picture, not the screen's.
  explicit XShown(bool own_picture) : own_picture_(own_picture) {
    const ::testing::AssertionResult first = ShowsFirstPicture(app_);
    if (!first) {
      throw std::runtime_error(first.message());
    }
    // GNOME 48 marks a new X window iconic for a moment before it maps it (traced in its Wayland
    // session; its X11 session fails the same way), and Wine 10 minimises its window then and
    // turns down the keyboard offered as it shows (WineRestoresWithoutTheKeyboard): the window
    // comes up without the keyboard, and a person clicks it. Here the desktop is asked once
    // more, once Wine has shown the window (it has answered a ping).
    if (Target().wine && WineRestoresWithoutTheKeyboard() && DesktopSession::Get().kind().Gnome()) {
      app_.Ping();
      ActivateWindow(app_.window());
    }
    // The desktop may still be taking the window on (activating it), and KWin drops a click
    // that comes meanwhile, on any window: a person's first click comes after the window shows
    // as active, and once the desktop has done with what came before. GNOME 48 on X11 may give the
    // window the keyboard before it names it the active window (_NET_ACTIVE_WINDOW, as its panel
    // shows it). (A click too soon after the first picture GNOME keeps itself: ShowsFirstPicture
    // waits for that.)
    if (!WaitUntil([&] { return HasInputFocus(app_.window()); })) {
      throw std::runtime_error("the desktop never gave the new window the keyboard");
    }
    if (!WaitUntil([&] { return NamedActive(app_.window()); })) {
      throw std::runtime_error("the desktop never named the new window the active one");
    }
    XServer::Get().WaitForWindowManager();
  }
  Rgb Pixel(int x, int y) const override {
    return own_picture_ ? OwnPixel(x, y).value_or(Rgb{-1, -1, -1}) : app_.Pixel(x, y);
  }
  void Click(int x, int y, int button) const override { app_.Click(x, y, button); }
  Shot Grab() const override {
    if (!own_picture_) {
      return app_.Grab();
    }
    const auto [width, height] = app_.Size();
    return {app_.window(), 0, 0, width, height};
  }
  void Settle() const override { app_.Ping(); }
  void WaitForKeyboard() const override {
    if (!WaitUntil([&] { return HasInputFocus(app_.window()) && NamedActive(app_.window()); })) {
      throw std::runtime_error("the window never got the keyboard after a click on it");
    }
  }
  std::optional<Rgb> OwnPixel(int x, int y) const override {
    try {
      return Shot(app_.window(), x, y, 1, 1).At(x, y);
    } catch (const std::runtime_error&) {  // no picture of its own to read
      return std::nullopt;
    }
  }
  std::pair<int, int> Size() const override { return app_.Size(); }
  std::optional<std::pair<int, int>> Place() const override {
    return std::pair{app_.left(), app_.top()};
  }
  std::string Title() const override {
    const std::string net = TextProperty(app_.window(), "_NET_WM_NAME");
    return net.empty() ? TextProperty(app_.window(), "WM_NAME") : net;
  }
  std::optional<std::string> Icon() const override {
    const std::vector<long> icon = CardinalProperty(app_.window(), "_NET_WM_ICON");
    std::string sizes;
    for (std::size_t at = 0; at + 1 < icon.size();
         at += 2 + static_cast<std::size_t>(icon[at] * icon[at + 1])) {
      AppendSize(sizes, std::to_string(icon[at]), std::to_string(icon[at + 1]));
    }
    return sizes;
  }
  bool OffersMaximise() const override {
    std::vector<long> actions;
    if (!WaitUntil([&] {
          actions = CardinalProperty(app_.window(), "_NET_WM_ALLOWED_ACTIONS");
          return HasAtom(actions, "_NET_WM_ACTION_CLOSE");
        })) {
      throw std::runtime_error("the desktop gave the window no allowed actions");
    }
    return HasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ") ||
           HasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_VERT") ||
           HasAtom(actions, "_NET_WM_ACTION_RESIZE");
  }
  std::optional<std::string> AskMaximise() const override {
    AskWindowManager(app_.window(), "_NET_WM_STATE",
                     {1, AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT"),
                      AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
    app_.Ping();
    app_.WaitForStillPicture();
    return std::nullopt;
  }
  std::optional<std::string> Minimise() const override {
    app_.Minimise();
    return std::nullopt;
  }
  std::optional<std::string> Restore() const override {
    app_.Restore();
    return std::nullopt;
  }
  // GNOME Shell draws the pointer into the output it shows nested, where the screen shows it
  // over the window: it goes to the output's far corner, clear of any window of the steps, in from
  // outside as a pointer comes in.
  void MovePointerAway() const override {
    if (DesktopSession::Get().kind().Wayland()) {
      ScreenMove(1023, 767);
      ScreenMove(790, 590);  // inside the smallest output, GNOME's 800 x 600
    }
  }
  // The desktop's frame offers no maximise (NoMaximise), and no key gives one.
  std::optional<std::string> Toggle(Change /*change*/) override {
    return "the desktop draws the frame and refuses maximise (NoMaximise); full screen is "
           "asked of Weston's session only";
  }
  bool CloseEnds() override {
    app_.Close();
    const std::optional<int> status = app_.WaitForExit(10000ms);
    if (Target().wine && !WaitUntil([] { return !WineServerRuns(); })) {
      throw std::runtime_error("the Windows session went on after its last program ended");
    }
    return status.has_value() && *status == 0;
  }

 private:
  bool own_picture_;
  App app_;
};

// The output of a compositor nested in the test's X server: its window at the screen's origin.
constexpr int kOutputWidth = 1000;
constexpr int kOutputHeight = 740;

// A Wayland window, found on the screen by its swatches; what it tells the compositor is read
// from the program's own protocol log. Under KWin, which draws its frame, or under Weston with
// no X server, where the program draws its own (Qt's).
class WaylandShown final : public Shown {
 public:
  WaylandShown(const std::string& dir, bool weston)
      : dir_(dir), log_(dir + "/protocol.log"), weston_(weston) {
    std::remove(log_.c_str());
    std::vector<std::string> environment{"WAYLAND_DEBUG=client"};
    if (weston_) {
      environment.emplace_back("DISPLAY=");  // as on a desktop with no X server
    }
    program_.emplace(ProgramCommand() + " 2>'" + log_ + "'", environment);
    std::optional<std::pair<int, int>> found;
    if (!WaitUntil([&] { return (found = FindChartOnScreen()).has_value(); })) {
      Shot(0, 0, 1024, 768).Save("desktop-no-window");
      throw std::runtime_error("the window did not show (screen: desktop-no-window)");
    }
    place_ = *found;
  }
  // The next step's window is found by its picture: this one goes first.
  ~WaylandShown() override {
    program_.reset();
    if (!WaitUntil([] { return !FindChartOnScreen().has_value(); })) {
      ADD_FAILURE() << "the window stayed on the screen after the program ended";
    }
  }
  WaylandShown(const WaylandShown&) = delete;
  WaylandShown& operator=(const WaylandShown&) = delete;

  Rgb Pixel(int x, int y) const override {
    return Shot(place_.first + x, place_.second + y, 1, 1).At(place_.first + x, place_.second + y);
  }
  // The pointer comes in from outside the compositor's window: it follows the pointer only once
  // it has seen it enter.
  void Click(int x, int y, int button) const override {
    ScreenMove(1023, 767);
    ScreenClick(place_.first + x, place_.second + y, button);
  }
  Shot Grab() const override { return {place_.first, place_.second, kWindowWidth, kWindowHeight}; }
  // Wayland has no ping from another client; the first reader (wl-paste, which reads without
  // taking the keyboard under KWin) waits for the copy instead.
  void Settle() const override {}
  // The compositor gives a Wayland window the keyboard with the click, before any later key.
  void WaitForKeyboard() const override {}
  std::optional<Rgb> OwnPixel(int /*x*/, int /*y*/) const override { return std::nullopt; }
  std::pair<int, int> Size() const override {
    if (weston_) {
      return SizeOnScreen();
    }
    const std::vector<std::string> geometry = Request("xdg_surface", "set_window_geometry");
    if (geometry.size() != 4) {
      return {0, 0};
    }
    return {std::stoi(geometry[2]), std::stoi(geometry[3])};
  }
  std::optional<std::pair<int, int>> Place() const override { return std::nullopt; }
  std::string Title() const override { return Text(Request("xdg_toplevel", "set_title")); }
  // KWin finds the icon through the desktop entry the app id names; Weston shows none.
  std::optional<std::string> Icon() const override {
    return weston_ ? std::nullopt : std::optional(KWinIcon(dir_));
  }
  // A window whose least and greatest sizes are one gets no maximise from the compositor.
  bool OffersMaximise() const override {
    return Request("xdg_toplevel", "set_min_size") != Request("xdg_toplevel", "set_max_size");
  }
  // KWin is asked as its title bar and task manager ask it, through its scripting.
  std::optional<std::string> AskMaximise() const override {
    if (weston_) {
      return "Weston maximises a window of fixed size all the same: the MaximiseBy steps "
             "follow it there";
    }
    AskKWin(dir_, "w.setMaximize(true, true)");
    StillShot([&] { return Grab(); }, 300ms);
    return std::nullopt;
  }
  std::optional<std::string> Minimise() const override {
    if (weston_) {
      return "Weston's shell has nothing that brings a minimised window back";
    }
    AskKWin(dir_, "w.minimized = true");
    if (!WaitUntil([] { return !FindChartOnScreen().has_value(); })) {
      throw std::runtime_error("the window stayed on the screen when minimised");
    }
    return std::nullopt;
  }
  std::optional<std::string> Restore() const override {
    AskKWin(dir_, "w.minimized = false");
    if (!WaitUntil([&] { return FindChartOnScreen() == place_; })) {
      throw std::runtime_error("the window did not come back to its place when restored");
    }
    return std::nullopt;
  }
  // Under Weston, as its user does: the maximise button of the frame Qt draws (37 pixels left
  // of the client area's right edge, in the middle of its 30-pixel title bar), or the shell's
  // keys (Super+Shift+M, Super+Shift+F). KWin refuses maximise (NoMaximise).
  std::optional<std::string> Toggle(Change change) override {
    if (!weston_) {
      return "KWin draws the frame and refuses maximise (NoMaximise); full screen is asked of "
             "Weston's session only";
    }
    const std::pair<int, int> before = Size();
    switch (change) {
      case Change::MaximiseByFrame:
        Click(before.first - 37, -15, 1);
        break;
      case Change::MaximiseByKey:
      case Change::FullScreenByKey:
        MovePointerAway();  // the keys go where the pointer is
        ScreenChord({"Super_L", "Shift_L", change == Change::MaximiseByKey ? "m" : "f"});
        break;
    }
    MovePointerAway();
    // The chart found again where the window now shows it, in another size, once the screen
    // has stopped changing (the compositor may show the window moved before it is resized).
    bool shown = false;
    if (!WaitUntil([&] {
          StillShot([&] { return Shot(0, 0, kOutputWidth, kOutputHeight); }, 300ms);
          const std::optional<std::pair<int, int>> found =
              FindChartOnScreen(kOutputWidth, kOutputHeight);
          if (found) {
            place_ = *found;
          }
          shown = found.has_value();
          return shown && Size() != before;
        })) {
      Shot(0, 0, 1024, 768).Save("desktop-no-change");
      throw std::runtime_error(
          std::string(shown ? "the window kept its size" : "the window showed no swatches") +
          " (screen: desktop-no-change); the program said:\n" +
          Shell("grep -v '^\\[' '" + log_ + "' | tail -c 1500").value_or(""));
    }
    return std::nullopt;
  }
  // Weston keeps showing the pointer where it last saw it, also when it has left Weston's
  // window: it goes to the output's last pixel, beyond any window's client area (Weston keeps a
  // window and its frame on the output) and the design's place in a maximised or full-screen
  // one; in from outside, as Weston follows it only once it has seen it enter.
  void MovePointerAway() const override {
    if (weston_) {
      ScreenMove(1023, 767);
      ScreenMove(kOutputWidth - 1, kOutputHeight - 1);
    }
  }
  // Wayland has no close request from another client; SIGTERM closes the window as its close
  // button does, and the window goes from the screen.
  bool CloseEnds() override {
    program_.reset();
    return WaitUntil([&] { return !FindChartOnScreen().has_value(); });
  }

 private:
  // The arguments of the last request `name` on an object of `interface`, as the log has them
  // ("xdg_toplevel@12.set_title(...)", since libwayland 1.23 "xdg_toplevel#12.set_title(...)").
  std::vector<std::string> Request(const std::string& interface, const std::string& name) const {
    std::ifstream in(log_);
    const std::regex call(" -> " + interface + "[@#][0-9]+\\." + name + "\\((.*)\\)");
    std::vector<std::string> last;
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
      if (std::regex_search(line, match, call)) {
        last.clear();
        std::istringstream args(match[1].str());
        for (std::string arg; std::getline(args, arg, ',');) {
          last.push_back(arg.substr(arg.find_first_not_of(' ')));
        }
      }
    }
    return last;
  }
  // The client area as it shows: its background reaches from its corner along its top row and
  // down its left column, the design's controls standing apart from both, to the frame or the
  // output's edge.
  std::pair<int, int> SizeOnScreen() const {
    const Shot shot(0, 0, kOutputWidth, kOutputHeight);
    const auto background = [&](int x, int y) {
      return x < kOutputWidth && y < kOutputHeight && shot.At(x, y) == Rgb{0, 0, 0};
    };
    int width = 1;
    while (background(place_.first + width, place_.second + 1)) {
      ++width;
    }
    int height = 1;
    while (background(place_.first + 1, place_.second + height)) {
      ++height;
    }
    return {width, height};
  }
  static std::string Text(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].size() < 2) {
      return {};
    }
    return args[0].substr(1, args[0].size() - 2);
  }

  std::string dir_;
  std::string log_;
  bool weston_;
  std::optional<Process> program_;
  std::pair<int, int> place_;
};

bool XClipboardOwned() {
  Display* display = internal::C();
  return XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)) != 0;
}

// What the clipboard offers an X client of the session, read by xclip. On Wayland, KWin offers
// the clipboard to X clients only while one of their windows is active, as when a user pastes
// into an X program: the reader has one in front. GNOME offers it to them whatever is active
// (there the program is itself an X client of its Xwayland), and its Xwayland now and then leaves
// such a window unmapped for good.
std::vector<std::pair<std::string, std::optional<std::string>>> ReadX() {
  std::vector<std::pair<std::string, std::optional<std::string>>> read;
  std::optional<OtherWindow> in_front;
  const DesktopKind& kind = DesktopSession::Get().kind();
  if (kind.Wayland() && !kind.Gnome()) {
    in_front.emplace("a paste target", 620, 60);  // apart from any other window of the steps
    // KWin hands the clipboard over a moment after the window becomes active.
    if (!in_front->TakeFocus() || !WaitUntil(XClipboardOwned, 3000ms)) {
      return read;
    }
  }
  std::istringstream targets(ReadSelection("TARGETS").value_or(""));
  for (std::string target; std::getline(targets, target);) {
    // Wine's X11 clipboard leaves COMPOUND_TEXT empty for control characters.
    if (!IsProtocolTarget(target) && !(Target().wine && target == "COMPOUND_TEXT")) {
      read.emplace_back(target, ReadSelection(target));
    }
  }
  return read;
}

// wl-paste reading one type, started at once: what it read once it has ended, nullopt if it
// failed.
class Paste {
 public:
  explicit Paste(const std::string& type)
      : pipe_(popen(("timeout 5 wl-paste --no-newline --type '" + type + "'").c_str(), "r")) {}
  ~Paste() { Finish(); }
  Paste(const Paste&) = delete;
  Paste& operator=(const Paste&) = delete;
  void Finish() {
    if (pipe_ == nullptr) {
      return;
    }
    std::string output;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe_)) > 0) {
      output.append(buffer.data(), got);
    }
    const int status = pclose(std::exchange(pipe_, nullptr));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      result_ = output;
    }
    timed_out_ = WIFEXITED(status) && WEXITSTATUS(status) == 124;  // timeout's own status
  }
  const std::optional<std::string>& Result() {
    Finish();
    return result_;
  }
  bool TimedOut() {
    Finish();
    return timed_out_;
  }

 private:
  FILE* pipe_;
  std::optional<std::string> result_;
  bool timed_out_ = false;
};

// What it offers a Wayland client, read by wl-paste. GNOME's bridge from X passes the X
// selection protocol's own targets on as types too; no paste asks for them.
// The types are read one after another, as pastes come: KWin 6's bridge from X, asked for
// several at once, now and then passes nothing on. Once a read has waited out its timeout the
// bridge passes nothing on anyway (KWin 5 still offers the types of an X owner that has gone),
// and under KWin, where wl-paste reads without taking the keyboard, the rest are read all at
// once rather than each waiting its timeout out in turn.
std::vector<std::pair<std::string, std::optional<std::string>>> ReadWayland() {
  std::vector<std::string> offered;
  std::istringstream types(Shell("timeout 5 wl-paste --list-types 2>/dev/null").value_or(""));
  for (std::string type; std::getline(types, type);) {
    // Wine's X11 clipboard leaves COMPOUND_TEXT empty for control characters, and the bridge
    // passes it on.
    if (!IsProtocolTarget(type) && !(Target().wine && type == "COMPOUND_TEXT")) {
      offered.push_back(type);
    }
  }
  const DesktopKind& kind = DesktopSession::Get().kind();
  bool at_once = false;
  std::vector<std::unique_ptr<Paste>> pastes;
  for (const std::string& type : offered) {
    pastes.push_back(std::make_unique<Paste>(type));
    if (!at_once) {
      at_once = pastes.back()->TimedOut() && !kind.Gnome() && !kind.Weston();
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> read;
  for (std::size_t at = 0; at < offered.size(); ++at) {
    read.emplace_back(offered[at], pastes[at]->Result());
  }
  return read;
}

}  // namespace

DesktopSession& DesktopSession::Get() {
  static DesktopSession session;
  return session;
}

DesktopSession::DesktopSession() : kind_{Target().desktop} {
  XServer::Get();
  if (!Installed(kind_)) {
    unavailable_ = kind_.name + " is not installed here";
    return;
  }
  const char* session = std::getenv("HUEPLATE_TEST_SESSION");  // set by the X server's start
  dir_ = "/tmp/hueplate-desktop-" + std::string(session != nullptr ? session : "0");
  // An X11 desktop's shell is the test's window manager, started with its X server; a Wayland
  // desktop is a client of that server.
  if (kind_.Wayland()) {
    compositor_.emplace(std::string(HUEPLATE_DESKTOP_SESSION) + " " + kind_.name + " " + dir_);
  }
  // A session that could not start says so at once (DIR/failed); its steps then fail at once
  // with what it said, rather than each waiting to start it again.
  if (!WaitUntil([&] { return Exists(dir_ + "/ready") || Exists(dir_ + "/failed"); }, 90000ms) ||
      !Exists(dir_ + "/ready")) {
    failure_ = kind_.name + " did not start; it said:\n" + LogTail(dir_);
    if (compositor_) {
      compositor_->End(15000ms);
    }
    compositor_.reset();
    return;
  }
  if (kind_.Wayland()) {
    std::map<std::string, std::string> env;
    std::ifstream in(dir_ + "/session");
    for (std::string line; std::getline(in, line);) {
      env[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    }
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    setenv("WAYLAND_DISPLAY", env["WAYLAND_DISPLAY"].c_str(), 1);
    if (!kind_.Weston()) {  // Weston's session has no X server
      UseClientDisplay(env["DISPLAY"], env["XAUTHORITY"]);
    }
  }
}

// The session ends as at logout: its shell first, then the rest (desktop_session.sh).
DesktopSession::~DesktopSession() {
  if (compositor_) {
    compositor_->End(15000ms);
  }
  compositor_.reset();
  if (!dir_.empty()) {
    Shell("rm -rf '" + dir_ + "'");
  }
}

std::unique_ptr<Shown> DesktopSession::Start() const {
  if (!failure_.empty()) {
    throw std::runtime_error(failure_);
  }
  // KWin draws the frames of Wayland windows, so the Linux build stays on Wayland there; GNOME
  // draws none, and the program goes to its Xwayland. Weston's session has Wayland only.
  if ((kind_.name == "kde-wayland" || kind_.Weston()) && !Target().wine) {
    return std::make_unique<WaylandShown>(dir_, kind_.Weston());
  }
  // GNOME Shell on X11 (mutter) here now and then goes on showing an old picture of a window
  // that has drawn a new one after a click, until it draws again: a bare Qt window that draws
  // on the button's release shows it too. The steps there read what the window drew.
  return std::make_unique<XShown>(kind_.name == "gnome-x11");
}

std::vector<Reader> DesktopSession::Readers() const {
  if (kind_.Weston()) {
    return {{"a Wayland client", ReadWayland}};
  }
  if (kind_.Wayland()) {
    return {{"a Wayland client", ReadWayland}, {"an X client", ReadX}};
  }
  return {{"an X client", ReadX}};
}

}  // namespace e2e
