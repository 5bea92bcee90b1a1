// Where the window and its controls must be, for every suite, in logical pixels of the
// window's client area (the window's own place is on the screen).
#pragma once

namespace expected {

struct Rect {
  int left, top, width, height;
};

// The client area: 220 x 264 at (175, 113), neither wider nor taller.
inline constexpr Rect kWindow{175, 113, 220, 264};

// Swatch i: 25 x 25 at (8, 8 + 32 i) with a two-pixel border.
inline constexpr int kSwatchPitch = 32;
inline constexpr int kSwatchBorder = 2;
inline constexpr Rect Swatch(int index) { return {8, 8 + kSwatchPitch * index, 25, 25}; }

// The radio buttons and the label, each its whole rectangle.
inline constexpr Rect kOptions[2]{{56, 16, 145, 25}, {56, 40, 145, 25}};
inline constexpr Rect kLabel{40, 240, 81, 17};

// The copy button, no border.
inline constexpr Rect kClip{48, 64, 137, 41};

}  // namespace expected
