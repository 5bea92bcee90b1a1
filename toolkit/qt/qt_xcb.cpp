/*
 * Finds atoms by a round trip to the X server that blocks until the reply comes, while window
 * ownership is worked out locally from the setup data xcb keeps from connecting.
 */
#include "toolkit/qt/qt_xcb.h"

#include <QGuiApplication>
#include <cstdint>

namespace tk::qt {

xcb_connection_t* XcbConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

namespace {

xcb_atom_t AtomOf(xcb_connection_t* connection, std::string_view name, bool only_if_exists) {
  // The name goes with its 16-bit length, so it needs no closing NUL; a null reply covers errors
  // too, whose details are dropped.
  const auto reply = OwnReply(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, only_if_exists ? 1 : 0,
                                            static_cast<std::uint16_t>(name.size()), name.data()),
                            nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  return AtomOf(connection, name, false);
}

xcb_atom_t ExistingAtom(xcb_connection_t* connection, std::string_view name) {
  return AtomOf(connection, name, true);
}

bool OwnedByUs(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  // With base 0x04a00000 and mask 0x001fffff, window 0x04a00007 masks to the base and is ours;
  // 0x04c00007 gives 0x04c00000 and is not.
  return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

}  // namespace tk::qt
