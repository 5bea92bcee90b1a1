// Start-up on Windows: the window Form1 and its event loop, and nothing else. The command line
// is not read.
#include <windows.h>

#include "app/form1.h"
#include "app/win32/win32_window.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  tk::win32::Win32Window window(Form1Design());
  Form1 form(window);
  return window.Run(form);
}
