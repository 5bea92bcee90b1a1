// A Windows screen reader's view of the Windows build, through Active Accessibility under
// Wine (the msaa_client helper): every swatch is a radio button "Colour code N", checked when
// it is the chosen one and announced when that changes, whose default action chooses it; the
// copy button is a push button
// whose default action copies; the other controls keep their captions as names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

constexpr int kRoleRadioButton = 0x2D;  // ROLE_SYSTEM_RADIOBUTTON
constexpr int kRolePushButton = 0x2B;   // ROLE_SYSTEM_PUSHBUTTON
constexpr int kClipChild = 11;          // the copy button, after the swatches, radios and label

struct Described {
  std::string name;
  int role = -1;
  bool checked = false;
  std::string action;
  std::string shortcut;
  std::string description;
};

// What the helper prints, given its arguments.
std::string AskClient(const std::string& arguments = "") {
  return Shell(Target().msaa_client + " " + arguments + " 2>/dev/null").value_or("");
}

bool Says(const std::string& output, const std::string& line) {
  return output.find(line + "\r\n") != std::string::npos ||
         output.find(line + "\n") != std::string::npos;
}

// The helper's lines "name|role|checked|action|shortcut|description", one per child window in
// creation order.
std::vector<Described> ReadTree(const std::string& output = AskClient()) {
  std::vector<Described> children;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    line.erase(line.find_last_not_of("\r\n") + 1);
    std::istringstream fields(line);
    Described d;
    std::string role;
    std::string checked;
    if (std::getline(fields, d.name, '|') && std::getline(fields, role, '|') &&
        std::getline(fields, checked, '|')) {
      std::getline(fields, d.action, '|');
      std::getline(fields, d.shortcut, '|');
      std::getline(fields, d.description);
      d.role = std::stoi(role);
      d.checked = checked == "1";
      children.push_back(d);
    }
  }
  return children;
}

std::vector<std::string> Spoken(int palette) {
  const auto& words = expected::kSpokenColours[static_cast<std::size_t>(palette)];
  return {words.begin(), words.end()};
}

// The swatches are radio buttons, only `chosen` checked.
bool SwatchesShow(const std::vector<Described>& tree, int chosen) {
  if (tree.size() != 12) {
    return false;
  }
  for (int i = 0; i < 8; ++i) {
    const Described& swatch = tree[static_cast<std::size_t>(i)];
    if (swatch.name != "Colour code " + std::to_string(i + 1) || swatch.role != kRoleRadioButton ||
        swatch.checked != (i == chosen) || swatch.action != "Check") {
      return false;
    }
  }
  return true;
}

class WindowsScreenReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().msaa_client.empty()) {
      GTEST_SKIP() << "needs the Windows accessibility client (--hueplate-msaa-client)";
    }
    app_.emplace();
    ASSERT_TRUE(ShowsFirstPicture(*app_));
  }
  std::optional<App> app_;
};

TEST_F(WindowsScreenReaderTest, FindsEveryControlWithItsRoleNameAndState) {
  const std::vector<Described> tree = ReadTree();
  ASSERT_EQ(tree.size(), 12U);
  EXPECT_TRUE(SwatchesShow(tree, 0));
  EXPECT_EQ(tree[8].name, "Mission Briefing Colors");
  EXPECT_EQ(tree[9].name, "Trigger Text Colors");
  EXPECT_EQ(tree[10].name, "Invisible");
  EXPECT_EQ(tree[kClipChild].name, "Copy into Clipboard");
  EXPECT_EQ(tree[kClipChild].role, kRolePushButton);
  EXPECT_EQ(tree[kClipChild].action, "Press");
  EXPECT_EQ(tree[kClipChild].shortcut, "Alt+C") << "a screen reader could not say its key";

  ClickSwatch(*app_, 4);  // the checked state follows the mouse's choice
  EXPECT_TRUE(WaitUntil([&] { return SwatchesShow(ReadTree(), 4); }));
}

// Each swatch says what it shows, in the palette shown, and says it anew when the palette
// changes; code 8 is the invisible one.
TEST_F(WindowsScreenReaderTest, SwatchesDescribeTheirColourInTheShownPalette) {
  const auto descriptions = [](const std::vector<Described>& tree) {
    std::vector<std::string> said;
    for (std::size_t i = 0; i < 8 && i < tree.size(); ++i) {
      said.push_back(tree[i].description);
    }
    return said;
  };
  EXPECT_EQ(descriptions(ReadTree()), Spoken(0));
  // A click on "Trigger Text Colors": seven swatches change colour, code 8 not.
  const std::string pressed = AskClient("click 9 describes 7");
  ASSERT_TRUE(Says(pressed, "pressed")) << pressed;
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(Says(pressed, "described " + std::to_string(i))) << i << "\n" << pressed;
  }
  EXPECT_FALSE(Says(pressed, "described 7")) << pressed;
  EXPECT_TRUE(WaitUntil([&] { return ShowsPalette(*app_, 1); }));
  const std::vector<Described> tree = ReadTree();
  EXPECT_EQ(descriptions(tree), Spoken(1));
  ASSERT_EQ(tree.size(), 12U);
  EXPECT_EQ(tree[kClipChild].description, "") << "the copy button says nothing of colours";
}

TEST_F(WindowsScreenReaderTest, DefaultActionsChooseAndCopyLikeClicks) {
  ASSERT_TRUE(WaitForClipboardBridge(*app_));
  ASSERT_TRUE(PutOnSelection("before"));
  const std::string checked = AskClient("press 6");  // "Check" on swatch 7
  ASSERT_TRUE(Says(checked, "pressed")) << checked;
  EXPECT_TRUE(Says(checked, "announced 0")) << "the old choice's change\n" << checked;
  EXPECT_TRUE(Says(checked, "announced 6")) << "the new choice's change\n" << checked;
  EXPECT_TRUE(WaitUntil([&] { return Marked(*app_, 6); }));
  EXPECT_TRUE(SwatchesShow(ReadTree(), 6));
  // The copy is said as an alert (ROLE_SYSTEM_ALERT) with what was copied.
  const std::string copied = AskClient("press " + std::to_string(kClipChild) + " alerts 1");
  EXPECT_TRUE(Says(copied, "pressed")) << copied;
  EXPECT_TRUE(Says(copied, "alert 8|Copied colour code 7")) << copied;
  EXPECT_TRUE(WaitUntil([] { return ReadSelection("UTF8_STRING") == std::string(1, '\x07'); }));
}

}  // namespace
}  // namespace e2e
