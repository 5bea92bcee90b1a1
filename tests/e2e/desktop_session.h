// One desktop's session for the whole test process (--hueplate-desktop=NAME): GNOME Shell or
// KDE's KWin, on X11 (the shell manages this test's X server) or on Wayland (the compositor runs
// nested in a window of this test's X server, so that real input to the X server reaches it, and
// its Xwayland takes the programs' X windows); or Weston, a Wayland compositor with no X server
// beside it, which leaves the windows' frames to the programs. Started by desktop_session.sh.
//
// The steps meet the program through `Shown`, whichever way the session shows it: an X window
// (on X11, or through Xwayland) or a Wayland window.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

struct DesktopKind {
  std::string name;  // gnome-x11, kde-x11, gnome-wayland, kde-wayland or weston-wayland
  bool Wayland() const { return name.ends_with("-wayland"); }
  bool Gnome() const { return name.starts_with("gnome-"); }
  bool Weston() const { return name.starts_with("weston-"); }  // Wayland with no X server
};

// The program's window as the session shows it, in client-area pixels on the screen.
class Shown {
 public:
  virtual ~Shown() = default;
  virtual Rgb Pixel(int x, int y) const = 0;
  virtual void Click(int x, int y, int button) const = 0;
  virtual Shot Grab() const = 0;
  // A pixel of the window's own picture, as it drew it, where the session keeps one apart from
  // the screen (an X window under a compositing manager): tells a picture never drawn from one
  // drawn but not shown.
  virtual std::optional<Rgb> OwnPixel(int x, int y) const = 0;
  // Returns once the program has handled the input sent to it so far, where the session can
  // tell; a reader that takes the keyboard to read must not take it from a copy under way.
  virtual void Settle() const = 0;
  // Returns once the window has the keyboard, where the session can tell: a person types once
  // the window they clicked shows as active. Under Wine a key that comes before then reaches no
  // window: the desktop offers the window the keyboard with the click, and Wine takes it a moment
  // later.
  virtual void WaitForKeyboard() const = 0;
  virtual std::pair<int, int> Size() const = 0;
  // Where the client area is, as the window asked; nothing for a Wayland window, which the
  // compositor places.
  virtual std::optional<std::pair<int, int>> Place() const = 0;
  virtual std::string Title() const = 0;
  // The sizes of the icon the desktop shows for the window ("16x16 32x32"): those an X window
  // carries; for a Wayland window, those of the icon the compositor found through the desktop
  // entry its app id names, after the icon's name. Nothing where the desktop shows no icon.
  virtual std::optional<std::string> Icon() const = 0;
  // Whether the desktop offers maximise (or a resize) for the window.
  virtual bool OffersMaximise() const = 0;
  // Each of these asks the desktop as its panel or title bar would, and returns once it has
  // answered; or returns why it cannot be asked from outside in this session.
  virtual std::optional<std::string> AskMaximise() const = 0;
  virtual std::optional<std::string> Minimise() const = 0;
  virtual std::optional<std::string> Restore() const = 0;
  // A state the compositor gives the window when the user asks, and takes back when asked
  // again: maximised by the maximise button of the frame the program draws, maximised by the
  // compositor's key, full screen by its key.
  enum class Change { MaximiseByFrame, MaximiseByKey, FullScreenByKey };
  // Asks for the change (or for its end) as the user does, and returns once the window shows
  // in its new size; or returns why this session does not take it.
  virtual std::optional<std::string> Toggle(Change change) = 0;
  // Puts the pointer where the pictures of the window never show it, where the session may
  // show it over the window; it hovers over no control then.
  virtual void MovePointerAway() const {}
  // Closes the window as its close button does; whether the program then ended with status 0.
  // Under Wine it returns once the Windows session has ended too, a moment after its last
  // program: the Windows clipboard, and Wine's bridge to the X one, stay with it till then.
  virtual bool CloseEnds() = 0;
};

// Somewhere a user pastes: a client of the session that reads the clipboard.
struct Reader {
  std::string name;
  // The text in every format the clipboard offers this client, each read once; nullopt for a
  // format that would not be read. (Under Wine a read may be refused for a moment after a copy,
  // while Wine's bridge takes the X selection anew: the caller tries again.)
  std::function<std::vector<std::pair<std::string, std::optional<std::string>>>()> read;
};

class DesktopSession {
 public:
  static DesktopSession& Get();  // started on first use
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
  const DesktopKind& kind() const { return kind_; }
  // Starts the program under test in the session and waits for its first picture.
  std::unique_ptr<Shown> Start() const;
  // The session's clients that read the clipboard.
  std::vector<Reader> Readers() const;
  // Why the desktop cannot start here, if it cannot.
  const std::string& Unavailable() const { return unavailable_; }

 private:
  DesktopSession();
  DesktopKind kind_;
  std::string dir_;  // the session's buses and settings
  std::string unavailable_;
  std::string failure_;                // why the session did not start, if it did not
  std::optional<Process> compositor_;  // a Wayland desktop's
};

}  // namespace e2e
