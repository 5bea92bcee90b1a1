// The Windows baseline of the start-up bench: a Win32 window of the program's size with the
// same kinds of controls (eight bordered swatches, two radio buttons, a label, an owner-drawn
// button, in the program's fonts) and the program's manifest (common controls 6, per-monitor
// DPI), and no logic at all. Whatever the program takes beyond this is its own.
#include <windows.h>

// Win32 hands handles and pointers through integer message parameters by design.
// NOLINTBEGIN(performance-no-int-to-ptr)
namespace {

constexpr int kFirstSwatch = 100;

HBRUSH black = nullptr;
HBRUSH swatch = nullptr;
HBRUSH face = nullptr;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
      if (id >= kFirstSwatch && id < kFirstSwatch + 8) {
        return reinterpret_cast<LRESULT>(swatch);
      }
      SetTextColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
      SetBkColor(reinterpret_cast<HDC>(wparam), RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(black);
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      FillRect(item->hDC, &item->rcItem, face);
      return TRUE;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

HFONT Font(int weight) {
  return CreateFontW(-11, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                     L"MS Sans Serif");
}

HWND Child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD ex_style,
           int x, int y, int w, int h, int id, HFONT font) {
  HWND child = CreateWindowExW(ex_style, type, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  swatch = CreateSolidBrush(RGB(0xB6, 0xC3, 0xF9));
  face = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
  WNDCLASSW wc{};
  wc.lpfnWndProc = Procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = black;
  wc.lpszClassName = L"Minimal";
  RegisterClassW(&wc);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{175, 113, 175 + 220, 113 + 264};
  AdjustWindowRect(&frame, style, FALSE);
  HWND window =
      CreateWindowW(L"Minimal", L"Baseline", style, frame.left, frame.top, frame.right - frame.left,
                    frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  HFONT regular = Font(FW_NORMAL);
  HFONT bold = Font(FW_BOLD);
  for (int i = 0; i < 8; ++i) {
    Child(window, L"STATIC", L"", 0, WS_EX_CLIENTEDGE, 8, 8 + 32 * i, 25, 25, kFirstSwatch + i,
          regular);
  }
  Child(window, L"BUTTON", L"Mission Briefing Colors", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
        0, 56, 16, 145, 25, 200, regular);
  Child(window, L"BUTTON", L"Trigger Text Colors", BS_AUTORADIOBUTTON, 0, 56, 40, 145, 25, 201,
        regular);
  Child(window, L"STATIC", L"Invisible", 0, 0, 40, 240, 81, 17, 202, regular);
  Child(window, L"BUTTON", L"Copy into Clipboard", BS_OWNERDRAW | WS_TABSTOP, 0, 48, 64, 137, 41,
        203, bold);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &msg) == 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return 0;
}
// NOLINTEND(performance-no-int-to-ptr)
