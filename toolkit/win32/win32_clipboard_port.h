// The system clipboard on Win32: single attempts that report whether they took effect.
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

 private:
  HWND owner_ = nullptr;
  std::function<void(MSG&)> handle_;
};

}  // namespace tk::win32
