#include "toolkit/win32/win32_surface_control.h"

#include "toolkit/win32/win32_accessible.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "toolkit/event_relay.h"
#include "toolkit/sunken_edge.h"
#include "toolkit/win32/win32_ids.h"
#include "toolkit/win32/win32_input.h"
#include "toolkit/win32/win32_startup_error.h"
#include "toolkit/win32/win32_text.h"

namespace tk::win32 {

namespace {

std::int16_t ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return kLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return kRightButton;
    default:
      return kMiddleButton;
  }
}

bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

}  // namespace

std::wstring& Win32SurfaceControl::ClassName() {
  static std::wstring name;
  return name;
}

void Win32SurfaceControl::Register(HINSTANCE instance, std::wstring class_name) {
  ClassName() = std::move(class_name);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = ClassName().c_str();
  CheckRegistered(RegisterClassExW(&wc), "registering the drawing surfaces' window class");
}

Win32SurfaceControl::Win32SurfaceControl(HWND parent, const ControlDesign& design, int id,
                                         EventRelay& relay, const FocusCues& cues)
    : design_(design),
      id_(id),
      relay_(relay),
      cues_(cues),
      ring_(FocusRingOf(design)),
      facts_(std::make_shared<SurfaceFacts>()) {
  facts_->chosen = [this] { return relay_.sink->IsChosen(id_); };
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP;
  if (design.takes_focus) {
    style |= WS_TABSTOP;
  }
  // Screen readers speak the window text.
  hwnd_ = CreateWindowExW(0, ClassName().c_str(), Widen(design.accessible_name).c_str(), style, 0,
                          0, 1, 1, parent, ControlMenuId(id), GetModuleHandleW(nullptr), this);
  CheckCreated(hwnd_ != nullptr, "creating a drawing surface");
}

Win32SurfaceControl::~Win32SurfaceControl() { ReleaseStore(); }

void Win32SurfaceControl::ReleaseStore() {
  if (store_dc_ != nullptr) {
    SelectObject(store_dc_, old_font_);
    SelectObject(store_dc_, old_bitmap_);
    DeleteDC(store_dc_);
    DeleteObject(store_);
    store_dc_ = nullptr;
    store_ = nullptr;
  }
}

// The new store is made before the old one goes: when the system cannot give one while the
// program runs, the surface keeps the store and the scale it has and goes on drawing with them.
// Only at the start, with no store yet, is that the end.
void Win32SurfaceControl::SetScale(int dpi, HFONT font) {
  const int old_dpi = dpi_;
  dpi_ = dpi;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = Device(InnerSize().width);
  info.bmiHeader.biHeight = -Device(InnerSize().height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // At a scale this small (LogPixels 1) the surface has no pixels, and the system's last error
  // would be some earlier call's.
  if (info.bmiHeader.biWidth < 1 || info.bmiHeader.biHeight > -1) {
    if (store_ == nullptr) {
      throw StartupError("at the screen's scale (" + std::to_string(dpi) +
                         " dots per inch) a drawing surface has no pixels");
    }
    dpi_ = old_dpi;
    SelectObject(store_dc_, font);
    return;
  }
  void* bits = nullptr;
  HDC screen = GetDC(hwnd_);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP store = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(hwnd_, screen);
  if (dc == nullptr || store == nullptr) {
    const DWORD error = GetLastError();
    if (dc != nullptr) {
      DeleteDC(dc);
    }
    if (store != nullptr) {
      DeleteObject(store);
    }
    SetLastError(error);
    CheckCreated(store_ != nullptr, "making a drawing surface's pixel store");
    dpi_ = old_dpi;
    SelectObject(store_dc_, font);  // the font it had is being deleted
    return;
  }
  ReleaseStore();
  store_dc_ = dc;
  store_ = store;
  old_bitmap_ = SelectObject(store_dc_, store_);
  old_font_ = SelectObject(store_dc_, font);
  SetBkMode(store_dc_, TRANSPARENT);
  SetWindowPos(hwnd_, nullptr, DeviceOfTwipsNearest(design_.left, ScaleOfDotsPerInch(dpi)),
               DeviceOfTwipsNearest(design_.top, ScaleOfDotsPerInch(dpi)),
               Device(OuterSize().width), Device(OuterSize().height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sizes in logical pixels (96 to the inch) come from the design; the border is two of them.
PixelSize Win32SurfaceControl::OuterSize() const {
  return {PixelsOfTwipsDown(design_.width), PixelsOfTwipsDown(design_.height)};
}

PixelSize Win32SurfaceControl::InnerSize() const {
  return InsideBorder(OuterSize(), design_.border);
}

int Win32SurfaceControl::BorderDevice() const { return Device(BorderPixels(design_.border)); }

// Edges are scaled one by one, so rectangles that meet in logical pixels meet in device
// pixels too and never overlap: an inverted pixel is inverted once.
RECT Win32SurfaceControl::ToDevice(PixelRect rect) const {
  const PixelRect device = ToDevicePixels(rect);
  return {device.left, device.top, device.right, device.bottom};
}

PixelRect Win32SurfaceControl::ToDevicePixels(PixelRect rect) const {
  return {Device(rect.left), Device(rect.top), Device(rect.right), Device(rect.bottom)};
}

// A handler may draw hundreds of strokes (a button face is 768 rectangles), and each
// InvalidateRect is a call into the window system (a round trip to the Wine server): the
// rectangles are gathered and handed over together, by one posted message that comes after
// the handler that drew and before any WM_PAINT.
void Win32SurfaceControl::QueueRedraw(RECT device) {
  OffsetRect(&device, BorderDevice(), BorderDevice());
  UnionRect(&gathered_, &gathered_, &device);
  if (!redraw_posted_) {
    redraw_posted_ = PostMessageW(hwnd_, kRedrawGathered, 0, 0) != 0;
    if (!redraw_posted_) {  // the queue is full: at once, then
      RedrawGathered();
    }
  }
}

void Win32SurfaceControl::RedrawGathered() {
  redraw_posted_ = false;
  InvalidateRect(hwnd_, &gathered_, FALSE);
  SetRectEmpty(&gathered_);
}

void Win32SurfaceControl::Fill(PixelRect rect, Color color) {
  const RECT device = ToDevice(rect);
  SetDCBrushColor(store_dc_, color);  // 0x00BBGGRR is a COLORREF
  FillRect(store_dc_, &device, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  QueueRedraw(device);
}

void Win32SurfaceControl::InvertDevice(PixelRect device) {
  PatBlt(store_dc_, device.left, device.top, device.right - device.left, device.bottom - device.top,
         DSTINVERT);
  QueueRedraw({device.left, device.top, device.right, device.bottom});
}

PixelSize Win32SurfaceControl::MeasureText(std::string_view text) const {
  const std::wstring wide = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(store_dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  return {LogicalOfDeviceNearest(size.cx, DeviceScale()),
          LogicalOfDeviceNearest(size.cy, DeviceScale())};
}

void Win32SurfaceControl::DrawText(int x, int y, std::string_view text, Color color) {
  const std::wstring wide = Widen(text);
  SetTextColor(store_dc_, color);
  TextOutW(store_dc_, Device(x), Device(y), wide.c_str(), static_cast<int>(wide.size()));
  const PixelSize size = MeasureText(text);
  // Italic overhangs and antialiasing may reach a little past the measured box.
  QueueRedraw(ToDevice({x - 2, y, x + size.width + 4, y + size.height}));
}

void Win32SurfaceControl::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  const int b = BorderDevice();
  if (b > 0) {  // drawn as the portable rule has it: the system's edge is one device pixel thin
    for (const EdgeBand& band : SunkenEdge(OuterSize(), DeviceScale())) {
      const RECT d{band.device.left, band.device.top, band.device.right, band.device.bottom};
      SetDCBrushColor(dc, band.color);
      FillRect(dc, &d, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
  }
  BitBlt(dc, b, b, Device(InnerSize().width), Device(InnerSize().height), store_dc_, 0, 0, SRCCOPY);
  if (ring_ && !ring_->on_window && CueShows()) {
    const RECT ring = ToDevice(ring_->rect);
    DrawFocusRect(dc, &ring);
  }
  EndPaint(hwnd_, &ps);
}

bool KeyboardCuesAlways() {
  BOOL always = FALSE;
  return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0) != 0 && always != FALSE;
}

bool FocusCuesShow(HWND control, const FocusCues& cues) {
  const auto state = static_cast<UINT>(SendMessageW(control, WM_QUERYUISTATE, 0, 0));
  return (state & UISF_HIDEFOCUS) == 0 && (cues.Shown() || KeyboardCuesAlways());
}

bool Win32SurfaceControl::CueShows() const {
  return ring_ && GetFocus() == hwnd_ && FocusCuesShow(hwnd_, cues_);
}

std::optional<RECT> Win32SurfaceControl::RingOnWindow() const {
  if (!ring_ || !ring_->on_window) {
    return std::nullopt;
  }
  RECT ring = ToDevice(ring_->rect);
  OffsetRect(&ring, DeviceOfTwipsNearest(design_.left, DeviceScale()),
             DeviceOfTwipsNearest(design_.top, DeviceScale()));
  return ring;
}

void Win32SurfaceControl::ShowFocusRing() {
  if (const std::optional<RECT> ring = RingOnWindow()) {
    InvalidateRect(GetParent(hwnd_), &*ring, TRUE);
  } else if (ring_) {
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
}

// Positions are the pixel's top-left corner in the drawing area, in twips: logical pixel x 15.
float Win32SurfaceControl::DrawingAreaTwipsDown(int device) const {
  return TwipsOfDeviceDown(device - BorderDevice(), DeviceScale());
}

void Win32SurfaceControl::OnButton(UINT message, WPARAM wparam, LPARAM lparam) {
  const float x = DrawingAreaTwipsDown(GET_X_LPARAM(lparam));
  const float y = DrawingAreaTwipsDown(GET_Y_LPARAM(lparam));
  const std::int16_t button = ButtonOf(message);
  RECT client;
  GetClientRect(hwnd_, &client);
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  const bool inside = PtInRect(&client, at) != 0;
  if (IsPress(message)) {
    if (design_.takes_focus) {
      SetFocus(hwnd_);
    }
    SetCapture(hwnd_);  // every move and the release come here until all buttons are up
    clicks_.Press(button, inside);
    relay_.sink->MouseDown(id_, button, ShiftMask(), x, y);
    return;
  }
  const bool click = clicks_.Release(button, inside);
  if (ButtonsHeld(wparam) == 0) {
    ReleaseCapture();
  }
  relay_.sink->MouseUp(id_, button, ShiftMask(), x, y);
  if (click) {
    relay_.sink->Click(id_);
  }
}

LRESULT Win32SurfaceControl::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted from the store
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ShowFocusRing();
      return 0;
    case WM_UPDATEUISTATE: {
      const LRESULT result = DefWindowProcW(hwnd_, message, wparam, lparam);  // keeps the state
      ShowFocusRing();
      return result;
    }
    case WM_GETDLGCODE:
      // Arrow keys and characters are ours (we ignore them): the dialog keys then leave the
      // swatches alone, and Tab still moves on.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnButton(message, wparam, lparam);
      return 0;
    case WM_LBUTTONDBLCLK:  // a second press in quick succession is a press like the first
      OnButton(WM_LBUTTONDOWN, wparam, lparam);
      return 0;
    case WM_RBUTTONDBLCLK:
      OnButton(WM_RBUTTONDOWN, wparam, lparam);
      return 0;
    case WM_MBUTTONDBLCLK:
      OnButton(WM_MBUTTONDOWN, wparam, lparam);
      return 0;
    case WM_MOUSEMOVE:
      relay_.sink->MouseMove(id_, ButtonsHeld(wparam), ShiftMask(),
                             DrawingAreaTwipsDown(GET_X_LPARAM(lparam)),
                             DrawingAreaTwipsDown(GET_Y_LPARAM(lparam)));
      return 0;
    case WM_GETOBJECT: {
      const LRESULT answer = AnswerGetObject(hwnd_, design_, facts_, wparam, lparam);
      return answer != 0 ? answer : DefWindowProcW(hwnd_, message, wparam, lparam);
    }
    // Our own messages are acted on only when this surface is waiting for one: another
    // program may post or send the same numbers.
    case kRedrawGathered:
      if (redraw_posted_) {
        RedrawGathered();
      }
      return 0;
    case kAskPress:  // a screen reader's default action: a click
      if (facts_->presses_asked > 0) {
        --facts_->presses_asked;
        relay_.sink->Click(id_);
      }
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

}  // namespace tk::win32
