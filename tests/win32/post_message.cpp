// Another program's messages to the window titled "Hueplate", for the tests:
//
//   post_message MESSAGE WPARAM LPARAM   posts one message (numbers as in C: 0x2e0, 65535)
//   post_message copydata BYTES          sends a WM_COPYDATA carrying that many bytes, waiting
//                                        at most two seconds for it to be taken
//   post_message send-pointers FIRST LAST
//                                        sends and posts each message FIRST to LAST to every
//                                        drawing surface, with a size in wParam and in lParam an
//                                        address in the window's own process: once a page
//                                        there that holds a pattern, once a page freed; then
//                                        prints "written" if the pattern changed, else
//                                        "untouched"
//
// Prints "done" once the message is on its way, and exits 2 when there is no such window.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

std::uintptr_t Number(const wchar_t* text) { return std::wcstoull(text, nullptr, 0); }

std::vector<HWND> Surfaces(HWND window) {
  std::vector<HWND> surfaces;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM found) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (std::wcscmp(name, L"HueplateSurface") == 0) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&surfaces));
  return surfaces;
}

void SendToAll(const std::vector<HWND>& surfaces, UINT first, UINT last, LPARAM address) {
  for (UINT message = first; message <= last; ++message) {
    for (HWND surface : surfaces) {
      DWORD_PTR result = 0;
      SendMessageTimeoutW(surface, message, 64, address, SMTO_NORMAL, 2000, &result);
      PostMessageW(surface, message, 64, address);
    }
  }
}

// Whether the window's process let a message write into its own memory.
int SendPointers(HWND window, UINT first, UINT last) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
  if (process == nullptr) {
    std::puts("cannot open the process");
    return 1;
  }
  constexpr std::size_t kPage = 4096;
  const std::vector<char> pattern(kPage, 'Z');
  void* page = VirtualAllocEx(process, nullptr, kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  void* freed = VirtualAllocEx(process, nullptr, kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (page == nullptr || freed == nullptr ||
      WriteProcessMemory(process, page, pattern.data(), kPage, nullptr) == 0 ||
      VirtualFreeEx(process, freed, 0, MEM_RELEASE) == 0) {
    std::puts("cannot lay out the pages");
    return 1;
  }
  const std::vector<HWND> surfaces = Surfaces(window);
  SendToAll(surfaces, first, last, reinterpret_cast<LPARAM>(page));
  SendToAll(surfaces, first, last, reinterpret_cast<LPARAM>(freed));
  std::vector<char> after(kPage);
  SIZE_T read = 0;
  ReadProcessMemory(process, page, after.data(), kPage, &read);
  std::printf("%zu surfaces\n", surfaces.size());
  std::puts(read == kPage && after == pattern ? "untouched" : "written");
  CloseHandle(process);
  return 0;
}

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
  } else if (argc == 4 && std::wcscmp(argv[1], L"send-pointers") == 0) {
    const int status = SendPointers(window, static_cast<UINT>(Number(argv[2])),
                                    static_cast<UINT>(Number(argv[3])));
    if (status != 0) {
      return status;
    }
  } else if (argc == 4) {
    if (PostMessageW(window, static_cast<UINT>(Number(argv[1])), Number(argv[2]),
                     static_cast<LPARAM>(Number(argv[3]))) == 0) {
      std::puts("not posted");
      return 1;
    }
  } else {
    std::puts(
        "usage: post_message MESSAGE WPARAM LPARAM | copydata BYTES | send-pointers FIRST LAST");
    return 1;
  }
  std::puts("done");
  return 0;
}
