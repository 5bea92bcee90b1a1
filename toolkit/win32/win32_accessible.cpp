/*
 * Builds the COM objects that answer WM_GETOBJECT for a drawing surface and for the window's
 * notice. Each request runs the same path: the object id is checked, SystemObjectOf gets the
 * system's object for the window, a wrapper takes that object over, and Answer turns the wrapper
 * into the message's result. The wrapper passes a call on to the system's object unless its class
 * overrides the method. A wrapper is made only after the function table has loaded, which is why
 * its methods use Accessibility() without a null test. A result of 0 leaves the request to the
 * caller, which for a surface falls back on DefWindowProcW.
 */
#include "toolkit/win32/win32_accessible.h"

#include <oleacc.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/win32/win32_ids.h"
#include "toolkit/win32/win32_system_library.h"
#include "toolkit/win32/win32_text.h"

namespace tk::win32 {

namespace {

// Active Accessibility and COM, loaded when a screen reader first asks rather than with the
// program: loading them (and what they load) is a good part of the start-up under Wine, and
// most runs are never read.
struct AccessibilityFunctions {
  // decltype does not evaluate its operand, so these lines take only the pointer types from the
  // headers and make no link-time import of the functions.
  decltype(&CoInitializeEx) co_initialize_ex = nullptr;
  decltype(&CreateStdAccessibleObject) create_std_accessible_object = nullptr;
  decltype(&LresultFromObject) lresult_from_object = nullptr;
  decltype(&SysAllocString) sys_alloc_string = nullptr;
};

// Every function, or nullptr if the system lacks one of them.
const AccessibilityFunctions* Accessibility() {
  // Runs once, on the first call, and keeps the outcome either way: after a failure later calls
  // get nullptr at once and do not try to load again.
  static const std::optional<AccessibilityFunctions> functions =
      []() -> std::optional<AccessibilityFunctions> {
    auto load = [](const wchar_t* name) { return SystemLibrary(name); };
    AccessibilityFunctions f;
    Find(load(L"ole32.dll"), "CoInitializeEx", f.co_initialize_ex);
    HMODULE oleacc = load(L"oleacc.dll");
    Find(oleacc, "CreateStdAccessibleObject", f.create_std_accessible_object);
    Find(oleacc, "LresultFromObject", f.lresult_from_object);
    Find(load(L"oleaut32.dll"), "SysAllocString", f.sys_alloc_string);
    // All or nothing: callers test the table's pointer once and then call through any field, so a
    // table with one null entry must never get out.
    if (f.co_initialize_ex == nullptr || f.create_std_accessible_object == nullptr ||
        f.lresult_from_object == nullptr || f.sys_alloc_string == nullptr) {
      return std::nullopt;
    }
    return f;
  }();
  return functions ? &*functions : nullptr;
}

// The type is tested first because lVal shares its storage with the variant's other values.
// CHILDID_SELF is 0, so VT_I4 with 0 means the object itself, while VT_I4 with 3 means a child
// element and is left to the system's object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's description of a window, with every question answered by it: the base of the
// program's own objects, which answer a few questions themselves.
class SystemAccessible : public IAccessible {
 public:
  // Takes over the caller's reference to `system` without adding one; the last Release gives it
  // back.
  explicit SystemAccessible(IAccessible* system) : system_(system) {}
  SystemAccessible(const SystemAccessible&) = delete;
  SystemAccessible& operator=(const SystemAccessible&) = delete;

  // IUnknown. Interfaces beyond IAccessible (IOleWindow, IEnumVARIANT) are the system's.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    // All three ids get the same pointer, as COM requires for IUnknown: clients compare that
    // pointer to tell whether two interfaces belong to one object.
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return system_->QueryInterface(id, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because `delete this` ends the life of references_, and the
    // return below still needs the number. For the same reason system_ is released before the
    // delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      system_->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IDispatch and IAccessible.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return system_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return system_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* bad_argument) override {
    return system_->Invoke(member, id, locale, flags, parameters, result, exception, bad_argument);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return system_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return system_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return system_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return system_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return system_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return system_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return system_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return system_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }
  // The seven methods from here to get_accKeyboardShortcut are the ones a derived class replaces;
  // those above are answered by the system's object for surfaces and notices alike.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return system_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return system_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return system_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return system_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return system_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return system_->get_accKeyboardShortcut(child, shortcut);
  }

 protected:
  // Protected, so outside code cannot delete the object or put it on the stack and has to go
  // through Release. Virtual, so that the `delete this` there also destroys the derived class's
  // members.
  virtual ~SystemAccessible() = default;
  IAccessible* system() const { return system_; }

 private:
  IAccessible* system_;
  // Starts at 1 for the code that creates the object; Answer gives that reference up.
  LONG references_ = 1;
};

// A drawing surface: the system's description of its window, with what the design says in
// place of its role, state and default action. It may outlive the surface (a client keeps it
// as long as it likes), so it knows the surface only by its window and by the facts it holds
// weakly.
class SurfaceAccessible final : public SystemAccessible {
 public:
  // The role and the key are copied out of the design, so the object needs no ControlDesign to
  // stay alive behind it.
  SurfaceAccessible(HWND surface, AccessibleRole role, char access_key,
                    std::weak_ptr<SurfaceFacts> facts, IAccessible* system)
      : SystemAccessible(system),
        surface_(surface),
        role_(role),
        access_key_(access_key),
        facts_(std::move(facts)) {}

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    // A null `role` takes the same way out as a child element, so the write below needs no test of
    // its own.
    if (!IsSelf(child) || role == nullptr) {
      return system()->get_accRole(child, role);
    }
    role->vt = VT_I4;
    // Choice is the only role told apart; whatever else the design says is reported as a push
    // button.
    role->lVal = role_ == AccessibleRole::Choice ? ROLE_SYSTEM_RADIOBUTTON : ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // The system's object is asked first and its bits are kept, since it knows focus and
    // visibility; only the checked bit is added. A focusable swatch (0x100000) that is chosen
    // (0x10) gives 0x100010.
    const HRESULT result = system()->get_accState(child, state);
    if (SUCCEEDED(result) && IsSelf(child) && state->vt == VT_I4 &&
        role_ == AccessibleRole::Choice) {
      // Holding the lock's result keeps the facts alive through the call. `chosen` reaches into
      // the surface through a captured `this`, so it may run only while the facts exist; no one
      // but the surface should keep a lasting shared_ptr to them.
      const std::shared_ptr<const SurfaceFacts> facts = facts_.lock();
      if (facts && facts->chosen && facts->chosen()) {
        state->lVal |= STATE_SYSTEM_CHECKED;
      }
    }
    return result;
  }
  // The string is a BSTR that the client frees, so each call allocates a new one instead of
  // handing out a shared constant.
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!IsSelf(child) || action == nullptr) {
      return system()->get_accDefaultAction(child, action);
    }
    *action =
        Accessibility()->sys_alloc_string(role_ == AccessibleRole::Choice ? L"Check" : L"Press");
    return *action != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) {
      return system()->accDoDefaultAction(child);
    }
    // Posted: the click runs in the window's own turn, as one from the mouse would.
    const std::shared_ptr<SurfaceFacts> facts = facts_.lock();
    // The facts are tested before the post, so nothing is sent to a window handle whose surface
    // has gone.
    if (!facts || PostMessageW(surface_, kAskPress, 0, 0) == 0) {
      return E_FAIL;
    }
    // Counted only after the post succeeded: a count with no message behind it would let some
    // later kAskPress pass for a press. The surface cannot see the message too early, because this
    // runs on its own thread and the message waits for the loop. Two requests make the count 2,
    // and each message handled takes one off and clicks once.
    ++facts->presses_asked;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    if (!IsSelf(child) || text == nullptr) {
      return system()->get_accDescription(child, text);
    }
    const std::shared_ptr<const SurfaceFacts> facts = facts_.lock();
    // Facts that are gone, a `describe` that was not set and an empty text all end as an empty
    // string, and so as the one "none" answer below.
    const std::wstring description =
        facts && facts->describe ? Widen(facts->describe()) : std::wstring();
    if (description.empty()) {
      *text = nullptr;
      return S_FALSE;  // none
    }
    *text = Accessibility()->sys_alloc_string(description.c_str());
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    // An access key of 0 means the design has none, and the system's answer stands.
    if (!IsSelf(child) || shortcut == nullptr || access_key_ == 0) {
      return system()->get_accKeyboardShortcut(child, shortcut);
    }
    // An access key of 's' gives "Alt+S". The cast to unsigned char is needed because toupper is
    // undefined for negative values, which a plain char may hold.
    const wchar_t keys[] = {
        L'A',
        L'l',
        L't',
        L'+',
        static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(access_key_))),
        L'\0'};
    *shortcut = Accessibility()->sys_alloc_string(keys);
    return *shortcut != nullptr ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ~SurfaceAccessible() override = default;

  // Used only as the target of the posted press, and only while facts_ can still be locked.
  HWND surface_;
  AccessibleRole role_;
  char access_key_;
  std::weak_ptr<SurfaceFacts> facts_;
};

// The window's notice: an alert with the words it says as its name, and the system's
// description of the window for everything else.
class NoticeAccessible final : public SystemAccessible {
 public:
  // Holds its own copy of the words, since a client may keep the object long after the caller's
  // string has changed or gone.
  NoticeAccessible(std::wstring words, IAccessible* system)
      : SystemAccessible(system), words_(std::move(words)) {}

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child) || role == nullptr) {
      return system()->get_accRole(child, role);
    }
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_ALERT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child) || name == nullptr) {
      return system()->get_accName(child, name);
    }
    *name = Accessibility()->sys_alloc_string(words_.c_str());
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }

 private:
  ~NoticeAccessible() override = default;

  std::wstring words_;
};

// Handing an object to another program goes through COM, on this thread; the system's
// description of `window` is the base of ours. Null when either cannot be had.
IAccessible* SystemObjectOf(HWND window) {
  const AccessibilityFunctions* functions = Accessibility();
  if (functions == nullptr) {
    return nullptr;
  }
  // COM is set up once, for the thread that gets here first, and the result is reused, failure
  // included; requests therefore have to come on that one thread. S_FALSE, meaning COM was already
  // set up in this mode, counts as success.
  static const HRESULT com = functions->co_initialize_ex(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) {
    return nullptr;
  }
  IAccessible* system = nullptr;
  // The reference received here belongs to the caller, which passes it to a wrapper's constructor.
  // The notice also uses the client object as its base, although its own id is a different one.
  if (FAILED(functions->create_std_accessible_object(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&system)))) {
    return nullptr;
  }
  return system;
}

// Takes over the creator's reference. LresultFromObject adds one for the client, so the count goes
// from 1 to 2 and the Release brings it back to 1; if it took none, the Release destroys the
// object.
LRESULT Answer(SystemAccessible* object, WPARAM wparam) {
  const LRESULT answer =
      Accessibility()->lresult_from_object(__uuidof(IAccessible), wparam, object);
  object->Release();  // the answer holds its own reference
  return answer;
}

}  // namespace

LRESULT AnswerGetObject(HWND surface, const ControlDesign& design,
                        std::weak_ptr<SurfaceFacts> facts, WPARAM wparam, LPARAM lparam) {
  // Object ids are 32 bits wide and OBJID_CLIENT is -4. In a 64-bit program the value may arrive
  // as 0x00000000FFFFFFFC, which is 4294967292 and would not match; cut to LONG it is -4 again.
  // Testing the id first also means that requests for other objects load no libraries.
  if (static_cast<LONG>(lparam) != OBJID_CLIENT) {
    return 0;
  }
  IAccessible* system = SystemObjectOf(surface);
  if (system == nullptr) {
    return 0;
  }
  return Answer(
      new SurfaceAccessible(surface, design.role, design.access_key, std::move(facts), system),
      wparam);
}

LRESULT AnswerNoticeGetObject(HWND window, const std::wstring& words, WPARAM wparam,
                              LPARAM lparam) {
  // Tested before anything is loaded or created, as for a surface; the window's other objects, its
  // client area included, get 0 here.
  if (static_cast<LONG>(lparam) != kNoticeObject) {
    return 0;
  }
  IAccessible* system = SystemObjectOf(window);
  if (system == nullptr) {
    return 0;
  }
  return Answer(new NoticeAccessible(words, system), wparam);
}

}  // namespace tk::win32
