#include "app/toolkit.h"

namespace tk {

// Strings of this layer are 8-bit (Latin-1) text, so a code is one byte.
std::string Chr(std::int32_t code) { return {static_cast<char>(code)}; }

}  // namespace tk
