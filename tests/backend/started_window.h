// How the backend tests and the bench reach a Qt window: started as the program starts it,
// and its widgets found by their names, as a user's tools find them.
#pragma once

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include "program/form1.h"
#include "toolkit/announcing_sink.h"
#include "toolkit/event_relay.h"
#include "toolkit/qt/qt_surface_control.h"
#include "toolkit/qt/qt_window.h"

namespace hueplate_test {

// Runs the window as the program does, leaving the event loop as soon as it is entered: the
// window is shown, and while this lives its events reach `sink` whenever the caller processes
// events. The window's own delivery ends with its loop, so it is made again here as the window
// makes it, announcer and all; and ended again before `sink` goes.
class Started {
 public:
  Started(tk::qt::QtWindow& window, tk::EventSink& sink) : relay_(window.Relay()) {
    // exit, not quit: quit closes the windows first.
    QMetaObject::invokeMethod(qApp, "exit", Qt::QueuedConnection, Q_ARG(int, 0));
    window.Run(sink);
    tk::Interpose(
        announcer_, relay_, sink, window.Design(),
        [&window](int control) { return window.Describe(control); },
        [&window](int control, tk::AnnouncingSink::Change change) {
          window.Announce(control, change);
        });
  }
  ~Started() { relay_.sink = &tk::IgnoredEvents(); }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

 private:
  tk::EventRelay& relay_;
  tk::AnnouncingSink announcer_;
};

// The window's form; a test has one window at a time.
inline QWidget* FormOf() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QStringLiteral("Form1")) {
      return widget;
    }
  }
  return nullptr;
}

// The drawing surface of a control of Form1's design. QtSurfaceControl has no meta-object of
// its own, so the widget is found by its name and its type told by dynamic_cast.
inline tk::qt::QtSurfaceControl* SurfaceControlOf(int control) {
  const std::string_view name = Form1Design().controls[static_cast<std::size_t>(control)].name;
  return dynamic_cast<tk::qt::QtSurfaceControl*>(FormOf()->findChild<QWidget*>(
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
}

}  // namespace hueplate_test
