// Keeps a Wine session up for the start-up bench, as a running Windows system is: while it
// runs, the Wine server and the desktop process stay (a window of its own, a message-only one,
// holds the desktop), and the programs measured start into them rather than starting them.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageW(&msg);
  }
  return 0;
}
