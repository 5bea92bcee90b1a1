// The Qt clipboard port on a real QClipboard (offscreen: the in-process clipboard).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include "toolkit/qt/qt_clipboard_port.h"

namespace {

using namespace std::chrono_literals;

TEST(QtClipboardTest, SetsTheOneCharacterAndClearsEveryFormat) {
  tk::qt::QtClipboardPort port;
  QClipboard* clipboard = QGuiApplication::clipboard();
  auto* picture = new QMimeData;
  picture->setData("image/png", "\x89PNG");
  picture->setText("and some text");
  clipboard->setMimeData(picture);

  ASSERT_TRUE(port.TryClear());
  EXPECT_TRUE(clipboard->mimeData()->formats().isEmpty());

  for (const char code : {'\x01', '\x08'}) {
    ASSERT_TRUE(port.TrySetText(std::string(1, code)));
    EXPECT_EQ(clipboard->text(), QString(QChar(code)));
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList{"text/plain"});
  }
}

// A pause waits its time and keeps the event loop turning, so the window still draws.
TEST(QtClipboardTest, PauseKeepsTheEventLoopTurning) {
  tk::qt::QtClipboardPort port;
  bool timer_ran = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] { timer_ran = true; });
  timer.start(0);
  QElapsedTimer clock;
  clock.start();
  port.Pause(40ms);
  EXPECT_GE(clock.elapsed(), 35);  // whole milliseconds, counted from before the call
  EXPECT_TRUE(timer_ran);
}

}  // namespace
