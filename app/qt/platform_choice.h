// On Wayland a compositor that draws no window decorations leaves them to the toolkit, whose
// own title bar always offers maximise, for a window of fixed size too (and a compositor that
// then maximises it gets a window of the wrong size, and drops the program). Where the desktop
// also runs an X server, the program goes there instead, and the desktop's own frame offers
// what a fixed window has: minimise and close.
#pragma once

#include <chrono>

namespace tk::qt {

// Whether the Wayland compositor named by the environment draws its windows' decorations, as
// its answer within the deadline says; unknown without a compositor or an answer.
enum class Decorations { kByCompositor, kByToolkit, kUnknown };
Decorations WaylandDecorations(std::chrono::milliseconds within);

// Chooses X for the toolkit when the compositor draws no decorations and an X server is there;
// a platform the user named (QT_QPA_PLATFORM) is kept.
void PreferDecoratedPlatform();

}  // namespace tk::qt
