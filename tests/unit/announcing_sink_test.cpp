// The announcer tells each change of the choice once, for exactly the controls whose chosen
// state changed, and each change of what a choice shows; it passes every event on unchanged.
#include "toolkit/announcing_sink.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tk {
namespace {

// A program whose choice moves to the clicked control, whose key 'x' moves it to 2, and whose
// key 'p' switches palettes, which changes what choices 1 and 3 show.
class ChoosingSink final : public EventSink {
 public:
  void Click(int control) override { chosen = control; }
  void KeyPress(std::int16_t& key_ascii) override {
    if (key_ascii == 'x') {
      chosen = 2;
      key_ascii = 0;
    } else if (key_ascii == 'p') {
      palette = 1 - palette;
    }
  }
  bool IsChosen(int control) const override { return control == chosen; }
  std::string Describe(int control) const {
    return control % 2 == 1 ? "colour " + std::to_string(palette) : "the same";
  }
  int chosen = 0;
  int palette = 0;
};

using Change = AnnouncingSink::Change;

class AnnouncerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    announcer_.Attach(
        program_, {0, 1, 2, 3}, [this](int control) { return program_.Describe(control); },
        [this](int control, Change change) {
          (change == Change::Chosen ? told_ : described_).push_back(control);
        });
  }
  static std::vector<int> Take(std::vector<int>& from) { return std::exchange(from, {}); }
  std::vector<int> Told() { return Take(told_); }
  std::vector<int> Described() { return Take(described_); }
  ChoosingSink program_;
  AnnouncingSink announcer_;
  std::vector<int> told_;
  std::vector<int> described_;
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
  EXPECT_EQ(Described(), (std::vector<int>{}));  // none of that changed what a choice shows
}

TEST_F(AnnouncerTest, TellsWhatAChoiceShowsWhenItChangesButNotAtLoading) {
  announcer_.Load();
  EXPECT_EQ(Described(), (std::vector<int>{}));  // the first descriptions are no change
  std::int16_t key = 'p';
  announcer_.KeyPress(key);
  EXPECT_EQ(key, 'p');
  EXPECT_EQ(Described(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Told(), (std::vector<int>{0}));  // only the first choice, at loading
  announcer_.Paint(kWindowId);
  EXPECT_EQ(Described(), (std::vector<int>{}));
  announcer_.KeyPress(key);
  EXPECT_EQ(Described(), (std::vector<int>{1, 3}));
}

// Between a window's controls and the program: the relay's events reach the program through
// the announcer, which announces the design's choices and no other control.
TEST(InterposeTest, TheRelayReachesTheProgramThroughTheAnnouncer) {
  ControlDesign choice;
  choice.role = AccessibleRole::Choice;
  const std::array<ControlDesign, 3> controls{choice, ControlDesign{}, choice};
  WindowDesign design;
  design.controls = controls;
  ChoosingSink program;
  AnnouncingSink announcer;
  EventRelay relay;
  std::vector<int> told;
  Interpose(
      announcer, relay, program, design, [](int) { return std::string(); },
      [&](int control, Change) { told.push_back(control); });
  relay.sink->Load();
  EXPECT_EQ(told, (std::vector<int>{0}));
  relay.sink->Click(1);  // not a choice: only the one that lost it is told
  EXPECT_EQ(program.chosen, 1);
  EXPECT_EQ(told, (std::vector<int>{0, 0}));
  relay.sink->Click(2);
  EXPECT_EQ(told, (std::vector<int>{0, 0, 2}));
}

}  // namespace
}  // namespace tk
