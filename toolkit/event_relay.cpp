#include "toolkit/event_relay.h"

namespace tk {

EventSink& IgnoredEvents() {
  static EventSink ignored;  // the sink's own defaults do nothing
  return ignored;
}

}  // namespace tk
