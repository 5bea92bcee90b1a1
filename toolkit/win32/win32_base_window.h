// The classic Win32 window pattern: one static window procedure per class, forwarding each
// message to the C++ object that owns the window. `Derived` names that object's class, so the
// object handed to CreateWindowExW (`this`) comes back as what it was.
#pragma once

#include <windows.h>

namespace tk::win32 {

template <typename Derived>
class BaseWindow {
 public:
  // Deleted, it makes nothing (the check counts it as a way to make the base alone).
  BaseWindow(const BaseWindow&) = delete;  // NOLINT(bugprone-crtp-constructor-accessibility)
  BaseWindow& operator=(const BaseWindow&) = delete;

 protected:
  ~BaseWindow() {
    if (hwnd_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);  // no message reaches a destroyed object
    }
  }

  // The window class's procedure; CreateWindowExW is given the object as its lpParam.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* self =
          static_cast<Derived*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
      return self->HandleMessage(message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  HWND hwnd_ = nullptr;

 private:
  // Only `Derived` is made on this base, and only as itself.
  friend Derived;
  BaseWindow() = default;
};

}  // namespace tk::win32
