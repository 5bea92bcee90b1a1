/*
 * Overwrites one X11 window property so that the window manager is offered neither resizing nor
 * resize handles; without an X11 connection or the property's atom, the window is left as it is.
 */
#include "toolkit/qt/qt_x11_hints.h"

#include <QWindow>
#include <array>
#include <cstdint>

#include "toolkit/qt/qt_xcb.h"

namespace tk::qt {

namespace {
// The Motif window manager hints' bits.
constexpr std::uint32_t kHintFunctions = 1U << 0U;
constexpr std::uint32_t kHintDecorations = 1U << 1U;
constexpr std::uint32_t kFunctionMove = 1U << 2U;
constexpr std::uint32_t kFunctionMinimise = 1U << 3U;
constexpr std::uint32_t kFunctionClose = 1U << 5U;
constexpr std::uint32_t kDecorationBorder = 1U << 1U;
constexpr std::uint32_t kDecorationTitle = 1U << 3U;
constexpr std::uint32_t kDecorationMenu = 1U << 4U;
constexpr std::uint32_t kDecorationMinimise = 1U << 5U;
}  // namespace

void OfferNoResize(QWindow& window) {
  xcb_connection_t* connection = XcbConnection();
  if (connection == nullptr) {
    return;
  }
  const xcb_atom_t hints_atom = InternAtom(connection, "_MOTIF_WM_HINTS");
  if (hints_atom == XCB_ATOM_NONE) {
    return;
  }
  // flags, functions, decorations, input mode, status
  const std::array<std::uint32_t, 5> hints{
      kHintFunctions | kHintDecorations, kFunctionMove | kFunctionMinimise | kFunctionClose,
      kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise, 0, 0};
  // The atom serves as both the property's name and its type. Format 32 makes the length count
  // 32-bit words, here 5, not bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      hints_atom, hints_atom, 32, hints.size(), hints.data());
  // xcb only queues the change; flushing sends it now, ahead of the show that follows in the
  // window's start.
  xcb_flush(connection);
}

}  // namespace tk::qt
