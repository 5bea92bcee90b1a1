// Forced ahead of the drawing surfaces' source in the build that tests a failed start: the
// system has no pixel store to give. The system's header comes first, so that the program's
// own include of it adds nothing and its one call of CreateDIBSection lands here.
#pragma once

#include <windows.h>

inline HBITMAP PlantedCreateDIBSection(HDC /*dc*/, const BITMAPINFO* /*info*/, UINT /*usage*/,
                                       void** bits, HANDLE /*section*/, DWORD /*offset*/) {
  *bits = nullptr;
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

#define CreateDIBSection PlantedCreateDIBSection
