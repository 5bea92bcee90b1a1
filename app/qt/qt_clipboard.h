// The system clipboard through Qt.
#pragma once

#include "app/toolkit.h"

namespace tk::qt {

class QtClipboard final : public Clipboard {
 public:
  void Clear() override;
  void SetText(std::string_view text) override;
};

}  // namespace tk::qt
