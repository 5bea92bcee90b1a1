// What another Windows program may send the Windows build under Wine (the post_message helper):
// a scale change it made up, with any DPI and any pointer in place of the suggested rectangle,
// and a message too large for the queue. The window stays where it was, at its size, and the
// next copy is exact; a queue that fails is never taken for the window being closed.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

constexpr const char* kDpiChanged = "0x2e0";  // WM_DPICHANGED

struct MadeUpScale {
  const char* wparam;  // the DPI twice, in its two halves
  const char* lparam;  // where the suggested rectangle would be
};

// DPI 0 and 1 (a store of no pixels), 65535 and 2000 (far too many), the DPI the window has,
// each with a pointer into nothing or into memory the program did not give.
constexpr MadeUpScale kMadeUpScales[] = {
    {"0x00000000", "0"},          {"0x00010001", "0"},          {"0xffffffff", "0"},
    {"0x07d007d0", "0x7ffe0000"}, {"0x00600060", "0x1234"},     {"0x00000000", "0x1234"},
    {"0x00600060", "0x7ffe0000"}, {"0x00900090", "0x7ffe0000"},
};

class PostedMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().post_message.empty()) {
      GTEST_SKIP() << "needs the Windows build and its message helper (--hueplate-post-message)";
    }
  }

  static std::string Post(const std::string& arguments) {
    return Shell(Target().post_message + " " + arguments + " 2>/dev/null").value_or("");
  }
};

TEST_F(PostedMessageTest, AMadeUpScaleChangeMovesAndBreaksNothing) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  const std::pair<int, int> size = app.Size();
  const int left = app.left();
  const int top = app.top();
  for (const MadeUpScale& scale : kMadeUpScales) {
    SCOPED_TRACE(std::string("WM_DPICHANGED ") + scale.wparam + " " + scale.lparam);
    ASSERT_NE(Post(std::string(kDpiChanged) + " " + scale.wparam + " " + scale.lparam).find("done"),
              std::string::npos);
    app.Ping();
    ASSERT_TRUE(app.Running());
    ASSERT_TRUE(app.Viewable());
    EXPECT_EQ(app.Size(), size);
    app.Grab();  // finds where the client area is now
    EXPECT_EQ(app.left(), left);
    EXPECT_EQ(app.top(), top);
  }
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(ChooseAndCopy(app, 5));
}

// The system's question of the window's size limits carries where to write the answer. Another
// program cannot post it with an address of its choosing (the system refuses to post it); were
// it posted, the window must neither write there nor change its size.
TEST_F(PostedMessageTest, AMadeUpSizeQuestionWritesNowhere) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  const std::pair<int, int> size = app.Size();
  for (const char* address : {"0x1234", "0x7ffe0000", "0x10000"}) {
    SCOPED_TRACE(std::string("WM_GETMINMAXINFO at ") + address);
    // "not posted" ends the helper with 1.
    const std::string said =
        Shell(Target().post_message + " 0x24 0 " + address + " 2>/dev/null || true").value_or("");
    EXPECT_TRUE(said.find("not posted") != std::string::npos ||
                said.find("done") != std::string::npos)
        << said;
    app.Ping();
    ASSERT_TRUE(app.Running());
    ASSERT_TRUE(app.Viewable());
    EXPECT_EQ(app.Size(), size);
  }
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(ChooseAndCopy(app, 4));
}

// Wine cannot fetch a message this large: the queue fails to give it. The program serves its
// window on, and copies; it never ends as if its window had been closed.
TEST_F(PostedMessageTest, AMessageTooLargeForTheQueueIsNoClose) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  Post("copydata 4194304");
  app.Ping();
  ASSERT_TRUE(app.Running());
  ASSERT_TRUE(app.Viewable());
  ASSERT_TRUE(PutOnSelection("before"));
  EXPECT_TRUE(ChooseAndCopy(app, 3));
}

// Messages in the range a program numbers its own (WM_APP on), sent to every swatch and the copy
// button with an address in the program's own memory: a page holding a pattern and a page
// given back. Nothing is written there, the mark stays where it was, and copies go on exact.
TEST_F(PostedMessageTest, AnotherProgramsMessageWritesNothingIntoOurs) {
  App app;
  ASSERT_TRUE(ShowsFirstPicture(app));
  ASSERT_TRUE(WaitForClipboardBridge(app));
  ClickSwatch(app, 2);
  ASSERT_TRUE(WaitUntil([&] { return Marked(app, 2); }));
  const std::string report = Post("send-pointers 0x8000 0x8010");
  EXPECT_NE(report.find("9 surfaces"), std::string::npos) << report;
  EXPECT_NE(report.find("untouched"), std::string::npos) << report;
  app.Ping();
  ASSERT_TRUE(app.Running());
  ASSERT_TRUE(app.Viewable());
  EXPECT_TRUE(Marked(app, 2)) << DescribeSwatches(app);
  ASSERT_TRUE(PutOnSelection("before"));
  app.Focus();
  EXPECT_TRUE(CopyLands(app, "\x03", [&] { app.Type("c"); }));
  EXPECT_TRUE(ChooseAndCopy(app, 6));
}

}  // namespace
}  // namespace e2e
