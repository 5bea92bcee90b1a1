// A top-level window on Qt, built from a design table: drawing surfaces, radio buttons and
// labels at their places, with the window seeing every key before the focused control. The
// window core (toolkit/form_host.h) holds what every backend's window does; this is its port.
#pragma once

#include <QFont>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/design.h"
#include "toolkit/form_host.h"
#include "toolkit/qt/qt_accessible.h"
#include "toolkit/qt/qt_clipboard_port.h"
#include "toolkit/qt/qt_form_widget.h"
#include "toolkit/window_port.h"

class QKeyEvent;
class QStyle;

namespace tk::qt {

// WindowPort comes before FormHost, which is handed it as it is made.
class QtWindow final : public QObject, public WindowPort, public FormHost {
 public:
  explicit QtWindow(const WindowDesign& design);
  ~QtWindow() override;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;

  // The port (toolkit/window_port.h).
  PixelPort& MakeSurface(const ControlDesign& c, int id) override;
  RadioButton& MakeRadio(const ControlDesign& c, int id) override;
  void MakeLabel(const ControlDesign& c, int id) override;
  ClipboardPort& Clipboard() override { return clipboard_port_; }
  int FocusedControl() const override;
  void SetFocus(int control, FocusReason reason) override;
  void ShowFocusCue() override;
  void Show() override;
  bool OnScreen() const override { return exposed_; }
  int ServeEvents() override;
  void Announce(int control, AnnouncingSink::Change change) override;
  void SayNotice(std::string_view words) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Control;
  using FormHost::ClickByKey;
  using FormHost::PreviewKey;

  void BuildForm(const WindowDesign& design);
  QFont ControlFont(const ControlDesign& c, int before_caption) const;
  void PlaceCaptioned(QWidget* widget, const ControlDesign& c, const QFont& font);
  void SetTabOrder(const WindowDesign& design);
  void WatchPlatformWindow();
  void FitStoresAndRedraw();
  void SeenExposed(bool exposed);
  void StateChanged(Qt::WindowState state);
  void KeepDesignSize();
  bool ClickByKey(const QKeyEvent& event);
  bool PreviewKey(const QKeyEvent& event);
  void FollowFocusCues(const QEvent& event);

  std::unique_ptr<FormWidget> form_;
  std::unique_ptr<QStyle> style_;
  std::vector<std::unique_ptr<Control>> controls_;
  QMetaObject::Connection focus_watch_;
  Notice* notice_ = nullptr;  // the form's child
  QtClipboardPort clipboard_port_;
  bool exposed_ = false;
  QTimer keep_design_size_;  // runs KeepDesignSize once Qt has handled a resize
};

}  // namespace tk::qt
