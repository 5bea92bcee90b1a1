#include "toolkit/focus_cue.h"

namespace tk {

namespace {
// Round a swatch the ring keeps one pixel off its border: with the seven pixels between two
// swatches, two rings never touch. Inside the copy button it stays off the shaded face, which
// starts five pixels in.
constexpr int kOutside = 3;
constexpr int kInside = 3;
}  // namespace

bool FocusCues::KeyPressed(Key key) {
  if (shown_ || (key != Key::Tab && !ArrowOf(key))) {
    return false;
  }
  shown_ = true;
  return true;
}

bool FocusCues::MousePressed() {
  if (!shown_) {
    return false;
  }
  shown_ = false;
  return true;
}

std::optional<FocusRing> FocusRingOf(const ControlDesign& control) {
  if (control.kind != ControlKind::Surface || !control.takes_focus) {
    return std::nullopt;
  }
  const int width = PixelsOfTwipsDown(control.width);
  const int height = PixelsOfTwipsDown(control.height);
  if (control.role == AccessibleRole::Choice) {
    return FocusRing{{-kOutside, -kOutside, width + kOutside, height + kOutside}, true};
  }
  return FocusRing{{kInside, kInside, width - kInside, height - kInside}, false};
}

}  // namespace tk
