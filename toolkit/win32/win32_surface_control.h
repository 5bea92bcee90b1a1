// A drawing surface as a Win32 child window. Its drawing area is kept in a DIB section, drawn
// on with GDI and copied to the screen on WM_PAINT, so drawings made in any handler show as
// soon as it is done and stay. Mouse messages are handed on as events, in twips.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/canvas.h"
#include "toolkit/click_tracker.h"
#include "toolkit/design.h"
#include "toolkit/event_relay.h"
#include "toolkit/focus_cue.h"
#include "toolkit/win32/win32_accessible.h"
#include "toolkit/win32/win32_base_window.h"
#include "toolkit/win32/win32_input.h"

namespace tk::win32 {

class Win32SurfaceControl final : public PixelPort, public BaseWindow<Win32SurfaceControl> {
  static std::wstring& ClassName();

 public:
  // The surfaces' window class, named `class_name`: registered once, before the first surface.
  static void Register(HINSTANCE instance, std::wstring class_name);

  // `cues`: the window's rule for when focus cues show.
  Win32SurfaceControl(HWND parent, const ControlDesign& design, int id, EventRelay& relay,
                      const FocusCues& cues);
  ~Win32SurfaceControl() override;

  HWND Handle() const { return hwnd_; }
  // The scale of the monitor the window is on, and the font in device pixels at that scale.
  // The store is made anew and must be refilled (or, when none can be made while the program
  // runs, the old one stays at its scale).
  void SetScale(int dpi, HFONT font);

  // The focus cue (toolkit/focus_cue.h): whether it shows here now (the surface has the focus and
  // the window's cues show), for a cue drawn on the window round the surface its rectangle in
  // the window's client pixels, and its ring shown anew as it now stands (ShowFocusRing).
  bool CueShows() const;

  // Where its accessible description comes from (the window, which knows what it shows).
  void SetDescriber(std::function<std::string()> describe) {
    facts_->describe = std::move(describe);
  }
  std::optional<RECT> RingOnWindow() const;
  void ShowFocusRing();

  PixelSize OuterSize() const override;
  PixelSize InnerSize() const override;
  void Fill(PixelRect rect, Color color) override;
  double DeviceScale() const override { return ScaleOfDotsPerInch(dpi_); }
  void InvertDevice(PixelRect device) override;
  PixelSize MeasureText(std::string_view text) const override;
  void DrawText(int x, int y, std::string_view text, Color color) override;

 private:
  friend class BaseWindow<Win32SurfaceControl>;  // which hands each message to HandleMessage
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnPaint();  // the store to the screen, and the focus cue over it
  void OnButton(UINT message, WPARAM wparam, LPARAM lparam);
  int Device(int logical) const { return DeviceOfLogicalNearest(logical, DeviceScale()); }
  RECT ToDevice(PixelRect rect) const;
  PixelRect ToDevicePixels(PixelRect rect) const;
  void QueueRedraw(RECT device);  // the store's rectangle is to be copied to the screen
  void RedrawGathered();
  int BorderDevice() const;
  float DrawingAreaTwipsDown(int device) const;
  void ReleaseStore();

  const ControlDesign& design_;
  int id_;
  EventRelay& relay_;
  int dpi_ = kLogicalDotsPerInch;
  HDC store_dc_ = nullptr;
  HBITMAP store_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
  RECT gathered_{};  // queued for redrawing since the last RedrawGathered, in client pixels
  bool redraw_posted_ = false;
  ClickTracker clicks_;
  const FocusCues& cues_;
  std::optional<FocusRing> ring_;
  std::shared_ptr<SurfaceFacts> facts_;  // its accessible objects hold it weakly
};

// Whether the window of `control` shows focus cues: never where the system's UI state hides
// them; else where `cues` shows them, or where the user has asked for them at all times. (Wine
// keeps no UI state: there the rule and the setting decide.)
bool FocusCuesShow(HWND control, const FocusCues& cues);
// Whether the user has asked for keyboard cues at all times.
bool KeyboardCuesAlways();

}  // namespace tk::win32
