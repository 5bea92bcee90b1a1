// A stranger's uxtheme.dll, for the test that the program never loads one lying beside it:
// loaded, it leaves a file named "planted-dll-loaded" in its own folder. It has what a program
// that imports UxTheme statically needs of it, so that such a program starts and is seen to
// load it.
#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) HRESULT WINAPI SetWindowTheme(HWND, LPCWSTR, LPCWSTR) {
  return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring mark(path);
    mark.erase(mark.find_last_of(L'\\') + 1);
    mark += L"planted-dll-loaded";
    HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
    }
  }
  return TRUE;
}
