#include "toolkit/qt/qt_wayland_hints.h"

#include <qpa/qplatformnativeinterface.h>

#include <QGuiApplication>
#include <QWindow>

#include "xdg-shell-client-protocol.h"

namespace tk::qt {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void OfferFixedSize(QWindow& window) {
  if (!OnWayland()) {
    return;
  }
  auto* toplevel = static_cast<xdg_toplevel*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForWindow("xdg_toplevel", &window));
  if (toplevel == nullptr) {  // another shell than xdg-shell
    return;
  }
  // In the window's geometry, which holds the frame Qt may draw.
  const QSize size = window.frameGeometry().size();
  xdg_toplevel_set_min_size(toplevel, size.width(), size.height());
  xdg_toplevel_set_max_size(toplevel, size.width(), size.height());
}

}  // namespace tk::qt
