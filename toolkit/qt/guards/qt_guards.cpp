/*
 * Makes one set of guards for the whole program and hooks them in, the accessibility one on every
 * platform and the native event filters under xcb alone.
 */
#include "toolkit/qt/guards/qt_guards.h"

#include <QGuiApplication>
#include <QLatin1String>

#include "toolkit/qt/guards/qt_accessible_interface_guard.h"
#include "toolkit/qt/guards/qt_future_stamp_guard.h"
#include "toolkit/qt/guards/qt_selection_request_guard.h"
#include "toolkit/qt/guards/qt_self_drag_guard.h"
#include "toolkit/qt/guards/qt_unlisted_protocol_guard.h"

namespace tk::qt {

void InstallGuards(QApplication& application) {
  InstallAccessibleInterfaceGuard();
  // Outlive the application: the clipboard is handed to a clipboard manager as it goes.
  static SelectionRequestGuard selection_guard;
  static SelfDragGuard drag_guard;
  static FutureStampGuard stamp_guard;
  static UnlistedProtocolGuard protocol_guard;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // Qt runs the filter installed last first and stops at one that returns true, so a message
    // protocol_guard drops never reaches stamp_guard.
    application.installNativeEventFilter(&selection_guard);
    application.installNativeEventFilter(&drag_guard);
    application.installNativeEventFilter(&stamp_guard);
    application.installNativeEventFilter(&protocol_guard);
  }
}

}  // namespace tk::qt
