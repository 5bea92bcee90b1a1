// The few X11 requests the Qt backend makes on Qt's own xcb connection: the connection itself,
// replies that free themselves, atoms by name, and whether a window is one of this program's.
#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace tk::qt {

// Qt's connection to the X server; nullptr on other platforms (which may offer the X11
// interface without a connection behind it).
xcb_connection_t* XcbConnection();

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> OwnReply(Reply* reply) {
  return XcbReply<Reply>(reply, &std::free);
}

// The atom of that name, made if need be; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name);
// The atom of that name when a client has made it; XCB_ATOM_NONE otherwise.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, std::string_view name);

// The X event a native event filter is handed, when it is one of `response_type` (sent by
// another client or not; any, without one) and Qt's xcb connection is there to look at it;
// else nullptr.
template <typename Event>
const Event* XcbEventOf(const QByteArray& type, void* message,
                        std::optional<std::uint8_t> response_type = std::nullopt) {
  if (type != "xcb_generic_event_t" || XcbConnection() == nullptr) {
    return nullptr;
  }
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  return !response_type || (event->response_type & 0x7FU) == *response_type
             ? reinterpret_cast<const Event*>(event)
             : nullptr;
}

// Whether `window` was made by this connection (resource ids carry the client's base).
bool OwnedByUs(xcb_connection_t* connection, xcb_window_t window);

}  // namespace tk::qt
