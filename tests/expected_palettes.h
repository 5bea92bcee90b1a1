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

// What a screen reader says each swatch shows, in each palette: the nearest CSS colour by name
// and the value; code 8 makes text invisible.
inline constexpr std::array<std::array<const char*, 8>, 2> kSpokenColours{{
    {"light steel blue, #B6C3F9", "light steel blue, #B6C3F9", "yellow green, #71D443",
     "pale green, #BDF684", "dim grey, #717171", "white, #FFFFFF", "red, #F60A0A", "Invisible"},
    {"light steel blue, #C7C7ED", "light steel blue, #C7C7ED", "khaki, #E4E454", "white, #FFFFFF",
     "grey, #9A8C8C", "crimson, #D42A2A", "lime, #1FFC2A", "Invisible"},
}};

}  // namespace expected
