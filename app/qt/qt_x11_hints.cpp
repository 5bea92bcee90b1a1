/*
 * Tells the X11 window manager, through the _MOTIF_WM_HINTS property, that the window may be
 * moved, minimised and closed but not resized or maximised. Where Qt gives no X11 connection it
 * does nothing.
 */
#include "app/qt/qt_x11_hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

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
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) {
    return;
  }
  constexpr std::string_view kName = "_MOTIF_WM_HINTS";
  // The 0 has the server create the atom if it does not exist yet. libxcb allocates the reply with
  // malloc, so free releases it.
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(kName.size()), kName.data()),
          nullptr),
      &std::free);
  if (!atom) {
    return;
  }
  // flags, functions, decorations, input mode, status
  const std::array<std::uint32_t, 5> hints{
      kHintFunctions | kHintDecorations, kFunctionMove | kFunctionMinimise | kFunctionClose,
      kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise, 0, 0};
  // The atom is both the property's name and its type. Format 32 makes the length count items,
  // here 5, not bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      atom->atom, atom->atom, 32, hints.size(), hints.data());
  // xcb buffers requests; without the flush this one could wait unsent.
  xcb_flush(connection);
}

}  // namespace tk::qt
