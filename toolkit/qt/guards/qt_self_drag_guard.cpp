/*
 * Tests each native event in turn for kind, message type, format and source window, and returns
 * true, which keeps it from Qt, only when all match.
 */
#include "toolkit/qt/guards/qt_self_drag_guard.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <array>

#include "toolkit/qt/qt_xcb.h"

namespace tk::qt {

bool SelfDragGuard::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) {
  const auto* event = XcbEventOf<xcb_client_message_event_t>(type, message, XCB_CLIENT_MESSAGE);
  if (event == nullptr) {
    return false;
  }
  xcb_connection_t* connection = XcbConnection();
  // What a drag's source sends its target; each names the source first.
  static const std::array<xcb_atom_t, 4> kFromASource = {
      InternAtom(connection, "XdndEnter"), InternAtom(connection, "XdndPosition"),
      InternAtom(connection, "XdndDrop"), InternAtom(connection, "XdndLeave")};
  const xcb_client_message_event_t& client = *event;
  bool from_a_source = false;
  for (const xcb_atom_t atom : kFromASource) {
    // An atom that could not be had is none, and must not match a message whose type is 0.
    from_a_source = from_a_source || (atom != XCB_ATOM_NONE && client.type == atom);
  }
  // The format is tested first: only 32-bit items make data32[0] a window id.
  return from_a_source && client.format == 32 && OwnedByUs(connection, client.data.data32[0]);
}

}  // namespace tk::qt
