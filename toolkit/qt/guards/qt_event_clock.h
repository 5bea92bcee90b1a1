// The X server's clock as its events tell it: the latest time the server itself put in an
// event, carried on by this machine's clock since. For a server without the SYNC extension,
// whose clock cannot be asked.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace tk::qt {

// How far time stamp `a` is after `b`, in milliseconds (before it, below 0). The clock wraps
// after 49 days: what matters is which way the difference points.
std::int32_t StampDifference(xcb_timestamp_t a, xcb_timestamp_t b);

class EventClock {
 public:
  // Takes the time of an event the server made (input, crossing, property change); events
  // another client sent carry that client's word and are passed over.
  void See(const xcb_generic_event_t& event);
  // The server's time now, as late as the events seen make it; none before the first. The
  // server's clock may be ahead of it by as long as an event took to reach the program.
  std::optional<xcb_timestamp_t> Now() const;

 private:
  struct Reading {
    xcb_timestamp_t server;
    std::chrono::steady_clock::time_point here;
  };
  std::optional<Reading> latest_;
};

}  // namespace tk::qt
