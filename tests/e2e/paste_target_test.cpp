// Where users paste: the map editors run as Windows programs, natively or under Wine. A
// Windows text box (the paste_box helper, under Wine) pastes what the program copied, through
// Wine's bridge from the X clipboard for the Linux build, directly for the Windows build: it
// must hold exactly the one code unit, for every code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

// What the text box holds after pasting, as the helper prints it ("pasted 0005").
std::string Pasted() {
  const std::optional<std::string> output = Shell(Target().paste_box + " 2>/dev/null");
  std::string line = output.value_or("");
  line.erase(line.find_last_not_of("\r\n") + 1);
  return line;
}

TEST(PasteTargetTest, AWindowsTextBoxGetsExactlyTheOneCodeUnit) {
  if (Target().paste_box.empty()) {
    GTEST_SKIP() << "needs the Windows text box (--hueplate-paste-box)";
  }
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  for (int swatch = 0; swatch < 8; ++swatch) {
    SCOPED_TRACE(testing::Message() << "code " << swatch + 1);
    ASSERT_TRUE(ChooseAndCopy(app, swatch));
    char expected[16];
    std::snprintf(expected, sizeof expected, "pasted %04x", swatch + 1);
    EXPECT_EQ(Pasted(), expected);
  }
}

}  // namespace
}  // namespace e2e
