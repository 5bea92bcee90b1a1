// The window's keyboard: the keys that click or choose, and the key preview.
#include <windows.h>

#include <cstdint>

#include "toolkit/keys.h"
#include "toolkit/win32/win32_input.h"
#include "toolkit/win32/win32_window.h"
#include "toolkit/win32/win32_window_control.h"

namespace tk::win32 {

// Keys that click a control (toolkit/keys.h): Alt with an access key (WM_SYSCHAR), or a key on
// the control it was sent to. Such a key is taken here and goes no further; the arrows before
// the dialog keys, which would move among the window's groups instead.
bool Win32Window::ClickByKey(const MSG& msg) {
  if (msg.message == WM_SYSCHAR && msg.wParam <= 0xFF) {
    return ClickByAccessKey(static_cast<char>(msg.wParam));
  }
  if (msg.message == WM_KEYDOWN) {
    return ClickByKey(ControlOf(msg.hwnd), KeyOf(msg.wParam), ShiftMask());
  }
  return false;
}

// Key preview, for every character typed into the window. Returns true when swallowed.
bool Win32Window::PreviewKey(MSG& msg) {
  if (msg.message != WM_CHAR || msg.wParam > 0xFF ||
      (msg.hwnd != hwnd_ && IsChild(hwnd_, msg.hwnd) == 0)) {
    return false;
  }
  auto code = static_cast<std::int16_t>(msg.wParam);
  const bool swallowed = PreviewKey(code);
  msg.wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(code));
  return swallowed;
}

}  // namespace tk::win32
