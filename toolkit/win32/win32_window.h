// The window on Win32 and GDI, built from a design table: drawing surfaces, standard radio
// buttons and a static label at their places, with the window seeing every character before
// the focused control.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/announcing_sink.h"
#include "toolkit/canvas.h"
#include "toolkit/clipboard.h"
#include "toolkit/design.h"
#include "toolkit/event_relay.h"
#include "toolkit/win32/win32_base_window.h"
#include "toolkit/win32/win32_clipboard_port.h"
#include "toolkit/win32/win32_surface_control.h"

namespace tk::win32 {

class Win32Window final : public Window, public BaseWindow<Win32Window> {
 public:
  explicit Win32Window(const WindowDesign& design);
  ~Win32Window() override;

  Surface& SurfaceAt(int control) override;
  RadioButton& RadioAt(int control) override;
  Clipboard& SystemClipboard() override { return clipboard_; }
  int Run(EventSink& sink) override;

 private:
  struct Control;
  friend class BaseWindow<Win32Window>;  // which hands each message to HandleMessage
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void Build();
  void BuildForm();
  std::unique_ptr<Control> BuildSurface(const ControlDesign& c, int id);
  std::unique_ptr<Control> BuildRadio(const ControlDesign& c, int id, DWORD style);
  std::unique_ptr<Control> BuildLabel(const ControlDesign& c, int id, DWORD style);
  void ApplyScale(int dpi);
  RECT DesignedFrame(int dpi, const POINT* client_origin) const;
  void PlaceWindow(const POINT* client_origin);
  void Redraw();
  int ServeMessages();
  void HandleQueued(MSG& msg);
  void FollowFocusCues(const MSG& msg);
  void ShowFocusCue();
  void OnPaint();
  bool ClickByKey(const MSG& msg);
  bool PreviewKey(MSG& msg);
  void FocusFirstControl();
  void RememberFocus();
  void RestoreFocus();
  int ControlOf(HWND hwnd) const;
  int FocusedControl() const { return ControlOf(GetFocus()); }
  std::string Describe(int control) const;  // its accessible description (toolkit/colour_words.h)
  LRESULT CaptionColours(HDC dc, HWND control);
  void OnCommand(WPARAM wparam);
  void OnMouseMove(WPARAM wparam, LPARAM lparam);
  LRESULT OnActivate(WPARAM wparam, LPARAM lparam);
  LRESULT OnSysCommand(WPARAM wparam, LPARAM lparam);
  void OnSize(WPARAM wparam);
  void OnDpiChanged(WPARAM wparam);
  void KeepFixedSize(MINMAXINFO& limits) const;

  const WindowDesign& design_;
  HBRUSH background_ = nullptr;
  HFONT window_font_ = nullptr;
  std::vector<HFONT> fonts_;  // the controls' own fonts, at the current scale
  int dpi_ = kLogicalDotsPerInch;
  bool minimised_ = false;
  HWND focused_ = nullptr;  // the control to give the focus back to on activation
  FocusCues cues_;          // read by the surfaces, so made before them and gone after them
  std::vector<std::unique_ptr<Control>> controls_;
  AnnouncingSink announcer_;  // between the controls and the program's sink
  EventRelay relay_;
  Win32ClipboardPort clipboard_port_;
  PatientClipboard clipboard_{clipboard_port_};
  std::wstring notice_;  // what the window last said to a screen reader unasked
};

}  // namespace tk::win32
