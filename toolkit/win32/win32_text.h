// The toolkit's strings are 8-bit Latin-1 text; Win32 takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace tk::win32 {

inline std::wstring Widen(std::string_view latin1) {
  std::wstring wide;
  wide.reserve(latin1.size());
  for (const char c : latin1) {
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  return wide;
}

}  // namespace tk::win32
