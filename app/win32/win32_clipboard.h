// The system clipboard on Win32: single attempts that report whether they took effect.
#pragma once

#include <windows.h>

#include "app/clipboard.h"

namespace tk::win32 {

class Win32Clipboard final : public ClipboardPort {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  bool TryClear() override;
  bool TrySetText(std::string_view text) override;
  void Pause(std::chrono::milliseconds duration) override;
  void Alert() override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace tk::win32
