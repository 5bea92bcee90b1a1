// On Wayland a compositor that draws no window decorations leaves them to the toolkit, whose
// own title bar always offers maximise, for a window of fixed size too (harmless, but offered:
// the window fills what the compositor gives it, qt_wayland_hints.h). Where the desktop also
// runs an X server, the program goes there instead, and the desktop's own frame offers what a
// fixed window has: minimise and close.
#pragma once

namespace tk::qt {

// Chooses X for the toolkit when the Wayland compositor says, within a deadline, that it draws
// no decorations, or does not answer as a compositor does (says nothing, breaks the protocol,
// offers thousands of globals), and an X server answers; a platform the user named
// (QT_QPA_PLATFORM) is kept. False when the compositor failed and no X server answers: the
// toolkit would wait on that compositor for ever, or be crashed by it.
bool PreferDecoratedPlatform();

}  // namespace tk::qt
