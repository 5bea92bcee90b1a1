// Windows-side helper of the end-to-end tests: another program holding the clipboard open.
//
//   hold_clipboard HOLD_MS
//
// Puts "old text" on the clipboard, then keeps the clipboard open for HOLD_MS milliseconds,
// printing "holding" when it starts. All the while it sends the Hueplate window WM_NULL and
// times the answers. Afterwards it waits until the clipboard holds a new text (at most 3
// seconds) and prints what it holds and how the window answered:
//
//   final 0001          the clipboard's text, as UTF-16 code units in hex
//   slowest 12          the longest answer, in milliseconds
//   unanswered 0        messages not answered within 250 ms
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

bool PutText(const wchar_t* text) {
  const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text, bytes);
  GlobalUnlock(memory);
  if (OpenClipboard(nullptr) == 0) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  return set;
}

// Whether the clipboard has changed since `sequence` and holds a text again.
bool HasNewText(DWORD sequence) {
  return GetClipboardSequenceNumber() != sequence &&
         IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
}

void PrintText() {
  std::printf("final");
  if (OpenClipboard(nullptr) != 0) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      for (const auto* c = static_cast<const wchar_t*>(GlobalLock(data)); *c != 0; ++c) {
        std::printf(" %04x", static_cast<unsigned>(*c));
      }
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  std::printf("\n");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hold_clipboard HOLD_MS\n");
    return 2;
  }
  const ULONGLONG hold = std::wcstoull(argv[1], nullptr, 10);
  HWND window = FindWindowW(L"HueplateForm", nullptr);
  if (window == nullptr || !PutText(L"old text") || OpenClipboard(nullptr) == 0) {
    std::fprintf(stderr, "cannot find the window or use the clipboard\n");
    return 1;
  }
  const DWORD sequence = GetClipboardSequenceNumber();
  std::printf("holding\n");
  std::fflush(stdout);

  ULONGLONG slowest = 0;
  int unanswered = 0;
  const ULONGLONG start = GetTickCount64();
  while (GetTickCount64() - start < hold) {
    const ULONGLONG sent = GetTickCount64();
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 250, &result) == 0) {
      ++unanswered;
    }
    const ULONGLONG took = GetTickCount64() - sent;
    slowest = took > slowest ? took : slowest;
    Sleep(20);
  }
  CloseClipboard();

  // A copy empties the clipboard and then sets it: wait for the text, not for the change.
  for (ULONGLONG waited = 0; waited < 3000 && !HasNewText(sequence); waited += 20) {
    Sleep(20);
  }
  PrintText();
  std::printf("slowest %llu\nunanswered %d\n", slowest, unanswered);
  return 0;
}
