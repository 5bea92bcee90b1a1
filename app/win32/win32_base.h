// The classic Win32 window pattern: one static window procedure per class, forwarding each
// message to the C++ object that owns the window, and the mouse state as the toolkit's masks.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/toolkit.h"

namespace tk::win32 {

class BaseWindow {
 public:
  BaseWindow() = default;
  virtual ~BaseWindow() {
    if (hwnd_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);  // no message reaches a destroyed object
    }
  }
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;

 protected:
  // The lpParam of CreateWindowExW must be the object, as a BaseWindow*: with more than one
  // base class, the other bases sit at other addresses.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* self =
          static_cast<BaseWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<BaseWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
      return self->HandleMessage(message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;

  HWND hwnd_ = nullptr;
};

// The shift mask of the mouse events: 1 Shift, 2 Ctrl, 4 Alt.
inline std::int16_t ShiftMask() {
  std::int16_t shift = 0;
  shift |= GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  shift |= GetKeyState(VK_CONTROL) < 0 ? 2 : 0;
  shift |= GetKeyState(VK_MENU) < 0 ? 4 : 0;
  return shift;
}

// The buttons held, from a mouse message's wParam.
inline std::int16_t ButtonsHeld(WPARAM wparam) {
  std::int16_t buttons = 0;
  buttons |= (wparam & MK_LBUTTON) != 0 ? kLeftButton : 0;
  buttons |= (wparam & MK_RBUTTON) != 0 ? kRightButton : 0;
  buttons |= (wparam & MK_MBUTTON) != 0 ? kMiddleButton : 0;
  return buttons;
}

}  // namespace tk::win32
