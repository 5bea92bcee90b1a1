// Libraries that are not among the few Windows always loads from its own folder (its known
// DLLs) are loaded at run time, from System32 only: never one of that name lying beside the
// program (a Downloads folder) or in the current folder.
#pragma once

#include <windows.h>

namespace tk::win32 {

inline HMODULE SystemLibrary(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// `function` from `library`; nullptr when either is missing.
template <typename Function>
void Find(HMODULE library, const char* name, Function& function) {
  function = nullptr;
  if (library != nullptr) {
    // FARPROC to the real type, through the one function type GCC lets any other come from.
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
  }
}

}  // namespace tk::win32
