// Keys that click a control, the same on every platform: Space on a focused surface that
// Space clicks (the swatches, Clip), Enter on a focused push button (Clip), and Alt with a
// control's access key (Alt+C for Clip) wherever the focus is; and the arrow keys among a run
// of surfaces that are choices (the swatches), which move the focus and choose, as they do in
// a group of radio buttons. Such a key raises the control's Click, exactly as a mouse click
// does, and reaches nothing else.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/design.h"

namespace tk {

// The keys the rules tell apart, as a backend translates them: Tab with or without Shift; the
// arrows by their direction, Down or Right onwards, Up or Left back.
enum class Key { Space, Enter, Tab, NextArrow, PreviousArrow, Other };

// The control that `key` clicks when control `focused` has the focus; -1 for none.
int ControlClickedByKey(const WindowDesign& design, int focused, Key key);

// The control whose access key is `letter` (either case), for Alt and that letter; -1 for none.
int ControlWithAccessKey(const WindowDesign& design, char letter);

enum class Arrow { Next, Previous };  // Down or Right; Up or Left

// The arrow that `key` is; none for any other key.
std::optional<Arrow> ArrowOf(Key key);

// The control an arrow key takes the focus to, and chooses, from a focused choice surface: the
// next or previous of the run of choice surfaces it is in, wrapping around; -1 for none.
int ControlReachedByArrow(const WindowDesign& design, int focused, Arrow arrow);

// The modifiers held with a key, as a backend reads them: the shift mask of the mouse events
// (kShiftKey, kCtrlKey, kAltKey), and kOtherModifier for any other (a logo key).
inline constexpr std::int16_t kOtherModifier = 8;

// What a key press clicks, for a backend's one question: the control (-1 for none), and
// whether the focus goes there first (an arrow among the swatches). Space, Enter and the arrows
// count only with no modifier held. (Alt and a letter, an access key, comes to each backend in
// its own shape: ControlWithAccessKey.)
struct KeyClick {
  int control = -1;
  bool moves_focus = false;
};
KeyClick ClickOfKey(const WindowDesign& design, int focused, Key key, std::int16_t modifiers);

}  // namespace tk
