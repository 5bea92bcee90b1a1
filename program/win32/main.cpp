// Start-up on Windows: the window Form1 and its event loop, and nothing else. The command line
// is not read.
#include <windows.h>

#include <exception>

#include "program/form1.h"
#include "toolkit/win32/win32_window.h"

// What stops the start (a window that cannot be made) is shown, and the program ends with 1.
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  // Every library loaded from here on, by the program or by the system for it, comes from
  // System32 only.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  try {
    tk::win32::Win32Window window(Form1Design());
    Form1 form(window);
    return window.Run(form);
  } catch (const std::exception& error) {
    MessageBoxA(nullptr, error.what(), "Hueplate", MB_OK | MB_ICONERROR);
    return 1;
  }
}
