// What the window tells an X11 window manager beyond what Qt says for it.
#pragma once

class QWindow;

namespace tk::qt {

// A window of fixed size: Qt's Motif hints offer resizing and resize handles whatever the size
// limits, so they are replaced with moving, minimising and closing, and a border, title, menu
// and minimise button. Does nothing on other platforms than X11. Call after the platform window
// exists and before it is shown; Qt writes these hints only when the window flags change.
void OfferNoResize(QWindow& window);

}  // namespace tk::qt
