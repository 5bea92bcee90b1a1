#include "toolkit/qt/guards/qt_future_stamp_guard.h"

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "toolkit/qt/qt_xcb.h"

namespace tk::qt {

namespace {

// The server's SERVERTIME counter (the SYNC extension), whose value is the server's clock in
// the milliseconds time stamps count; none when the server has no such counter. The list is
// walked here as the server lays it out (each entry padded to 4 bytes): libxcb's iterator over
// it steps by the wrong size and reads past the reply.
std::optional<xcb_sync_counter_t> ServerTimeCounter(xcb_connection_t* connection) {
  const auto counters = OwnReply(xcb_sync_list_system_counters_reply(
      connection, xcb_sync_list_system_counters(connection), nullptr));
  if (!counters) {
    return std::nullopt;
  }
  constexpr std::size_t kEntryHead = 14;  // counter (4), resolution (8), name's length (2)
  const auto* at = reinterpret_cast<const std::uint8_t*>(counters.get()) +
                   sizeof(xcb_sync_list_system_counters_reply_t);
  const std::uint8_t* end = at + std::size_t{counters->length} * 4;
  for (std::uint32_t i = 0; i < counters->counters_len && at + kEntryHead <= end; ++i) {
    std::uint16_t length = 0;
    std::memcpy(&length, at + 12, sizeof length);
    if (at + kEntryHead + length > end) {
      break;
    }
    if (length == 10 && std::memcmp(at + kEntryHead, "SERVERTIME", 10) == 0) {
      xcb_sync_counter_t counter = 0;
      std::memcpy(&counter, at, sizeof counter);
      return counter;
    }
    at += (kEntryHead + length + 3) & ~std::size_t{3};
  }
  return std::nullopt;
}

// The server's SERVERTIME counter, when it has the SYNC extension. A request of an extension
// the server lacks would end the connection: whether it has it is asked first (xcb keeps the
// answer Qt had already asked for).
std::optional<xcb_sync_counter_t> SyncCounter(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection, &xcb_sync_id);
  if (sync == nullptr || sync->present == 0) {
    return std::nullopt;
  }
  const auto version = OwnReply(xcb_sync_initialize_reply(
      connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION),
      nullptr));
  return version ? ServerTimeCounter(connection) : std::nullopt;
}

}  // namespace

// Read from the counter where the server has one. Elsewhere the clock is reckoned from the
// server's events, and may lag the server's by as long as an event took to arrive: a stamp
// is then from the future only when it is ahead by more than that may be. (Dropping a true
// WM_TAKE_FOCUS costs little: the focus is the window manager's to give all the same.)
bool FutureStampGuard::AheadOfTheServer(xcb_connection_t* connection, xcb_timestamp_t stamp) {
  static const std::optional<xcb_sync_counter_t> counter = SyncCounter(connection);
  if (!counter) {
    const std::optional<xcb_timestamp_t> reckoned = events_.Now();
    return reckoned && StampDifference(stamp, *reckoned) > kReckoningSlack;
  }
  const auto now = OwnReply(xcb_sync_query_counter_reply(
      connection, xcb_sync_query_counter(connection, *counter), nullptr));
  return now && StampDifference(stamp, now->counter_value.lo) > 0;
}

bool FutureStampGuard::nativeEventFilter(const QByteArray& type, void* message,
                                         qintptr* /*result*/) {
  if (const auto* any = XcbEventOf<xcb_generic_event_t>(type, message)) {
    events_.See(*any);
  }
  const auto* event = XcbEventOf<xcb_client_message_event_t>(type, message, XCB_CLIENT_MESSAGE);
  if (event == nullptr) {
    return false;
  }
  xcb_connection_t* connection = XcbConnection();
  static const xcb_atom_t kProtocols = InternAtom(connection, "WM_PROTOCOLS");
  static const xcb_atom_t kTakeFocus = InternAtom(connection, "WM_TAKE_FOCUS");
  static const xcb_atom_t kEmbed = InternAtom(connection, "_XEMBED");
  const xcb_client_message_event_t& client = *event;
  if (client.format != 32) {
    return false;
  }
  xcb_timestamp_t stamp = XCB_CURRENT_TIME;
  if (kProtocols != XCB_ATOM_NONE && client.type == kProtocols &&
      client.data.data32[0] == kTakeFocus) {
    stamp = client.data.data32[1];
  } else if (kEmbed != XCB_ATOM_NONE && client.type == kEmbed) {
    stamp = client.data.data32[0];
  }
  return stamp != XCB_CURRENT_TIME && AheadOfTheServer(connection, stamp);
}

}  // namespace tk::qt
