// The window's focus: its cue, the ring drawn round a focused swatch, and which control has
// the focus when the window is active again.
#include <windows.h>

#include <optional>

#include "toolkit/control_lookup.h"
#include "toolkit/focus_cue.h"
#include "toolkit/win32/win32_input.h"
#include "toolkit/win32/win32_window.h"
#include "toolkit/win32/win32_window_control.h"

namespace tk::win32 {

// The focus cue (toolkit/focus_cue.h). The system is told each change as its own rule would make
// it (a key that moves the focus clears UISF_HIDEFOCUS, a mouse press sets it), so that the
// radio buttons follow it too.
void Win32Window::FollowFocusCues(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
      KeyPressed(KeyOf(msg.wParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      MousePressed();
      break;
    default:
      break;
  }
}

// A user who has asked for keyboard cues at all times keeps them.
void Win32Window::ShowFocusCue() {
  const bool shown = Cues().Shown();
  if (shown || !KeyboardCuesAlways()) {
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(shown ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS),
                 0);
  }
  const int focused = FocusedControl();
  if (focused >= 0 && controls_.at(static_cast<std::size_t>(focused))->surface) {
    controls_.at(static_cast<std::size_t>(focused))->surface->ShowFocusRing();
  }
}

// The window's own pixels are its background, filled before this; on it, the focus cue of a
// focused surface whose cue is drawn round it.
void Win32Window::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  const int focused = FocusedControl();
  if (focused >= 0) {
    const Win32SurfaceControl* surface =
        controls_.at(static_cast<std::size_t>(focused))->surface.get();
    if (surface != nullptr && surface->CueShows()) {
      if (const std::optional<RECT> ring = surface->RingOnWindow()) {
        DrawFocusRect(dc, &*ring);
      }
    }
  }
  EndPaint(hwnd_, &ps);
}

void Win32Window::SetFocus(int control, FocusReason /*reason*/) {
  ::SetFocus(controls_.at(static_cast<std::size_t>(control))->hwnd);
}

void Win32Window::FocusFirstControl() {
  const int first = FirstFocusedControl(Design());
  if (first >= 0) {
    SetFocus(first, FocusReason::Start);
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
    ::SetFocus(focused_);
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

}  // namespace tk::win32
