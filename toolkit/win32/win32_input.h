// What the system says of the mouse and the screen, in the toolkit's terms.
#pragma once

#include <windows.h>

#include <cstdint>

#include "toolkit/keys.h"
#include "toolkit/toolkit.h"

namespace tk::win32 {

// The shift mask of the mouse events.
inline std::int16_t ShiftMask() {
  std::int16_t shift = 0;
  shift |= GetKeyState(VK_SHIFT) < 0 ? kShiftKey : 0;
  shift |= GetKeyState(VK_CONTROL) < 0 ? kCtrlKey : 0;
  shift |= GetKeyState(VK_MENU) < 0 ? kAltKey : 0;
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

// The keys the portable rules tell apart (toolkit/keys.h).
inline Key KeyOf(WPARAM virtual_key) {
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

}  // namespace tk::win32
