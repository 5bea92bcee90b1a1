// Another program's messages to the window titled "Hueplate", for the tests:
//
//   post_message MESSAGE WPARAM LPARAM   posts one message (numbers as in C: 0x2e0, 65535)
//   post_message copydata BYTES          sends a WM_COPYDATA carrying that many bytes, waiting
//                                        at most two seconds for it to be taken
//
// Prints "done" once the message is on its way, and exits 2 when there is no such window.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

std::uintptr_t Number(const wchar_t* text) { return std::wcstoull(text, nullptr, 0); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HWND window = FindWindowW(nullptr, L"Hueplate");
  if (window == nullptr) {
    std::puts("no window");
    return 2;
  }
  if (argc == 3 && std::wcscmp(argv[1], L"copydata") == 0) {
    std::vector<char> bytes(Number(argv[2]), 'x');
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 2000,
                        &result);
  } else if (argc == 4) {
    if (PostMessageW(window, static_cast<UINT>(Number(argv[1])), Number(argv[2]),
                     static_cast<LPARAM>(Number(argv[3]))) == 0) {
      std::puts("not posted");
      return 1;
    }
  } else {
    std::puts("usage: post_message MESSAGE WPARAM LPARAM | copydata BYTES");
    return 1;
  }
  std::puts("done");
  return 0;
}
