// Windows-side helper of the end-to-end tests: a paste target as scenario editors have one, a
// Windows text box.
//
//   paste_box
//
// Makes an Edit control, pastes the clipboard into it (WM_PASTE, as Ctrl+V does) and prints the
// UTF-16 code units it then holds, in hex, on one line ("pasted 0005"; "pasted" alone when the
// box stayed empty).
#include <windows.h>

#include <cstdio>
#include <vector>

int wmain() {
  HWND box = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | ES_MULTILINE | ES_AUTOHSCROLL,
                             0, 0, 200, 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (box == nullptr) {
    std::printf("no edit control: error %lu\n", GetLastError());
    return 1;
  }
  SendMessageW(box, WM_PASTE, 0, 0);
  const int length = GetWindowTextLengthW(box);
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
  GetWindowTextW(box, text.data(), length + 1);
  std::printf("pasted");
  for (int i = 0; i < length; ++i) {
    std::printf(" %04x", static_cast<unsigned>(text[static_cast<std::size_t>(i)]));
  }
  std::printf("\n");
  DestroyWindow(box);
  return 0;
}
