// A top-level window on Qt, built from a design table: drawing surfaces, radio buttons and
// labels at their places, with the window seeing every key before the focused control.
#pragma once

#include <QFont>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/announcing_sink.h"
#include "toolkit/canvas.h"
#include "toolkit/design.h"
#include "toolkit/event_relay.h"
#include "toolkit/focus_cue.h"
#include "toolkit/qt/qt_accessible.h"
#include "toolkit/qt/qt_clipboard_port.h"
#include "toolkit/qt/qt_form_widget.h"
#include "toolkit/qt/qt_surface_control.h"
#include "toolkit/toolkit.h"

class QRadioButton;
class QStyle;

namespace tk::qt {

class QtWindow final : public QObject, public Window {
 public:
  explicit QtWindow(const WindowDesign& design);
  ~QtWindow() override;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;

  Surface& SurfaceAt(int control) override;
  RadioButton& RadioAt(int control) override;
  Clipboard& SystemClipboard() override { return clipboard_; }
  int Run(EventSink& sink) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Control;
  // Attaches the sink, raises Load and shows the window, before the event loop is entered.
  void Start(EventSink& sink);
  void Build(const WindowDesign& design);
  void BuildForm(const WindowDesign& design);
  std::unique_ptr<Control> BuildSurface(const ControlDesign& c, int id, const QFont& font);
  std::unique_ptr<Control> BuildRadio(const ControlDesign& c, int id, const QFont& font);
  std::unique_ptr<Control> BuildLabel(const ControlDesign& c, const QFont& font);
  void PlaceCaptioned(QWidget* widget, const ControlDesign& c, const QFont& font);
  void SetTabOrder(const WindowDesign& design);
  void Redraw();
  void SeenExposed(bool exposed);
  void StateChanged(Qt::WindowState state);
  void KeepDesignSize();
  bool PreviewKey(class QKeyEvent* event);
  bool ClickByKey(const class QKeyEvent* event);
  int FocusedControl() const;
  std::string Describe(int control) const;  // its accessible description (toolkit/colour_words.h)
  void FollowFocusCues(const QEvent& event);
  void ShowFocusCue();

  const WindowDesign& design_;
  std::unique_ptr<FormWidget> form_;
  std::unique_ptr<QStyle> style_;
  std::vector<std::unique_ptr<Control>> controls_;
  EventRelay relay_;
  AnnouncingSink announcer_;  // between the controls and the program's sink
  FocusCues cues_;
  QMetaObject::Connection focus_watch_;
  Notice* notice_ = nullptr;  // the form's child
  QtClipboardPort clipboard_port_;
  PatientClipboard clipboard_{clipboard_port_};
  bool exposed_ = false;
  QTimer keep_design_size_;  // runs KeepDesignSize once Qt has handled a resize
};

}  // namespace tk::qt
