// The window on Win32 and GDI, built from a design table: drawing surfaces, standard radio
// buttons and a static label at their places, with the window seeing every character before
// the focused control. The window core (toolkit/form_host.h) holds what every backend's window
// does; this is its port.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/design.h"
#include "toolkit/form_host.h"
#include "toolkit/win32/win32_base_window.h"
#include "toolkit/win32/win32_clipboard_port.h"
#include "toolkit/window_port.h"

namespace tk::win32 {

// WindowPort comes before FormHost, which is handed it as it is made.
class Win32Window final : public WindowPort, public FormHost, public BaseWindow<Win32Window> {
 public:
  explicit Win32Window(const WindowDesign& design);
  ~Win32Window() override;

  // The port (toolkit/window_port.h).
  PixelPort& MakeSurface(const ControlDesign& c, int id) override;
  RadioButton& MakeRadio(const ControlDesign& c, int id) override;
  void MakeLabel(const ControlDesign& c, int id) override;
  ClipboardPort& Clipboard() override { return clipboard_port_; }
  int FocusedControl() const override { return ControlOf(GetFocus()); }
  void SetFocus(int control, FocusReason reason) override;
  void ShowFocusCue() override;
  void Show() override;
  bool OnScreen() const override { return IsWindowVisible(hwnd_) != 0; }
  int ServeEvents() override;
  void Announce(int control, AnnouncingSink::Change change) override;
  void SayNotice(std::string_view words) override;

 private:
  struct Control;
  friend class BaseWindow<Win32Window>;  // which hands each message to HandleMessage
  using FormHost::ClickByKey;
  using FormHost::PreviewKey;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void BuildForm();
  DWORD ChildStyle(int id) const;
  void ApplyScale(int dpi);
  RECT DesignedFrame(int dpi, const POINT* client_origin) const;
  void PlaceWindow(const POINT* client_origin);
  void HandleQueued(MSG& msg);
  void FollowFocusCues(const MSG& msg);
  void OnPaint();
  bool ClickByKey(const MSG& msg);
  bool PreviewKey(MSG& msg);
  void FocusFirstControl();
  void RememberFocus();
  void RestoreFocus();
  int ControlOf(HWND hwnd) const;
  LRESULT CaptionColours(HDC dc, HWND control);
  void OnCommand(WPARAM wparam);
  void OnMouseMove(WPARAM wparam, LPARAM lparam);
  LRESULT OnActivate(WPARAM wparam, LPARAM lparam);
  LRESULT OnSysCommand(WPARAM wparam, LPARAM lparam);
  void OnSize(WPARAM wparam);
  void OnDpiChanged(WPARAM wparam);
  void KeepFixedSize(MINMAXINFO& limits) const;

  HBRUSH background_ = nullptr;
  HFONT window_font_ = nullptr;
  std::vector<HFONT> fonts_;  // the controls' own fonts, at the current scale
  int dpi_ = kLogicalDotsPerInch;
  bool minimised_ = false;
  HWND focused_ = nullptr;  // the control to give the focus back to on activation
  std::vector<std::unique_ptr<Control>> controls_;
  Win32ClipboardPort clipboard_port_;
  std::wstring notice_;  // what the window last said to a screen reader unasked
};

}  // namespace tk::win32
