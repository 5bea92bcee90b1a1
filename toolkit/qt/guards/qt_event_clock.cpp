/*
 * Reckons the X server's clock without asking the server: See takes the time out of events the
 * server made, and Now adds the milliseconds this machine has counted since.
 */
#include "toolkit/qt/guards/qt_event_clock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tk::qt {

namespace {

// Where the server's time stands in an event of this type; 0 for types that carry none of its.
std::size_t TimeOffset(std::uint8_t response_type) {
  switch (response_type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
      return 4;
    case XCB_PROPERTY_NOTIFY:
      return 12;
    default:
      return 0;
  }
}

}  // namespace

// The unsigned subtraction wraps as the clock does, so the sign holds across a wrap: 5 against
// 0xFFFFFFFB gives 10. This needs stamps less than half the clock's range apart.
std::int32_t StampDifference(xcb_timestamp_t a, xcb_timestamp_t b) {
  return static_cast<std::int32_t>(a - b);
}

void EventClock::See(const xcb_generic_event_t& event) {
  constexpr std::uint8_t kSent = 0x80;
  if ((event.response_type & kSent) != 0) {
    return;
  }
  const std::size_t offset = TimeOffset(event.response_type);
  if (offset == 0) {
    return;
  }
  xcb_timestamp_t time = 0;
  std::memcpy(&time, reinterpret_cast<const char*>(&event) + offset, sizeof time);
  const std::optional<xcb_timestamp_t> now = Now();
  // An event that waited in the queue carries a time behind the reckoning, and taking it would set
  // the clock back.
  if (!now || StampDifference(time, *now) > 0) {
    latest_ = Reading{time, std::chrono::steady_clock::now()};
  }
}

std::optional<xcb_timestamp_t> EventClock::Now() const {
  if (!latest_) {
    return std::nullopt;
  }
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - latest_->here);
  // Added in 64 bits and cut to 32, so the result wraps as the server's own stamps do.
  return static_cast<xcb_timestamp_t>(latest_->server + static_cast<std::uint64_t>(since.count()));
}

}  // namespace tk::qt
