// What the window keeps of each control, for the files of the window's code.
#pragma once

#include <windows.h>

#include <memory>

#include "toolkit/design.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/win32_surface_control.h"
#include "toolkit/win32/win32_window.h"

namespace tk::win32 {

// A radio button of the window, as the program reads it.
class Win32Radio final : public RadioButton {
 public:
  explicit Win32Radio(HWND button) : button_(button) {}
  Flag Value() const override {
    return SendMessageW(button_, BM_GETCHECK, 0, 0) == BST_CHECKED ? True : False;
  }

 private:
  HWND button_;
};

struct Win32Window::Control {
  const ControlDesign* design = nullptr;
  HWND hwnd = nullptr;
  std::unique_ptr<Win32SurfaceControl> surface;
  std::unique_ptr<Win32Radio> radio;
};

}  // namespace tk::win32
