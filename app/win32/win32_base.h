// The classic Win32 window pattern: one static window procedure per class, forwarding each
// message to the C++ object that owns the window, and the mouse state as the toolkit's masks.
#pragma once

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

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

// The program's own messages to a drawing surface, all in one place so that none shares a
// number: from its accessible object, whether it is the chosen one (answered nonzero), its
// description and "press it" (posted, as a click would be); from the surface itself, that
// what it drew is to be shown.
inline constexpr UINT kAskChosen = WM_APP + 1;
inline constexpr UINT kAskPress = WM_APP + 2;
inline constexpr UINT kShowGathered = WM_APP + 3;
// The description, as WM_GETTEXT gives a text: into the buffer of wParam wide characters at
// lParam; returns the characters written.
inline constexpr UINT kAskDescription = WM_APP + 4;

// Child windows have the control id of the design table plus this as their Win32 id.
inline constexpr int kFirstControlId = 100;
inline HMENU ControlMenuId(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + id));
}

// What the window could not be built with, and why; start-up shows it and ends.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `what` with the system's reason for the last error: "what (5: Access is denied.)".
inline std::string WithSystemReason(const std::string& what) {
  const DWORD error = GetLastError();
  char text[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                 text, sizeof text, nullptr);
  std::string reason(text);
  reason.erase(reason.find_last_not_of(" \r\n") + 1);  // the system's text ends with a line break
  return what + " (" + std::to_string(error) + ": " + reason + ")";
}

// Throws a StartupError naming `what` and the system's reason when `ok` is false.
inline void CheckCreated(bool ok, const char* what) {
  if (!ok) {
    throw StartupError(
        WithSystemReason(std::string("Hueplate could not start: ") + what + " failed"));
  }
}

// Registering a class that this program registered already is no failure.
inline void CheckRegistered(ATOM atom, const char* what) {
  CheckCreated(atom != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS, what);
}

// The shift mask of the mouse events.
inline std::int16_t ShiftMask() {
  std::int16_t shift = 0;
  shift |= GetKeyState(VK_SHIFT) < 0 ? kShiftKey : 0;
  shift |= GetKeyState(VK_CONTROL) < 0 ? kCtrlKey : 0;
  shift |= GetKeyState(VK_MENU) < 0 ? kAltKey : 0;
  return shift;
}

// The scale of a monitor's dots per inch: device pixels to the logical pixel (96 to the inch),
// as the portable rules of the toolkit take it.
inline double ScaleOf(int dpi) { return dpi / 96.0; }

// The buttons held, from a mouse message's wParam.
inline std::int16_t ButtonsHeld(WPARAM wparam) {
  std::int16_t buttons = 0;
  buttons |= (wparam & MK_LBUTTON) != 0 ? kLeftButton : 0;
  buttons |= (wparam & MK_RBUTTON) != 0 ? kRightButton : 0;
  buttons |= (wparam & MK_MBUTTON) != 0 ? kMiddleButton : 0;
  return buttons;
}

}  // namespace tk::win32
