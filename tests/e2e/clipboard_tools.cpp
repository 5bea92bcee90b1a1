/*
 * Drives the X clipboard from outside the program under test by running xclip and helper programs
 * through the shell. Reads go through Shell, which turns a failed command into nullopt, so callers
 * can tell a refusal from empty data. The copy checks build on those reads: they trigger a copy,
 * then poll until the clipboard holds exactly the expected code. Under Wine they repeat the copy
 * itself, while for a Linux build they make it once.
 */
#include "tests/e2e/clipboard_tools.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {

namespace {

// Arguments reach the shell in single quotes; the tests pass only plain words.
std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// Writes the bytes unchanged to a new file and returns its name; the caller removes it.
std::string TempFile(const std::string& data) {
  char path[] = "/tmp/hueplate-clip-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    throw std::runtime_error("mkstemp failed");
  }
  // mkstemp is needed only to create a unique name; the stream below opens the file again by that
  // name.
  close(fd);
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

}  // namespace

std::optional<std::string> Shell(const std::string& command) {
  XServer::Get();  // DISPLAY names this test's server
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return std::nullopt;
  }
  std::string output;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    output.append(buffer.data(), got);
  }
  // A command killed by a signal counts as failed, like a non-zero exit, and its partial output is
  // dropped.
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return output;
}

// Runs a command line to its end: what it wrote to either output, and its wait status.
std::pair<std::string, int> RunToEnd(const std::string& command) {
  FILE* program = popen((command + " 2>&1").c_str(), "r");
  if (program == nullptr) {
    return {"popen failed", -1};
  }
  std::string output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), program) != nullptr) {
    output += buffer.data();
  }
  // The status is the raw one from pclose, to be taken apart with WIFEXITED and the like.
  return {output, pclose(program)};
}

bool IsProtocolTarget(const std::string& target) {
  return target == "TARGETS" || target == "MULTIPLE" || target == "TIMESTAMP" ||
         target == "SAVE_TARGETS" || target == "DELETE";
}

std::optional<std::string> ReadSelection(const std::string& target, const std::string& selection) {
  // A read that hangs is ended after five seconds; timeout then exits non-zero, which Shell
  // reports as nullopt.
  return Shell("timeout 5 xclip -selection " + Quoted(selection) + " -o -t " + Quoted(target) +
               " 2>/dev/null");
}

std::optional<std::string> ReadSelectionSettled(const std::string& target) {
  if (!Target().wine) {
    return ReadSelection(target);
  }
  std::optional<std::string> data;
  // The result is ignored on purpose: if every try is refused, data is still nullopt and says so.
  WaitUntil([&] {
    data = ReadSelection(target);
    return data.has_value();
  });
  return data;
}

std::vector<std::string> ClipboardTargets() {
  std::vector<std::string> targets;
  std::istringstream lines(ReadSelectionSettled("TARGETS").value_or(""));
  for (std::string line; std::getline(lines, line);) {
    targets.push_back(line);
  }
  return targets;
}

// The output of xclip goes to /dev/null because its background process would otherwise hold the
// pipe open, and Shell would read on until it exits.
bool PutOnSelection(const std::string& data, const std::string& target,
                    const std::string& selection) {
  const std::string file = TempFile(data);
  // xclip stays in the background, serving the selection until another client takes it.
  const bool started = Shell("xclip -selection " + Quoted(selection) + " -t " + Quoted(target) +
                             " -i " + Quoted(file) + " >/dev/null 2>&1")
                           .has_value();
  // xclip has read the file before it goes to the background, so the name is no longer needed.
  std::remove(file.c_str());
  return started && WaitUntil([&] { return ReadSelection(target, selection) == data; });
}

testing::AssertionResult WaitForClipboardBridge(const App& app) {
  if (!Target().wine) {
    return testing::AssertionSuccess();
  }
  app.Focus();
  return FirstCopyLands(app);
}

testing::AssertionResult FirstCopyLands(const App& app) {
  const auto type_c = [&] { app.Type("c"); };
  return CopyLands(app, "\x01", type_c, 500ms);
}

bool HasSelectionOwner(const char* name) {
  Display* display = XServer::Get().display();
  return XGetSelectionOwner(display, XInternAtom(display, name, False)) != 0;
}

ClipboardManager::ClipboardManager(const char* mode)
    : process_(std::string(HUEPLATE_CLIPBOARD_MANAGER) + " " + mode) {
  // The process starts in the initializer list, but a program that exits before the manager owns
  // this selection would not find it.
  if (!WaitUntil([] { return HasSelectionOwner("CLIPBOARD_MANAGER"); })) {
    throw std::runtime_error("the clipboard manager did not start");
  }
}

testing::AssertionResult CopyLands(const App& app, const std::string& code,
                                   const std::function<void()>& copy,
                                   std::chrono::milliseconds each_try) {
  // Set up before the first copy, so that the failure message can count the alerts of all tries.
  BellWatch bell;
  std::optional<std::string> held;
  const auto lands = [&](std::chrono::milliseconds deadline) {
    return WaitUntil([&] { return (held = ReadSelection("UTF8_STRING")) == code; }, deadline);
  };
  bool landed = false;
  if (Target().wine) {
    // Each round copies again and polls for each_try; with the default 2000 ms that makes about
    // fifteen copies before the 30 seconds are up.
    landed = WaitUntil(
        [&] {
          copy();
          return lands(each_try);
        },
        30000ms);
  } else {
    copy();
    landed = lands(30000ms);
  }
  if (landed) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "the clipboard holds " << testing::PrintToString(held) << ", not "
         << testing::PrintToString(code) << "; the keyboard focus is "
         << (HasInputFocus(app.window()) ? "in" : "not in") << " the window; the alert rang "
         << bell.Rings() << " times";
}

testing::AssertionResult ChooseAndCopy(const App& app, int swatch) {
  ClickSwatch(app, swatch);
  // Under Wine the click is also what activates the window again after another program ran, and
  // a key typed before the program has taken that click goes to the window active before it.
  if (!WaitUntil([&] { return Marked(app, swatch); })) {
    return testing::AssertionFailure() << "the click did not move the mark to swatch " << swatch;
  }
  app.Focus();
  // Codes count from one: swatch 4 gives the byte 5.
  return CopyLands(app, std::string(1, static_cast<char>(swatch + 1)), [&] { app.Type("c"); })
         << " (after c)";
}

HolderReport HoldClipboard(int hold_ms, const std::function<void()>& during) {
  const std::string command = Target().hold_clipboard + " " + std::to_string(hold_ms);
  FILE* helper = popen(command.c_str(), "r");
  if (helper == nullptr) {
    throw std::runtime_error("cannot start " + command);
  }
  HolderReport report;
  char line[256];
  bool holding = false;
  while (std::fgets(line, sizeof line, helper) != nullptr) {
    std::string text(line);
    // For a line of nothing but line ends, find_last_not_of gives npos, and npos + 1 wraps to 0,
    // so the text becomes empty.
    text.erase(text.find_last_not_of("\r\n") + 1);  // the helper's lines end Windows-style
    if (!holding && text.starts_with("holding")) {
      holding = true;
      // Runs between two reads of the pipe, so the helper's later lines wait there until the
      // callback returns.
      during();
    } else if (text.starts_with("final")) {
      // Drops only the word, so "final 0005" becomes " 0005" with its leading space, as the tests
      // expect.
      report.final_text = text.substr(5);
    } else {
      // A line that does not begin with the literal word leaves the field as it was, so -1 means
      // the helper never reported it.
      std::sscanf(line, "slowest %ld", &report.slowest_ms);
      std::sscanf(line, "unanswered %d", &report.unanswered);
    }
  }
  if (pclose(helper) != 0 || !holding) {
    throw std::runtime_error("the helper never held the clipboard, or failed");
  }
  return report;
}

}  // namespace e2e
