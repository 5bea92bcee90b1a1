// The focus cue: the dotted ring that shows a keyboard user which control has the focus.
// As on the desktops, it shows once a key moves the focus (Tab, Shift+Tab, an arrow) and hides
// when a mouse button is pressed; the window starts without it, so that what a mouse user sees
// never changes. The same on every platform; a backend only draws it.
#pragma once

#include <optional>

#include "toolkit/canvas.h"
#include "toolkit/design.h"
#include "toolkit/keys.h"

namespace tk {

class FocusCues {
 public:
  // Each returns whether the cue now shows where it did not, or the other way round.
  bool KeyPressed(Key key);
  bool MousePressed();
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

// Where a control's cue is drawn, in logical pixels from the control's top-left corner: round a
// choice surface (a swatch), in the window's margin, so that none of its colour is covered;
// inside a push button, in the margin round its face, where buttons draw theirs. Radio buttons
// draw their own; other controls have none.
struct FocusRing {
  PixelRect rect;
  bool on_window = false;  // outside the control: drawn by the window, beneath the controls
};
std::optional<FocusRing> FocusRingOf(const ControlDesign& control);

// Whether a pixel of a cue's one-pixel edge is drawn, by its place from the ring's top-left
// corner in device pixels: every other one, as in the dotted focus rectangles of the desktops.
constexpr bool IsCueDot(int x, int y) { return (x + y) % 2 == 0; }

}  // namespace tk
