// The system clipboard on Win32: single attempts that report whether they took effect.
//
// A clear keeps the clipboard open, and the text set after it goes into that same opening: the
// clipboard changes once, from what it held to the text, and no other program ever sees it empty
// between the two. (Each change is news to every clipboard listener; under Wine each is a new
// owner of the X selection, and a bridge to a Wayland desktop that asks the owner it was told of
// while the next one takes over gets nothing, and offers the desktop nothing to paste.) A clear
// that no text follows is closed by Release, once the window has handled the message that asked
// for it.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "toolkit/clipboard.h"

namespace tk::win32 {

class Win32ClipboardPort final : public ClipboardPort {
 public:
  // The window that owns what is copied, and how it handles a message taken off its queue
  // (the body of its message loop), so that waiting between tries handles input as it does.
  void SetOwner(HWND owner, std::function<void(MSG&)> handle) {
    owner_ = owner;
    handle_ = std::move(handle);
  }

  bool TryClear() override;
  bool TrySetText(std::string_view text) override;
  void Pause(std::chrono::milliseconds duration) override;
  void Alert() override;
  // Closes the clipboard a clear has left open, if one has.
  void Release();

 private:
  HWND owner_ = nullptr;
  std::function<void(MSG&)> handle_;
  bool held_ = false;  // a clear has the clipboard open, emptied, for the text that follows
};

}  // namespace tk::win32
