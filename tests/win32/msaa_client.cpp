// A screen reader's view of the program through Active Accessibility, for the tests: finds
// the window titled "Hueplate", asks each child window for its accessible object
// (AccessibleObjectFromWindow) and prints one line per child:
//
//   name|role|checked|default action|keyboard shortcut|description
//
// With "press N" it then does the default action of the Nth child (counted from 0) and prints
// "pressed", and "announced K" for each state change announced for child K
// (EVENT_OBJECT_STATECHANGE), waiting up to five seconds for those that checking child N must
// bring (its own, and that of each child checked before). With "press N describes M" it waits
// as long for M description changes too, and prints "described K" for each
// (EVENT_OBJECT_DESCRIPTIONCHANGE). With "press N alerts M" it waits for M alerts
// (EVENT_SYSTEM_ALERT) and prints "alert ROLE|NAME" for each, from the alert's own object.
// "click N ..." does the same with a click of child N
// (BM_CLICK) for its default action, for the system's own buttons, whose default action Wine
// does not do. Exits 2 when the window or an object cannot be had.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

BOOL CALLBACK CollectChild(HWND child, LPARAM children) {
  reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
  return TRUE;
}

std::string Narrow(BSTR text) {
  std::string narrow;
  for (const wchar_t* c = text; c != nullptr && *c != L'\0'; ++c) {
    narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
  }
  return narrow;
}

IAccessible* ObjectOf(HWND hwnd) {
  IAccessible* object = nullptr;
  const HRESULT result =
      AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  if (FAILED(result)) {
    std::printf("no object: 0x%08lx\n", static_cast<unsigned long>(result));
    return nullptr;
  }
  return object;
}

std::vector<HWND> watched;
std::vector<bool> awaited;  // per child: an announcement still to come
long descriptions_awaited = 0;
long alerts_awaited = 0;

void CALLBACK OnAlert(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND hwnd, LONG object, LONG child,
                      DWORD /*thread*/, DWORD /*time*/) {
  IAccessible* alert = nullptr;
  VARIANT which;
  VariantInit(&which);
  if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                       &alert, &which))) {
    std::puts("alert with no object");
    return;
  }
  BSTR name = nullptr;
  VARIANT role;
  VariantInit(&role);
  alert->get_accName(which, &name);
  alert->get_accRole(which, &role);
  std::printf("alert %ld|%s\n", role.vt == VT_I4 ? role.lVal : -1, Narrow(name).c_str());
  SysFreeString(name);
  alert->Release();
  --alerts_awaited;
}

void CALLBACK OnChange(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG /*child*/,
                       DWORD /*thread*/, DWORD /*time*/) {
  for (std::size_t i = 0; i < watched.size(); ++i) {
    if (watched[i] != hwnd || object != OBJID_CLIENT) {
      continue;
    }
    if (event == EVENT_OBJECT_STATECHANGE) {
      std::printf("announced %zu\n", i);
      awaited[i] = false;
    } else if (event == EVENT_OBJECT_DESCRIPTIONCHANGE) {
      std::printf("described %zu\n", i);
      --descriptions_awaited;
    }
  }
}

bool Awaiting() {
  for (const bool a : awaited) {
    if (a) {
      return true;
    }
  }
  return descriptions_awaited > 0 || alerts_awaited > 0;
}

// Handles messages (the announcements come as such) until none is awaited, or five seconds.
void WatchAnnouncements() {
  const DWORD end = GetTickCount() + 5000;
  for (DWORD now = GetTickCount(); Awaiting() && now < end; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != 0) {
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HWND window = FindWindowW(nullptr, L"Hueplate");
  if (window == nullptr) {
    std::puts("no window");
    return 2;
  }
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  for (HWND child : children) {
    IAccessible* object = ObjectOf(child);
    if (object == nullptr) {
      return 2;
    }
    BSTR name = nullptr;
    BSTR action = nullptr;
    BSTR shortcut = nullptr;
    BSTR description = nullptr;
    VARIANT role;
    VARIANT state;
    VariantInit(&role);
    VariantInit(&state);
    object->get_accName(self, &name);
    object->get_accRole(self, &role);
    object->get_accState(self, &state);
    object->get_accDefaultAction(self, &action);
    object->get_accKeyboardShortcut(self, &shortcut);
    object->get_accDescription(self, &description);
    const long checked = state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_CHECKED) != 0 ? 1 : 0;
    awaited.push_back(checked != 0);
    std::printf("%s|%ld|%ld|%s|%s|%s\n", Narrow(name).c_str(), role.vt == VT_I4 ? role.lVal : -1,
                checked, Narrow(action).c_str(), Narrow(shortcut).c_str(),
                Narrow(description).c_str());
    SysFreeString(name);
    SysFreeString(action);
    SysFreeString(shortcut);
    SysFreeString(description);
    object->Release();
  }
  const bool click = argc >= 3 && std::wcscmp(argv[1], L"click") == 0;
  if ((argc == 3 || argc == 5) && (click || std::wcscmp(argv[1], L"press") == 0)) {
    if (argc == 5 && std::wcscmp(argv[3], L"describes") == 0) {
      descriptions_awaited = std::wcstol(argv[4], nullptr, 10);
    } else if (argc == 5 && std::wcscmp(argv[3], L"alerts") == 0) {
      alerts_awaited = std::wcstol(argv[4], nullptr, 10);
    }
    const auto index = static_cast<std::size_t>(std::wcstol(argv[2], nullptr, 10));
    IAccessible* object = index < children.size() ? ObjectOf(children[index]) : nullptr;
    watched = children;
    if (index < awaited.size()) {
      // Checking a child that is checked already changes nothing, and nothing is announced.
      if (awaited[index]) {
        awaited.assign(awaited.size(), false);
      } else {
        awaited[index] = true;
      }
    }
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE,
                                         nullptr, OnChange, 0, 0, WINEVENT_OUTOFCONTEXT);
    HWINEVENTHOOK alerts = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, OnAlert,
                                           0, 0, WINEVENT_OUTOFCONTEXT);
    const bool done =
        object != nullptr && (click ? PostMessageW(children[index], BM_CLICK, 0, 0) != 0
                                    : SUCCEEDED(object->accDoDefaultAction(self)));
    if (!done) {
      std::puts("press failed");
      return 2;
    }
    object->Release();
    std::puts("pressed");
    std::fflush(stdout);
    if (hook != nullptr) {
      WatchAnnouncements();
      UnhookWinEvent(hook);
    }
    if (alerts != nullptr) {
      UnhookWinEvent(alerts);
    }
  }
  std::fflush(stdout);
  return 0;
}
