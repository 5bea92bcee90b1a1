// The numbers the program gives its own messages and its child windows.
#pragma once

#include <windows.h>

namespace tk::win32 {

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

}  // namespace tk::win32
