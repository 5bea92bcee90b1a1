// Keys that click a control, the same on every platform: Space on a focused surface that
// Space clicks (the swatches, Clip), Enter on a focused push button (Clip), and Alt with a
// control's access key (Alt+C for Clip) wherever the focus is. Such a key raises the
// control's Click, exactly as a mouse click does, and reaches nothing else.
#pragma once

#include "app/design.h"

namespace tk {

enum class Key { Space, Enter, Other };

// The control that `key` clicks when control `focused` has the focus; -1 for none.
int ControlClickedByKey(const WindowDesign& design, int focused, Key key);

// The control whose access key is `letter` (either case), for Alt and that letter; -1 for none.
int ControlWithAccessKey(const WindowDesign& design, char letter);

}  // namespace tk
