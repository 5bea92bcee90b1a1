#include "app/toolkit.h"

namespace tk {

// Strings of this layer are 8-bit (Latin-1) text, so a code is one byte. A code outside that
// range has no character: it gives the empty string rather than a byte that happens to share
// its low bits (355 is not "c").
std::string Chr(std::int32_t code) {
  if (code < 0 || code > 0xFF) {
    return {};
  }
  return {static_cast<char>(code)};
}

}  // namespace tk
