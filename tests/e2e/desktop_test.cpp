// What a user of one of the desktops most people run meets, step by step, in one session of
// it (the whole test process; see desktop_session.h). Each step starts the program afresh.
// A step that this session cannot take from outside says so by name and does the rest.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/desktop_session.h"
#include "tests/e2e/layout.h"

namespace e2e {
namespace {

std::string Code(int swatch) { return {static_cast<char>(swatch + 1)}; }

void NotDone(const std::string& what, const std::string& why) {
  std::cout << "[ NOT DONE ] " << what << ": " << why << "\n";
  ::testing::Test::RecordProperty("not_done", what + ": " + why);
}

// Whether every client that reads the clipboard gets `code` in every format, once the copy has
// landed; says who saw what otherwise.
::testing::AssertionResult EveryReaderHas(const std::optional<std::string>& code) {
  std::string seen;
  bool all = true;
  for (const Reader& reader : DesktopSession::Get().Readers()) {
    const auto formats = reader.read();
    if (code && formats.empty()) {
      all = false;
      seen += reader.name + " was offered nothing; ";
    }
    for (const auto& [format, text] : formats) {
      if (text != code) {
        all = false;
        seen +=
            reader.name + " read " + format + " as " +
            (text ? "\"" + *text + "\" (" + std::to_string(text->size()) + " bytes)" : "nothing") +
            "; ";
      }
    }
  }
  return all ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << seen;
}

// Does `copy`, until every reader has `code`. Under Wine the bridge between the Windows and the
// X clipboards comes up a moment after the window, and a copy before it is lost; a read may be
// refused for a moment after a copy, and a Wayland compositor's bridge from X, refused once,
// passes on nothing for that copy: the copy is done again.
::testing::AssertionResult CopyReachesEveryone(const Shown& program,
                                               const std::function<void()>& copy, int swatch) {
  ::testing::AssertionResult last = ::testing::AssertionFailure();
  const bool landed = WaitUntil(
      [&] {
        copy();
        program.Settle();
        return WaitUntil([&] { return static_cast<bool>(last = EveryReaderHas(Code(swatch))); },
                         Target().wine ? 5000ms : 15000ms);
      },
      45000ms);
  return landed ? ::testing::AssertionSuccess() : last;
}

struct Step {
  const char* name;
  void (*run)(Shown& program);
};
void PrintTo(const Step& step, std::ostream* out) { *out << step.name; }

// The window's picture once it has stopped changing (the Windows build draws its first one
// control by control).
Shot StillPicture(const Shown& program) {
  return StillShot([&] { return program.Grab(); }, 300ms);
}

void SizePlaceTitleAndIcon(Shown& program) {
  EXPECT_EQ(program.Size(), kWindowSize);
  if (const std::optional<std::pair<int, int>> place = program.Place()) {
    EXPECT_EQ(*place, std::pair(expected::kWindow.left, expected::kWindow.top));
  } else {
    NotDone("its place", "a Wayland window does not choose its place; the compositor does");
  }
  EXPECT_EQ(program.Title(), "Hueplate");
  // Both the title bar's size and the task switcher's.
  const std::optional<std::string> icon = program.Icon();
  if (!icon) {
    NotDone("its icon", "this desktop shows no icon for a window");
    return;
  }
  EXPECT_NE(icon->find("16x16"), std::string::npos) << "the icon: \"" << *icon << "\"";
  EXPECT_NE(icon->find("32x32"), std::string::npos) << "the icon: \"" << *icon << "\"";
}

void NoMaximise(Shown& program) {
  EXPECT_FALSE(program.OffersMaximise());
  const Shot before = StillPicture(program);
  if (const auto why = program.AskMaximise()) {
    NotDone("a maximise request", *why);
    return;
  }
  EXPECT_EQ(program.Size(), kWindowSize);
  EXPECT_TRUE(program.Grab() == before) << "the picture changed";
}

// ChooseSwatch, saying when it fails whether the window drew the mark that the screen lacks.
::testing::AssertionResult Chooses(const Shown& program, int swatch) {
  if (ChooseSwatch(program, swatch)) {
    return ::testing::AssertionSuccess();
  }
  const int x = SwatchX(8);
  const int y = SwatchY(swatch, 8);
  const std::optional<Rgb> own = program.OwnPixel(x, y);
  return ::testing::AssertionFailure()
         << "the screen shows swatch " << swatch << "'s mark pixel as "
         << ToString(program.Pixel(x, y)) << ", the window's own picture as "
         << (own ? ToString(*own) : "(not kept apart)") << "; marked, it is "
         << ToString(Inverse(PlainPixel(program, swatch)));
}

void AClickMarks(Shown& program) {
  EXPECT_TRUE(Chooses(program, 4));
  EXPECT_TRUE(Chooses(program, 7));
  EXPECT_TRUE(Chooses(program, 0));
}

void ThePaletteSwitches(Shown& program) {
  const auto shows = [&](int palette) {
    return PlainPixel(program, 3) ==
           FromColorValue(kPalettes[static_cast<std::size_t>(palette)][3]);
  };
  program.Click(kOptionX, kOptionY[1], 1);
  EXPECT_TRUE(WaitUntil([&] { return shows(1); })) << "to trigger text";
  program.Click(kOptionX, kOptionY[0], 1);
  EXPECT_TRUE(WaitUntil([&] { return shows(0); })) << "back to briefing";
}

// A click on the third swatch, then the c key: its code reaches every reader.
::testing::AssertionResult ClickSwatchThenKeyCopies(Shown& program) {
  return CopyReachesEveryone(
      program,
      [&] {
        ClickSwatch(program, 2);
        program.WaitForKeyboard();
        ScreenKey("c");
      },
      2);
}

void AClickAndCCopyOneByte(Shown& program) {
  ASSERT_TRUE(Chooses(program, 5));
  EXPECT_TRUE(CopyReachesEveryone(
      program, [&] { ClickClip(program); }, 5))
      << "after a click on Clip";
  // A reader may take the keyboard while it reads (wl-paste does under GNOME); a click on a
  // swatch gives it back.
  EXPECT_TRUE(ClickSwatchThenKeyCopies(program)) << "after the c key";
}

void FocusComesBack(Shown& program) {
  if (DesktopSession::Get().kind().Weston()) {
    NotDone("focus coming back",
            "the other window is an X client, and Weston's session has no "
            "X server");
    return;
  }
  const OtherWindow other("another window", 620, 400);
  ASSERT_TRUE(other.TakeFocus()) << "the other window never got the keyboard";
  if (!ChooseSwatch(program, 6)) {
    Shot(0, 0, 1024, 768).Save("desktop-click-back");
    FAIL() << "the click back on the window chose nothing (screen: desktop-click-back)";
  }
  // A reader that has to be in front to read takes the keyboard: a copy tried again clicks first.
  bool first = true;
  EXPECT_TRUE(CopyReachesEveryone(
      program,
      [&] {
        if (!std::exchange(first, false)) {
          ClickSwatch(program, 6);
          program.WaitForKeyboard();
        }
        ScreenKey("c");
      },
      6))
      << "c typed after the click";
}

void MinimiseAndRestore(Shown& program) {
  program.MovePointerAway();  // restored, the window may show it in another shape
  const Shot before = StillPicture(program);
  if (const auto why = program.Minimise()) {
    NotDone("minimise and restore", *why);
    return;
  }
  ASSERT_FALSE(program.Restore().has_value());
  EXPECT_EQ(program.Size(), kWindowSize);
  const bool same = WaitUntil([&] { return program.Grab() == before; });
  if (!same) {
    before.Save("desktop-before-minimise");
    program.Grab().Save("desktop-after-restore");
  }
  EXPECT_TRUE(same)
      << "the picture changed (shots: desktop-before-minimise, desktop-after-restore)";
}

// GNOME's shell and Weston keep what was copied when its owner goes; a bare KWin (without
// Plasma's clipboard tool) does not, and nothing is left to read.
void TheClipboardAfterExit(Shown& program) {
  ASSERT_TRUE(Chooses(program, 7));
  const auto click_clip = [&] { ClickClip(program); };
  ASSERT_TRUE(CopyReachesEveryone(program, click_clip, 7));
  ASSERT_TRUE(program.CloseEnds());
  const bool kept = DesktopSession::Get().kind().Gnome() || DesktopSession::Get().kind().Weston();
  EXPECT_TRUE(WaitUntil([&] {
    return static_cast<bool>(EveryReaderHas(kept ? std::optional(Code(7)) : std::nullopt));
  })) << EveryReaderHas(kept ? std::optional(Code(7)) : std::nullopt).message();
}

// The window in a state the compositor gives it, and back: meanwhile it shows the design at its
// place on black, larger than the design, where a click marks and a copy lands; back, it has
// the design's size again, and a click and a key copy as before.
void InAStateAndBack(Shown& program, Shown::Change change, const std::string& what) {
  program.MovePointerAway();
  const Shot before = StillPicture(program);
  if (const auto why = program.Toggle(change)) {
    NotDone(what, *why);
    return;
  }
  const auto [width, height] = program.Size();
  EXPECT_GT(width, kWindowWidth);
  EXPECT_GT(height, kWindowHeight);
  const Shot in = StillPicture(program);
  const bool same = in.SamePicture(before);
  if (!same) {
    before.Save("desktop-before-" + what);
    in.Save("desktop-in-" + what);
  }
  EXPECT_TRUE(same) << "the design changed (shots: desktop-before-" << what << ", desktop-in-"
                    << what << ")";
  // Beside the design, below it, and at the right and bottom edges of the window.
  for (const auto& [x, y] : {std::pair{kWindowWidth + 20, kWindowHeight / 2},
                             std::pair{kWindowWidth / 2, kWindowHeight + 20},
                             std::pair{width - 1, height / 2}, std::pair{width / 2, height - 1}}) {
    EXPECT_EQ(ToString(program.Pixel(x, y)), ToString(Rgb{})) << "at " << x << "," << y;
  }
  ASSERT_TRUE(Chooses(program, 4));
  const auto click = [&] { ClickClip(program); };
  EXPECT_TRUE(CopyReachesEveryone(program, click, 4)) << "in the state";
  ASSERT_TRUE(Chooses(program, 0));  // the first swatch marked, as the window is found by
  ASSERT_FALSE(program.Toggle(change).has_value());
  EXPECT_EQ(program.Size(), kWindowSize) << "back";
  EXPECT_TRUE(ClickSwatchThenKeyCopies(program)) << "back, after the c key";
}

void MaximiseByTheFrame(Shown& program) {
  InAStateAndBack(program, Shown::Change::MaximiseByFrame, "maximise-by-frame");
}
void MaximiseByTheKey(Shown& program) {
  InAStateAndBack(program, Shown::Change::MaximiseByKey, "maximise-by-key");
}
void FullScreenAndBack(Shown& program) {
  InAStateAndBack(program, Shown::Change::FullScreenByKey, "full-screen");
}

constexpr Step kSteps[] = {
    {"SizePlaceTitleAndIcon", SizePlaceTitleAndIcon},
    {"NoMaximise", NoMaximise},
    {"AClickMarks", AClickMarks},
    {"ThePaletteSwitches", ThePaletteSwitches},
    {"AClickAndCCopyOneByte", AClickAndCCopyOneByte},
    {"FocusComesBack", FocusComesBack},
    {"MinimiseAndRestore", MinimiseAndRestore},
    {"MaximiseByTheFrame", MaximiseByTheFrame},
    {"MaximiseByTheKey", MaximiseByTheKey},
    {"FullScreenAndBack", FullScreenAndBack},
    {"TheClipboardAfterExit", TheClipboardAfterExit},
};

class DesktopTest : public ::testing::TestWithParam<Step> {};

TEST_P(DesktopTest, Step) {
  const DesktopSession& session = DesktopSession::Get();
  if (!session.Unavailable().empty()) {
    GTEST_SKIP() << session.Unavailable();
  }
  const std::unique_ptr<Shown> program = session.Start();
  GetParam().run(*program);
}

INSTANTIATE_TEST_SUITE_P(Steps, DesktopTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
