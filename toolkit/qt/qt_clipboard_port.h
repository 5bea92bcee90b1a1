// The system clipboard through Qt: single attempts that report whether they took effect.
#pragma once

#include "toolkit/clipboard.h"

namespace tk::qt {

class QtClipboardPort final : public ClipboardPort {
 public:
  bool TryClear() override;
  bool TrySetText(std::string_view text) override;
  void Pause(std::chrono::milliseconds duration) override;
  void Alert() override;
};

}  // namespace tk::qt
