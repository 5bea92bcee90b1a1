// A window takes part in the window manager's protocols it lists in its WM_PROTOCOLS property,
// but any X client can send it a WM_PROTOCOLS message for any protocol, and Qt acts on every
// one it knows: _NET_WM_CONTEXT_HELP, meant for windows with a help button, turns the next
// click into a question about what was clicked, so it chooses nothing. It says so for each
// one it does not know. A message for a protocol the window does not list is dropped here.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <unordered_map>
#include <vector>

namespace tk::qt {

class UnlistedProtocolGuard final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  // What the window lists, read once and again after it changes.
  const std::vector<xcb_atom_t>& Listed(xcb_connection_t* connection, xcb_window_t window,
                                        xcb_atom_t protocols);

  std::unordered_map<xcb_window_t, std::vector<xcb_atom_t>> listed_;
};

}  // namespace tk::qt
