#include "toolkit/qt/guards/qt_unlisted_protocol_guard.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>

#include "toolkit/qt/qt_xcb.h"

namespace tk::qt {

namespace {

// The windows of the program that get such messages: a handful. More are forgotten at once,
// as another client may send messages about windows without end.
constexpr std::size_t kMaxWindows = 64;
// Qt lists five at most; a list another client made may be longer.
constexpr std::uint32_t kMaxProtocols = 256;

}  // namespace

const std::vector<xcb_atom_t>& UnlistedProtocolGuard::Listed(xcb_connection_t* connection,
                                                             xcb_window_t window,
                                                             xcb_atom_t protocols) {
  if (const auto known = listed_.find(window); known != listed_.end()) {
    return known->second;
  }
  if (listed_.size() >= kMaxWindows) {
    listed_.clear();
  }
  std::vector<xcb_atom_t>& list = listed_[window];
  const auto reply = OwnReply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, kMaxProtocols),
      nullptr));
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    list.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
  }
  return list;
}

bool UnlistedProtocolGuard::nativeEventFilter(const QByteArray& type, void* message,
                                              qintptr* /*result*/) {
  const auto* event = XcbEventOf<xcb_generic_event_t>(type, message);
  if (event == nullptr) {
    return false;
  }
  xcb_connection_t* connection = XcbConnection();
  static const xcb_atom_t kProtocols = InternAtom(connection, "WM_PROTOCOLS");
  const auto kind = static_cast<std::uint8_t>(event->response_type & 0x7FU);
  if (kind == XCB_PROPERTY_NOTIFY) {
    const auto& change = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change.atom == kProtocols) {
      listed_.erase(change.window);
    }
  } else if (kind == XCB_DESTROY_NOTIFY) {
    listed_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
  }
  if (kind != XCB_CLIENT_MESSAGE || kProtocols == XCB_ATOM_NONE) {
    return false;
  }
  // As Qt reads it: a protocol in the first of 32-bit items, for the window the message names.
  const auto& client = *reinterpret_cast<const xcb_client_message_event_t*>(event);
  if (client.type != kProtocols || client.format != 32 || !OwnedByUs(connection, client.window)) {
    return false;
  }
  const std::vector<xcb_atom_t>& listed = Listed(connection, client.window, kProtocols);
  return std::ranges::find(listed, client.data.data32[0]) == listed.end();
}

}  // namespace tk::qt
