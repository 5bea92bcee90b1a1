// The colours the chart must show, for every suite: swatch i of each palette (briefing text,
// trigger text) as 0x00BBGGRR.
#pragma once

#include <array>

namespace expected {

inline constexpr std::array<std::array<unsigned, 8>, 2> kPalettes{{
    {0x00F9C3B6, 0x00F9C3B6, 0x0043D471, 0x0084F6BD, 0x00717171, 0x00FFFFFF, 0x000A0AF6,
     0x00404040},
    {0x00EDC7C7, 0x00EDC7C7, 0x0054E4E4, 0x00FFFFFF, 0x008C8C9A, 0x002A2AD4, 0x002AFC1F,
     0x00404040},
}};

}  // namespace expected
