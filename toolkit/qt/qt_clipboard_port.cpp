#include "toolkit/qt/qt_clipboard_port.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMimeData>
#include <QTimer>
#include <string_view>

#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_xcb.h"
#include "toolkit/qt/startup/qt_message_filters.h"

namespace tk::qt {

namespace {

// On X11, Qt believes it owns the clipboard once it has asked for it; only the server knows
// whether the request was granted. The owner must be a window of this connection.
bool X11OwnsClipboard(xcb_connection_t* connection) {
  const xcb_atom_t clipboard = InternAtom(connection, "CLIPBOARD");
  if (clipboard == XCB_ATOM_NONE) {
    return false;
  }
  const auto owner = OwnReply(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, clipboard), nullptr));
  return owner && owner->owner != XCB_NONE && OwnedByUs(connection, owner->owner);
}

// Hands `data` to the clipboard and tells whether the clipboard now holds it.
bool Offer(QMimeData* data) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  WithOwnerRefusalsDropped([&] { clipboard->setMimeData(data, QClipboard::Clipboard); });
  if (xcb_connection_t* connection = XcbConnection()) {
    return X11OwnsClipboard(connection);
  }
  return clipboard->mimeData(QClipboard::Clipboard) == data;
}

}  // namespace

// Clearing takes the clipboard with no formats at all: whatever another program offered there
// is gone, not merely forgotten by this one.
//
// Except on Wayland: there a program may set the selection once per input event (the
// compositor refuses a second request with the same event's serial), and a clear would use up
// that one chance, so the text that follows would be refused. Setting the text replaces every
// format the selection had, which is what clearing first is for.
bool QtClipboardPort::TryClear() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return true;
  }
  return Offer(new QMimeData);
}

bool QtClipboardPort::TrySetText(std::string_view text) {
  auto* data = new QMimeData;
  data->setText(Latin1(text));
  return Offer(data);
}

// The window answers the user meanwhile; a copy asked for now joins the one that waits.
void QtClipboardPort::Pause(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(duration);
  loop.exec();
}

void QtClipboardPort::Alert() { QApplication::beep(); }

}  // namespace tk::qt
