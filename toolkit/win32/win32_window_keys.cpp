// The window's keyboard: the keys that click or choose, and the key preview.
#include <windows.h>

#include <optional>

#include "toolkit/control_lookup.h"
#include "toolkit/keys.h"
#include "toolkit/win32/win32_input.h"
#include "toolkit/win32/win32_window.h"
#include "toolkit/win32/win32_window_control.h"

namespace tk::win32 {

// Keys that click a control (toolkit/keys.h): Alt with an access key (WM_SYSCHAR), Space or
// Enter on a focused surface that they click, an arrow among the swatches (the focus moves, and
// the swatch is chosen). Such a key is taken here and goes no further; the arrows before the
// dialog keys, which would move among the window's groups instead.
bool Win32Window::ClickByKey(const MSG& msg) {
  KeyClick click;
  if (msg.message == WM_SYSCHAR && msg.wParam <= 0xFF) {
    click.control = ControlWithAccessKey(design_, static_cast<char>(msg.wParam));
  } else if (msg.message == WM_KEYDOWN) {
    click = ClickOfKey(design_, ControlOf(msg.hwnd), KeyOf(msg.wParam), ShiftMask());
  }
  if (click.control < 0) {
    return false;
  }
  if (click.moves_focus) {
    SetFocus(controls_.at(static_cast<std::size_t>(click.control))->hwnd);
  }
  relay_.sink->Click(click.control);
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
