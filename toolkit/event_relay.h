// Where a backend's controls send their events: the program's sink while the window runs, a
// sink that ignores them before and after.
#pragma once

#include "toolkit/toolkit.h"

namespace tk {

// A sink that ignores every event: where events go before the window runs and after.
EventSink& IgnoredEvents();

// Where a control's events go: the window's current event sink.
struct EventRelay {
  EventSink* sink = &IgnoredEvents();
};

}  // namespace tk
