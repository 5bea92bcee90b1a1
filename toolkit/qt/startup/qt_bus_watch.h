// The bus probe (bus_probe.h) finds the buses that answer no one. A bus may still answer the
// probe and then keep the toolkit's own connection waiting: say nothing, take seconds a reply,
// never finish letting it in. Until the window shows, the toolkit's bus calls are bounded here,
// where the toolkit reaches the D-Bus library: a call waits at most the bound for its answer
// (rather than the library's 25 s), and a connection still being let in after the bound is
// hung up (the library has no deadline there). Told that the bus did not answer, or went away,
// the toolkit goes on without it.
#pragma once

#include <chrono>

namespace tk::qt {

// From the main thread, once the bus probe has started its child (which asks unbounded).
void BoundToolkitBuses(std::chrono::milliseconds bound);

// The window has shown: the toolkit's calls take as long as the library lets them from now on.
void WindowShown();

}  // namespace tk::qt
