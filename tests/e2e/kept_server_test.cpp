// What a case finds when it starts: an X server and (for the Windows build) a Wine session as
// new, though it may be one kept from an earlier case (kept_server.cpp). A planted case
// (planted_leftovers.cpp) leaves all it can behind and fails; tests/wine/kept_server_test.sh
// runs it and this one after it in the same slot, and this one must pass, and fail when the
// clearing is left out.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {
namespace {

using internal::D;

// The processes of this test's session that another case started and left running.
std::string OtherCasesProcesses() {
  const std::string session =
      std::string("HUEPLATE_TEST_SESSION=") + std::getenv("HUEPLATE_TEST_SESSION");
  const char* own = std::getenv("HUEPLATE_TEST_CASE");
  const std::string own_case = std::string("HUEPLATE_TEST_CASE=") + (own != nullptr ? own : "");
  std::string found;
  for (const auto& process : std::filesystem::directory_iterator("/proc")) {
    std::istringstream environ_file(ProcessFile(process.path() / "environ"));
    std::string variable;
    bool in_session = false;
    bool other_case = false;
    while (std::getline(environ_file, variable, '\0')) {
      in_session = in_session || variable == session;
      other_case =
          other_case || (variable.starts_with("HUEPLATE_TEST_CASE=") && variable != own_case);
    }
    if (in_session && other_case) {
      std::istringstream command(ProcessFile(process.path() / "cmdline"));
      std::string program;
      std::getline(command, program, '\0');
      found.append(" ").append(program);
    }
  }
  return found;
}

int ViewableWindowsOnTheRoot() {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(D(), DefaultRootWindow(D()), &root, &parent, &children, &count);
  int viewable = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    viewable += XGetWindowAttributes(D(), children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable;
  }
  if (children != nullptr) {
    XFree(children);
  }
  return viewable;
}

TEST(KeptServerTest, FindsTheServerAsANewOne) {
  XServer::Get();
  EXPECT_FALSE(HasSelectionOwner("CLIPBOARD")) << "the clipboard has an owner";
  EXPECT_FALSE(HasSelectionOwner("PRIMARY")) << "the primary selection has an owner";
  EXPECT_EQ(ViewableWindowsOnTheRoot(), 0) << "windows are on the screen";
  std::array<char, 32> keys{};
  XQueryKeymap(D(), keys.data());
  EXPECT_EQ(keys, (std::array<char, 32>{})) << "a key is held down";
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int window_x = 0;
  int window_y = 0;
  unsigned mask = 0;
  XQueryPointer(D(), DefaultRootWindow(D()), &root, &child, &x, &y, &window_x, &window_y, &mask);
  EXPECT_EQ(mask & (Button1Mask | Button2Mask | Button3Mask), 0U) << "a button is held down";
  EXPECT_EQ((std::pair{x, y}), (std::pair{512, 384})) << "the pointer is elsewhere";
  EXPECT_EQ(OtherCasesProcesses(), "") << "another case's programs run";
  if (Target().wine && !Target().paste_box.empty()) {
    const std::string pasted = Shell(Target().paste_box + " 2>/dev/null").value_or("");
    EXPECT_EQ(pasted.substr(0, pasted.find_last_not_of("\r\n") + 1), "pasted")
        << "the Windows clipboard holds something";
  }
}

}  // namespace
}  // namespace e2e
