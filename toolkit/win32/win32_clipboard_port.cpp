#include "toolkit/win32/win32_clipboard_port.h"

#include <cstring>
#include <string>

#include "toolkit/win32/win32_text.h"

namespace tk::win32 {

// Fails while another program has the clipboard open. Leaves it open, emptied, for the text.
bool Win32ClipboardPort::TryClear() {
  if (!held_ && OpenClipboard(owner_) == 0) {
    return false;
  }
  held_ = true;
  if (EmptyClipboard() == 0) {
    Release();
    return false;
  }
  return true;
}

void Win32ClipboardPort::Release() {
  if (held_) {
    held_ = false;
    CloseClipboard();
  }
}

// The memory is ready before the clipboard is opened (or taken over from the clear that holds
// it), and emptying, setting and closing happen within that one opening, so no other program
// ever sees a half-made clipboard. CF_UNICODETEXT needs its terminating NUL; Windows makes
// CF_TEXT and CF_OEMTEXT from it on request.
bool Win32ClipboardPort::TrySetText(std::string_view text) {
  const std::wstring wide = Widen(text);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) {
    return false;
  }
  void* target = GlobalLock(memory);
  std::memcpy(target, wide.c_str(), bytes);
  GlobalUnlock(memory);

  if (!held_ && OpenClipboard(owner_) == 0) {
    GlobalFree(memory);
    return false;
  }
  held_ = true;
  const bool set = EmptyClipboard() != 0 && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  if (!set) {
    GlobalFree(memory);  // the clipboard took it only if the call succeeded
  }
  Release();
  return set;
}

// Handles the window's messages while waiting, input included: the window keeps drawing and
// answering the user, and a copy asked for now joins the one that waits.
void Win32ClipboardPort::Pause(std::chrono::milliseconds duration) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(duration.count());
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT, 0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != 0) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop to see
        return;
      }
      handle_(msg);
    }
  }
}

void Win32ClipboardPort::Alert() { MessageBeep(MB_OK); }

}  // namespace tk::win32
