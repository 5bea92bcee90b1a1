// The clipboard seen from outside the program: xclip reads and writes it, as any other client
// would, and a small clipboard manager can be started beside the program.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

// Runs a shell command in this test's X server; its output, or nullopt if it failed.
std::optional<std::string> Shell(const std::string& command);
// Runs a command line to its end: what it wrote to either output, and its wait status.
std::pair<std::string, int> RunToEnd(const std::string& command);

// What xclip reads from `selection` ("clipboard" or "primary") in `target`; nullopt when there
// is no owner or the owner refuses the target.
std::optional<std::string> ReadSelection(const std::string& target,
                                         const std::string& selection = "clipboard");
// ReadSelection, but under Wine a refused read is tried again for a while: Wine's bridge takes
// the X selection anew, with a new owner window, after each change of the Windows clipboard,
// and refuses a request that reaches the window it has just given up. What a read returns is
// never retried: only a refusal.
std::optional<std::string> ReadSelectionSettled(const std::string& target);
// Whether a target is the selection protocol's own (TARGETS, MULTIPLE, ...), not a format.
bool IsProtocolTarget(const std::string& target);
// The targets on offer on the clipboard, read as ReadSelectionSettled does.
std::vector<std::string> ClipboardTargets();

// Lets xclip own `selection` with `data` in `target`, and waits until it does.
bool PutOnSelection(const std::string& data, const std::string& target = "UTF8_STRING",
                    const std::string& selection = "clipboard");

// Does `copy` (a click or a key) and waits until the clipboard holds `code`; says what it saw
// when it never does. Under Wine the bridge between the Windows and the X clipboards takes in
// what an X client put on the clipboard a moment later, and may do so after the copy, emptying
// the program's text, and a copy made before the bridge is up never reaches X; there the copy
// is done again, `each_try` after the last, until it is the last word.
testing::AssertionResult CopyLands(const App& app, const std::string& code,
                                   const std::function<void()>& copy,
                                   std::chrono::milliseconds each_try = 2000ms);

// A fresh session's first copy: c typed into the focused window until the first swatch's code
// is on the clipboard, every half second while Wine's bridge comes up (once for a Linux build).
testing::AssertionResult FirstCopyLands(const App& app);

// Under Wine, the bridge between the Windows and the X clipboards comes up with Wine's desktop
// process, a moment after the window shows; a copy made before that never reaches X. Copies
// with the c key until one arrives (the first swatch's code), so that the test starts from a
// working bridge. Does nothing for a Linux build.
testing::AssertionResult WaitForClipboardBridge(const App& app);

// Clicks swatch `swatch`, waits for the mark to move there and types c in the window; whether
// its code then arrives on the clipboard, alone, and what went wrong if not. (The test makes sure
// the clipboard held something else before.)
testing::AssertionResult ChooseAndCopy(const App& app, int swatch);

// What the Windows helper that holds the clipboard open reports when it is done.
struct HolderReport {
  std::string final_text;  // UTF-16 code units in hex, as the helper prints them
  long slowest_ms = -1;    // the window's slowest answer to a message meanwhile
  int unanswered = -1;     // messages it left unanswered for 250 ms
};

// Runs the helper (--hueplate-hold-clipboard) holding the clipboard for `hold_ms`, calls
// `during` once it holds it, and reads its report when it is done.
HolderReport HoldClipboard(int hold_ms, const std::function<void()>& during);

// Whether some client owns the X selection named `name` (CLIPBOARD_MANAGER, ...).
bool HasSelectionOwner(const char* name);

// The test clipboard manager: "save" stores the clipboard when asked to on exit and then owns
// it; "silent" takes the manager's place and never answers.
class ClipboardManager {
 public:
  explicit ClipboardManager(const char* mode);

 private:
  Process process_;
};

}  // namespace e2e
