// The announcer tells each change of the choice once, for exactly the controls whose chosen
// state changed, and passes every event on unchanged.
#include "app/announcer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// A program whose choice moves to the clicked control, and whose key 'x' moves it to 2.
class ChoosingSink final : public EventSink {
 public:
  void Click(int control) override { chosen = control; }
  void KeyPress(std::int16_t& key_ascii) override {
    if (key_ascii == 'x') {
      chosen = 2;
      key_ascii = 0;
    }
  }
  bool IsChosen(int control) const override { return control == chosen; }
  int chosen = 0;
};

class AnnouncerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    announcer_.Attach(program_, {0, 1, 2, 3}, [this](int control) { told_.push_back(control); });
  }
  std::vector<int> Told() {
    std::vector<int> told;
    told.swap(told_);
    return told;
  }
  ChoosingSink program_;
  AnnouncingSink announcer_;
  std::vector<int> told_;
};

TEST_F(AnnouncerTest, TellsEachChangeOnceForTheControlsThatChanged) {
  announcer_.Load();
  EXPECT_EQ(Told(), (std::vector<int>{0}));  // the first choice, once the program has loaded
  announcer_.Click(3);
  EXPECT_EQ(Told(), (std::vector<int>{0, 3}));
  announcer_.Click(3);  // no change: nothing to tell
  announcer_.Paint(1);
  EXPECT_EQ(Told(), (std::vector<int>{}));
  std::int16_t key = 'x';
  announcer_.KeyPress(key);
  EXPECT_EQ(key, 0);  // the program's answer reaches the caller
  EXPECT_EQ(Told(), (std::vector<int>{2, 3}));
  announcer_.Click(7);  // not one of the choices: only the one that lost it is told
  EXPECT_EQ(Told(), (std::vector<int>{2}));
  EXPECT_TRUE(announcer_.IsChosen(7));
}

}  // namespace
}  // namespace tk
