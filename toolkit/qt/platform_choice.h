// On Wayland a compositor that draws no window decorations leaves them to the toolkit, whose
// own title bar always offers maximise, for a window of fixed size too (harmless, but offered:
// the window fills what the compositor gives it, qt_wayland_hints.h). Where the desktop also
// runs an X server, the program goes there instead, and the desktop's own frame offers what a
// fixed window has: minimise and close.
#pragma once

namespace tk::qt {

// Chooses X for the toolkit when the Wayland compositor says, within a deadline, that it draws
// no decorations and an X server is there; a platform the user named (QT_QPA_PLATFORM) is kept.
void PreferDecoratedPlatform();

}  // namespace tk::qt
