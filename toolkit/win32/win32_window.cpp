#include "toolkit/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "toolkit/announcing_sink.h"
#include "toolkit/caption_fit.h"
#include "toolkit/event_relay.h"
#include "toolkit/win32/win32_accessible.h"
#include "toolkit/win32/win32_ids.h"
#include "toolkit/win32/win32_input.h"
#include "toolkit/win32/win32_startup_error.h"
#include "toolkit/win32/win32_system_library.h"
#include "toolkit/win32/win32_text.h"
#include "toolkit/win32/win32_window_control.h"

namespace tk::win32 {

namespace {

constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kIconResource = 1;

// Points at the monitor's dots per inch, as a GDI font of that pixel height. Drawn without
// antialiasing, as the design's face is (a bitmap face): where the system puts an outline face
// in its place (Wine does), a bold one antialiased at this size is drawn so faint that it looks
// regular.
HFONT MakeFont(const FontDesign& design, int dpi) {
  return CreateFontW(-FontPixelHeight(design.points, dpi), 0, 0, 0, design.weight, FALSE, FALSE,
                     FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, Widen(design.face).c_str());
}

// The face the system gave `font`.
std::string FaceOf(HFONT font) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = "";
  GetTextFaceA(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return face;
}

int TextWidth(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// A smaller font where a wider face would not fit the control's caption in its room (to be
// deleted by the caller), or nullptr where `font` does.
HFONT FittedFont(HFONT font, const FontDesign& design, const ControlDesign& c, int before_caption,
                 int dpi) {
  if (c.caption.empty() || HasDesignedWidths(FaceOf(font), design)) {
    return nullptr;
  }
  LOGFONTW shape{};
  GetObjectW(font, sizeof shape, &shape);
  const std::wstring text = Widen(c.caption);
  const int room = DeviceOfLogicalNearest(CaptionRoom(c, before_caption), ScaleOfDotsPerInch(dpi));
  const int size = FittingSize(std::abs(shape.lfHeight), room, [&](int height) {
    shape.lfHeight = -height;
    HFONT sized = CreateFontIndirectW(&shape);
    const int width = TextWidth(sized, text);
    DeleteObject(sized);
    return width;
  });
  shape.lfHeight = -size;
  return CreateFontIndirectW(&shape);
}

// Themed buttons draw their caption in the theme's colour; ours is white on black. (Without
// UxTheme, as before themes, buttons are not themed anyway.)
void Unthemed(HWND control) {
  static HRESULT(WINAPI * set_window_theme)(HWND, LPCWSTR, LPCWSTR) = [] {
    HRESULT(WINAPI * function)(HWND, LPCWSTR, LPCWSTR) = nullptr;
    Find(SystemLibrary(L"uxtheme.dll"), "SetWindowTheme", function);
    return function;
  }();
  if (set_window_theme != nullptr) {
    set_window_theme(control, L"", L"");
  }
}

// Moves `frame` onto the work area of the monitor it is nearest to, its top-left first when it
// is larger.
void KeepOnMonitor(RECT& frame) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor) == 0) {
    return;
  }
  const RECT& work = monitor.rcWork;
  const LONG dx = std::max(work.left - frame.left, std::min(0L, work.right - frame.right));
  const LONG dy = std::max(work.top - frame.top, std::min(0L, work.bottom - frame.bottom));
  OffsetRect(&frame, dx, dy);
}

}  // namespace

// What stops the build is said in the program's name: "NAME could not start: ...".
Win32Window::Win32Window(const WindowDesign& design) : FormHost(design, *this) {
  try {
    BuildForm();
    Build();
    ApplyScale(static_cast<int>(GetDpiForWindow(hwnd_)));
    PlaceWindow(nullptr);
  } catch (const StartupError& error) {
    throw StartupError(std::string(Design().words.name) + " could not start: " + error.what());
  }
}

Win32Window::~Win32Window() {
  if (hwnd_ != nullptr && IsWindow(hwnd_) != 0) {
    DestroyWindow(hwnd_);
  }
  controls_.clear();
  for (HFONT font : fonts_) {
    DeleteObject(font);
  }
  DeleteObject(window_font_);
  DeleteObject(background_);
}

// Every control starts a group of its own but for radio buttons following one another.
DWORD Win32Window::ChildStyle(int id) const {
  const auto& controls = Design().controls;
  const auto row = static_cast<std::size_t>(id);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  const auto radio = [&controls](std::size_t at) {
    return controls[at].kind == ControlKind::RadioButton;
  };
  if (!(radio(row) && row > 0 && radio(row - 1))) {
    style |= WS_GROUP;
  }
  return style;
}

void Win32Window::BuildForm() {
  const WindowDesign& design = Design();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  background_ = CreateSolidBrush(design.back_color);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background_;
  wc.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 32, 32, 0));
  wc.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 16, 16, 0));
  const std::wstring form_class = Widen(Design().words.name) + L"Form";
  wc.lpszClassName = form_class.c_str();
  CheckRegistered(RegisterClassExW(&wc), "registering the window class");
  Win32SurfaceControl::Register(instance, Widen(Design().words.name) + L"Surface");

  // Made at its size from the start: under Wine a window manager may still be acting on the
  // size a window was made with when the resize that follows reaches it, and keep that one.
  dpi_ = static_cast<int>(GetDpiForSystem());
  const RECT frame = DesignedFrame(dpi_, nullptr);
  hwnd_ = CreateWindowExW(0, form_class.c_str(), Widen(design.caption).c_str(), kFormStyle,
                          frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                          nullptr, nullptr, instance, this);
  CheckCreated(hwnd_ != nullptr, "creating the window");
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(wc.hIcon));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(wc.hIconSm));
  clipboard_port_.SetOwner(hwnd_, [this](MSG& msg) { HandleQueued(msg); });
}

PixelPort& Win32Window::MakeSurface(const ControlDesign& c, int id) {
  auto control = std::make_unique<Control>();
  control->design = &c;
  control->surface = std::make_unique<Win32SurfaceControl>(hwnd_, c, id, Relay(), Cues());
  control->hwnd = control->surface->Handle();
  control->surface->SetDescriber([this, id] { return Describe(id); });
  PixelPort& pixels = *control->surface;
  controls_.push_back(std::move(control));
  return pixels;
}

RadioButton& Win32Window::MakeRadio(const ControlDesign& c, int id) {
  auto control = std::make_unique<Control>();
  control->design = &c;
  // Only the selected button of the group is a tab stop; the buttons keep it so.
  const DWORD style = ChildStyle(id) | BS_AUTORADIOBUTTON | (c.value ? WS_TABSTOP : 0);
  control->hwnd = CreateWindowExW(0, L"BUTTON", Widen(c.caption).c_str(), style, 0, 0, 1, 1, hwnd_,
                                  ControlMenuId(id), GetModuleHandleW(nullptr), nullptr);
  CheckCreated(control->hwnd != nullptr, "creating a radio button");
  Unthemed(control->hwnd);
  SendMessageW(control->hwnd, BM_SETCHECK, c.value ? BST_CHECKED : BST_UNCHECKED, 0);
  control->radio = std::make_unique<Win32Radio>(control->hwnd);
  RadioButton& radio = *control->radio;
  controls_.push_back(std::move(control));
  return radio;
}

// SS_NOTIFY: the label keeps the pointer to itself, so moving over it is no move over the
// window's background.
void Win32Window::MakeLabel(const ControlDesign& c, int id) {
  auto control = std::make_unique<Control>();
  control->design = &c;
  control->hwnd =
      CreateWindowExW(0, L"STATIC", Widen(c.caption).c_str(), ChildStyle(id) | SS_LEFT | SS_NOTIFY,
                      0, 0, 1, 1, hwnd_, ControlMenuId(id), GetModuleHandleW(nullptr), nullptr);
  CheckCreated(control->hwnd != nullptr, "creating a label");
  controls_.push_back(std::move(control));
}

// Fonts, places and pixel stores for the monitor's scale.
void Win32Window::ApplyScale(int dpi) {
  dpi_ = dpi;
  for (HFONT font : fonts_) {
    DeleteObject(font);
  }
  fonts_.clear();
  if (window_font_ != nullptr) {
    DeleteObject(window_font_);
  }
  window_font_ = MakeFont(Design().font, dpi);
  for (const auto& control : controls_) {
    const ControlDesign& c = *control->design;
    HFONT font = window_font_;
    if (c.font) {
      font = MakeFont(*c.font, dpi);
      fonts_.push_back(font);
    }
    // A radio button's caption comes after its indicator and a little space.
    const int before_caption =
        c.kind == ControlKind::RadioButton
            ? LogicalOfDeviceNearest(GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi),
                                     ScaleOfDotsPerInch(dpi)) +
                  4
            : 0;
    if (HFONT fitted = FittedFont(font, c.font ? *c.font : Design().font, c, before_caption, dpi)) {
      font = fitted;
      fonts_.push_back(font);
    }
    if (control->surface) {
      control->surface->SetScale(dpi, font);
    } else {
      const double scale = ScaleOfDotsPerInch(dpi);
      SetWindowPos(control->hwnd, nullptr, DeviceOfTwipsNearest(c.left, scale),
                   DeviceOfTwipsNearest(c.top, scale), DeviceOfTwipsNearest(c.width, scale),
                   DeviceOfTwipsNearest(c.height, scale), SWP_NOZORDER | SWP_NOACTIVATE);
      SendMessageW(control->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
}

RECT Win32Window::DesignedFrame(int dpi, const POINT* client_origin) const {
  const double scale = ScaleOfDotsPerInch(dpi);
  const WindowDesign& design = Design();
  RECT frame{DeviceOfTwipsNearest(design.left, scale), DeviceOfTwipsNearest(design.top, scale),
             DeviceOfTwipsNearest(design.left + design.width, scale),
             DeviceOfTwipsNearest(design.top + design.height, scale)};
  if (client_origin != nullptr) {
    OffsetRect(&frame, client_origin->x - frame.left, client_origin->y - frame.top);
  }
  AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, 0, static_cast<UINT>(dpi));
  return frame;
}

// The client area goes where the design puts it, or (moved to another monitor) stays where the
// user put it, kept on that monitor; the frame comes around it.
void Win32Window::PlaceWindow(const POINT* client_origin) {
  RECT frame = DesignedFrame(dpi_, client_origin);
  if (client_origin != nullptr) {
    KeepOnMonitor(frame);
  }
  SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Show() { ShowWindow(hwnd_, SW_SHOWNORMAL); }

void Win32Window::Announce(int control, AnnouncingSink::Change change) {
  NotifyWinEvent(change == AnnouncingSink::Change::Chosen ? EVENT_OBJECT_STATECHANGE
                                                          : EVENT_OBJECT_DESCRIPTIONCHANGE,
                 controls_.at(static_cast<std::size_t>(control))->hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void Win32Window::SayNotice(std::string_view words) {
  notice_ = Widen(words);
  NotifyWinEvent(EVENT_SYSTEM_ALERT, hwnd_, kNoticeObject, CHILDID_SELF);
}

// The message loop, until the window is closed. The queue can fail to give a message (under
// Wine, one too large to fetch): the window is served on while it stands; a queue that keeps
// failing ends the program with why (start-up shows it), never as if the window had closed.
int Win32Window::ServeEvents() {
  constexpr int kFailuresInARow = 100;
  int failures = 0;
  MSG msg{};
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      clipboard_port_.Release();
      return static_cast<int>(msg.wParam);
    }
    if (got > 0) {
      failures = 0;
      HandleQueued(msg);
      clipboard_port_.Release();  // a clear that no text followed
    } else if (++failures == kFailuresInARow || IsWindow(hwnd_) == 0) {
      throw std::runtime_error(WithSystemReason(std::string(Design().words.name) +
                                                " stopped: its message queue failed"));
    }
  }
}

// One message off the queue: keys that click a control first, the key preview next, then the
// dialog keys (Tab, Shift+Tab and the arrow keys of the radio group), then the window or
// control it is for.
void Win32Window::HandleQueued(MSG& msg) {
  // The control with the focus, kept up to date: a window brought back without having been
  // told it went inactive (Wine, when the focus returns before it sees it leave) must not give
  // the focus to the control that had it the time before.
  RememberFocus();
  FollowFocusCues(msg);
  if (ClickByKey(msg) || PreviewKey(msg) || IsDialogMessageW(hwnd_, &msg) != 0) {
    return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

LRESULT Win32Window::CaptionColours(HDC dc, HWND control) {
  for (const auto& c : controls_) {
    if (c->hwnd == control) {
      SetTextColor(dc, c->design->fore_color.value_or(0));
      SetBkColor(dc, c->design->back_color.value_or(Design().back_color));
      break;
    }
  }
  return reinterpret_cast<LRESULT>(background_);
}

// A radio button's click.
void Win32Window::OnCommand(WPARAM wparam) {
  const int id = LOWORD(wparam) - kFirstControlId;
  if (HIWORD(wparam) == BN_CLICKED && id >= 0 && id < static_cast<int>(controls_.size()) &&
      controls_[static_cast<std::size_t>(id)]->radio) {
    Relay().sink->Click(id);
  }
}

void Win32Window::OnMouseMove(WPARAM wparam, LPARAM lparam) {
  Relay().sink->MouseMove(kWindowId, ButtonsHeld(wparam), ShiftMask(),
                          TwipsOfDeviceDown(GET_X_LPARAM(lparam), ScaleOfDotsPerInch(dpi_)),
                          TwipsOfDeviceDown(GET_Y_LPARAM(lparam), ScaleOfDotsPerInch(dpi_)));
}

// Activation gives the window itself the focus; WM_SETFOCUS hands it on.
LRESULT Win32Window::OnActivate(WPARAM wparam, LPARAM lparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    RememberFocus();
  }
  return DefWindowProcW(hwnd_, WM_ACTIVATE, wparam, lparam);
}

// Minimising takes the focus away without deactivating the window first.
LRESULT Win32Window::OnSysCommand(WPARAM wparam, LPARAM lparam) {
  if ((wparam & 0xFFF0) == SC_MINIMIZE) {
    RememberFocus();
  }
  return DefWindowProcW(hwnd_, WM_SYSCOMMAND, wparam, lparam);
}

// Coming back from the taskbar, the window is drawn anew and its control has the focus again.
void Win32Window::OnSize(WPARAM wparam) {
  if (wparam == SIZE_MINIMIZED) {
    minimised_ = true;
  } else if (minimised_) {
    minimised_ = false;
    Redraw();
    if (GetActiveWindow() == hwnd_ && (GetFocus() == nullptr || GetFocus() == hwnd_)) {
      RestoreFocus();
    }
  }
}

// Any program may post this message: the scale is the one the system gives the window, and
// only when the message agrees with it; the rectangle the message points to is never read.
void Win32Window::OnDpiChanged(WPARAM wparam) {
  const int dpi = static_cast<int>(GetDpiForWindow(hwnd_));
  if (dpi == dpi_ || dpi != HIWORD(wparam)) {
    return;
  }
  POINT client_origin{0, 0};
  ClientToScreen(hwnd_, &client_origin);
  ApplyScale(dpi);
  PlaceWindow(&client_origin);
  Redraw();
}

// The window has one size at each scale. The system keeps any size it is asked for between
// these limits: under Wine a window manager's refused resize could otherwise be remembered as
// the size to come back to after a minimise.
void Win32Window::KeepFixedSize(MINMAXINFO& limits) const {
  const RECT frame = DesignedFrame(dpi_, nullptr);
  const POINT size{frame.right - frame.left, frame.bottom - frame.top};
  limits.ptMinTrackSize = size;
  limits.ptMaxTrackSize = size;
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wparam);
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_GETOBJECT: {
      const LRESULT answer = AnswerNoticeGetObject(hwnd_, notice_, wparam, lparam);
      return answer != 0 ? answer : DefWindowProcW(hwnd_, message, wparam, lparam);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return CaptionColours(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_MOUSEMOVE:
      OnMouseMove(wparam, lparam);
      return 0;
    case WM_ACTIVATE:
      return OnActivate(wparam, lparam);
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_SYSCOMMAND:
      return OnSysCommand(wparam, lparam);
    case WM_SIZE:
      OnSize(wparam);
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(wparam);
      return 0;
    case WM_GETMINMAXINFO:  // the system's, with the limits to fill in
      DefWindowProcW(hwnd_, message, wparam, lparam);
      if (lparam != 0) {
        KeepFixedSize(*reinterpret_cast<MINMAXINFO*>(lparam));
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

}  // namespace tk::win32
