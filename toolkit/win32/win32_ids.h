// The numbers the program gives its own messages and its child windows.
#pragma once

#include <windows.h>

namespace tk::win32 {

// The program's own messages to a drawing surface, all in one place so that none shares a
// number: from its accessible object, "press it" (posted, as a click would be); from the
// surface itself, that what it drew is to be shown. Any program can send or post these
// numbers too: each is only ever posted, carries nothing (no pointer, size or handle), and is
// acted on only while the surface waits for one it posted itself. What the accessible object
// needs to know it asks in-process (SurfaceFacts), not by message.
inline constexpr UINT kAskPress = WM_APP + 2;
inline constexpr UINT kRedrawGathered = WM_APP + 3;

// Child windows have the control id of the design table plus this as their Win32 id.
inline constexpr int kFirstControlId = 100;
inline HMENU ControlMenuId(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + id));
}

}  // namespace tk::win32
