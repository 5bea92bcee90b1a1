// What a screen reader learns of a drawing surface through Active Accessibility. The system's
// own description of the child window (its name is the window text, its place and focus the
// window's) is kept; the role, the checked state, the default action and the keyboard shortcut
// come from the design,
// so a swatch is a radio button and the copy button a push button.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/design.h"

namespace tk::win32 {

// What a surface and its accessible objects share: what it shows, in words (empty for nothing
// to say), whether it is the chosen one, and how many presses (default actions) the objects
// have asked for that the surface has not yet done. The objects live in this process and are
// called on the window's thread, so they ask directly, never by a message another program
// could send too.
struct SurfaceFacts {
  std::function<std::string()> describe;
  std::function<bool()> chosen;
  int presses_asked = 0;
};

// The answer to WM_GETOBJECT: the surface's description for the client object, or 0 (the
// system answers) for any other object. A surface with an access key (Alt and that letter
// click it) gives it as its keyboard shortcut. A client may keep the object after the surface
// has gone: it holds `facts` weakly, and says no more than the system's once they are gone.
LRESULT AnswerGetObject(HWND surface, const ControlDesign& design,
                        std::weak_ptr<SurfaceFacts> facts, WPARAM wparam, LPARAM lparam);

// What the window says to a screen reader unasked (that a copy landed): an alert, the window's
// object kNoticeObject, named by the words, announced with EVENT_SYSTEM_ALERT. The answer to
// WM_GETOBJECT on the window for that object, or 0 for any other.
inline constexpr LONG kNoticeObject = 1;  // objects of the program's own have positive ids
LRESULT AnswerNoticeGetObject(HWND window, const std::wstring& words, WPARAM wparam, LPARAM lparam);

}  // namespace tk::win32
