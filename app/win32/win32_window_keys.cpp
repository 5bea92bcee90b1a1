// The window's keyboard: the keys that click or choose, the key preview, the focus and its cue.
#include <windows.h>

#include <optional>

#include "app/control_lookup.h"
#include "app/keys.h"
#include "app/win32/win32_window.h"
#include "app/win32/win32_window_control.h"

namespace tk::win32 {

namespace {

// The keys the portable rules tell apart (app/keys.h).
Key KeyOf(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_SPACE:
      return Key::Space;
    case VK_RETURN:
      return Key::Enter;
    case VK_TAB:
      return Key::Tab;
    case VK_DOWN:
    case VK_RIGHT:
      return Key::NextArrow;
    case VK_UP:
    case VK_LEFT:
      return Key::PreviousArrow;
    default:
      return Key::Other;
  }
}

}  // namespace

// The focus cue (app/focus_cue.h). The system is told each change as its own rule would make
// it (a key that moves the focus clears UISF_HIDEFOCUS, a mouse press sets it), so that the
// radio buttons follow it too.
void Win32Window::FollowFocusCues(const MSG& msg) {
  bool changed = false;
  switch (msg.message) {
    case WM_KEYDOWN:
      changed = cues_.KeyPressed(KeyOf(msg.wParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      changed = cues_.MousePressed();
      break;
    default:
      break;
  }
  if (changed) {
    ShowFocusCues(cues_.Shown());
  }
}

// A user who has asked for keyboard cues at all times keeps them.
void Win32Window::ShowFocusCues(bool shown) {
  if (shown || !KeyboardCuesAlways()) {
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(shown ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS),
                 0);
  }
  const int focused = ControlOf(GetFocus());
  if (focused >= 0 && controls_.at(static_cast<std::size_t>(focused))->surface) {
    controls_.at(static_cast<std::size_t>(focused))->surface->RedrawFocusCue();
  }
}

// The window's own pixels are its background, filled before this; on it, the focus cue of a
// focused surface whose cue is drawn round it.
void Win32Window::PaintFocusRing() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  const int focused = ControlOf(GetFocus());
  if (focused >= 0) {
    const Win32PixelPort* surface = controls_.at(static_cast<std::size_t>(focused))->surface.get();
    if (surface != nullptr && surface->CueShows()) {
      if (const std::optional<RECT> ring = surface->RingOnWindow()) {
        DrawFocusRect(dc, &*ring);
      }
    }
  }
  EndPaint(hwnd_, &ps);
}

void Win32Window::FocusFirstControl() {
  const int first = FirstFocusedControl(design_);
  if (first >= 0) {
    SetFocus(controls_.at(static_cast<std::size_t>(first))->hwnd);
  }
}

// As a dialog does: the control that had the focus when the window went inactive (or was
// minimised) gets it back when the window is active again, not the window itself.
void Win32Window::RememberFocus() {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(hwnd_, focus) != 0) {
    focused_ = focus;
  }
}

void Win32Window::RestoreFocus() {
  if (focused_ != nullptr && IsWindow(focused_) != 0 && IsChild(hwnd_, focused_) != 0) {
    SetFocus(focused_);
  } else {
    FocusFirstControl();
  }
}

int Win32Window::ControlOf(HWND hwnd) const {
  for (std::size_t id = 0; id < controls_.size(); ++id) {
    if (controls_[id]->hwnd == hwnd) {
      return static_cast<int>(id);
    }
  }
  return -1;
}

// Keys that click a control (app/keys.h): Alt with an access key (WM_SYSCHAR), Space or Enter
// on a focused surface that they click. Such a key is taken here and goes no further.
bool Win32Window::ClickByKey(const MSG& msg) {
  int control = -1;
  if (msg.message == WM_SYSCHAR && msg.wParam <= 0xFF) {
    control = ControlWithAccessKey(design_, static_cast<char>(msg.wParam));
  } else if (msg.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) >= 0 &&
             GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
    control = ControlClickedByKey(design_, ControlOf(msg.hwnd), KeyOf(msg.wParam));
  }
  if (control < 0) {
    return false;
  }
  relay_.sink->Click(control);
  return true;
}

// The arrow keys among the swatches (app/keys.h): the focus moves, and the swatch is chosen.
// Taken before the dialog keys, which would move among the window's groups instead.
bool Win32Window::ChooseByArrow(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 ||
      GetKeyState(VK_SHIFT) < 0) {
    return false;
  }
  const std::optional<Arrow> arrow = ArrowOf(KeyOf(msg.wParam));
  if (!arrow) {
    return false;
  }
  const int control = ControlReachedByArrow(design_, ControlOf(msg.hwnd), *arrow);
  if (control < 0) {
    return false;
  }
  SetFocus(controls_.at(static_cast<std::size_t>(control))->hwnd);
  relay_.sink->Click(control);
  return true;
}

// Key preview: the window sees every character typed into it before the focused control does.
// A handler that sets the code to 0 swallows the key. Returns true when swallowed.
bool Win32Window::PreviewKey(MSG& msg) {
  if (msg.message != WM_CHAR || msg.wParam > 0xFF ||
      (msg.hwnd != hwnd_ && IsChild(hwnd_, msg.hwnd) == 0)) {
    return false;
  }
  auto code = static_cast<std::int16_t>(msg.wParam);
  relay_.sink->KeyPress(code);
  msg.wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(code));
  return code == 0;
}

}  // namespace tk::win32
