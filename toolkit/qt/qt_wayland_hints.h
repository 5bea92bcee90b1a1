// What the window tells a Wayland compositor beyond what Qt says for it.
#pragma once

class QWindow;

namespace tk::qt {

// Whether the program runs on Qt's Wayland platform.
bool OnWayland();

// A window of fixed size on Wayland: its least and greatest sizes are its frame's, so that a
// compositor that heeds them offers no maximise or resize. Qt would say so only for a window
// whose own size limits are fixed, and bounds every size the compositor asks for by them: a
// compositor may maximise any window all the same, and one that is given the wrong size for
// it ends the program. So the window has no limits of its own there, and this says them
// instead. Does nothing on other platforms. Call once the window is shown.
void OfferFixedSize(QWindow& window);

}  // namespace tk::qt
