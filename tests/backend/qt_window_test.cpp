// The Qt window built from the design: controls, layout, looks and keyboard behaviour.
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <map>
#include <stdexcept>

#include "program/form1.h"
#include "tests/backend/started_window.h"
#include "tests/expected_layout.h"
#include "toolkit/qt/qt_window.h"

namespace {

using tk::qt::QtWindow;

QRect QRectOf(const expected::Rect& r) { return {r.left, r.top, r.width, r.height}; }

// Keeps the control numbers in the order their clicks arrive, so a test can check the sequence and
// the count in one comparison.
class ClickProbe final : public tk::EventSink {
 public:
  void Click(int control) override { clicks.push_back(control); }
  std::vector<int> clicks;
};

// Gives each test its own running window. The members are built before the constructor body, so
// the form has already been shown when the body waits for the platform to expose it. Tests can
// then send input and read geometry at once.
class QtWindowTest : public ::testing::Test {
 protected:
  QtWindowTest() { EXPECT_TRUE(QTest::qWaitForWindowExposed(hueplate_test::FormOf())); }
  // Matches both name and class, so a widget of another class also gives null. GoogleTest's fatal
  // assertions cannot be used in a function that returns a value, so a miss is recorded here and
  // the caller still receives the null pointer.
  template <typename T = QWidget>
  T* Find(const char* name) const {
    T* widget = hueplate_test::FormOf()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Looked up anew on each call, so a key sent to it goes wherever the previous key left the
  // focus. It is null when no widget of the application has the focus.
  QWidget* Focused() const { return QApplication::focusWidget(); }

  // The order of these three matters: started refers to the other two, so it is built last and
  // destroyed first. Its destructor detaches the relay from probe while probe still exists.
  QtWindow window{Form1Design()};
  ClickProbe probe;
  hueplate_test::Started started{window, probe};
};

TEST_F(QtWindowTest, WindowHasItsCaptionPlaceAndFixedSize) {
  QWidget* form = hueplate_test::FormOf();
  EXPECT_EQ(form->windowTitle(), "Hueplate");
  EXPECT_EQ(form->geometry(), QRectOf(expected::kWindow));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(form->minimumSize(), form->size());
  EXPECT_EQ(form->maximumSize(), form->size());
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0, 0, 0));
  const QList<QSize> sizes = form->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

TEST_F(QtWindowTest, EveryControlIsAtItsPlaceWithItsNames) {
  struct Case {
    const char* name;
    QRect pixels;
    const char* spoken;
  };
  const Case cases[] = {
      {"Option10", QRectOf(expected::kOptions[0]), "Mission Briefing Colors"},
      {"Option11", QRectOf(expected::kOptions[1]), "Trigger Text Colors"},
      {"Label1", QRectOf(expected::kLabel), "Invisible"},
      {"Clip", QRectOf(expected::kClip), "Copy into Clipboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* widget = Find(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), c.pixels);
    EXPECT_EQ(widget->accessibleName(), c.spoken);
    EXPECT_TRUE(widget->isVisible());
  }
  // Object names count from 0 and spoken names from 1: Colors0 is read out as "Colour code 1",
  // Colors7 as "Colour code 8".
  for (int i = 0; i < 8; ++i) {  // 32 pixels apart
    QWidget* swatch = Find(("Colors" + std::to_string(i)).c_str());
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->geometry(), QRectOf(expected::Swatch(i)));
    EXPECT_EQ(swatch->accessibleName(), QString("Colour code %1").arg(i + 1));
    EXPECT_TRUE(swatch->isVisible());
  }
}

TEST_F(QtWindowTest, CaptionsAreWhiteOnBlackAndFitWhole) {
  for (const char* name : {"Option10", "Option11", "Label1"}) {
    SCOPED_TRACE(name);
    QWidget* widget = Find(name);
    EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(0, 0, 0));
    // The size hint is the room the widget wants for its whole caption; a wider hint than the
    // widget would mean cut-off text.
    EXPECT_LE(widget->sizeHint().width(), widget->width());
    EXPECT_LE(QFontMetrics(widget->font()).height(), widget->height());
  }
  EXPECT_TRUE(Find<QRadioButton>("Option10")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("Option11")->isChecked());
  const QFont clip_font = Find("Clip")->font();
  EXPECT_TRUE(clip_font.bold());
  // A point is 1/72 inch, so 8.25 * 96 / 72 = 11 pixels.
  EXPECT_EQ(clip_font.pixelSize(), 11);  // 8.25 points at 96 dots per inch
  EXPECT_FALSE(Find("Label1")->font().bold());
}

// Every caption asks for the designed face or, when it is missing, the first installed face
// with its metrics, and gets exactly that face (not one fontconfig substitutes for a missing
// name).
TEST_F(QtWindowTest, CaptionsGetTheFirstInstalledFaceOfTheDesign) {
  const QStringList faces{"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                          "DejaVu Sans"};
  QString expected;
  for (const QString& face : faces) {
    // QFontInfo reports the face the system really picked, so a missing face shows up here under
    // its substitute's name and is passed over.
    if (QFontInfo(QFont(face)).family().compare(face, Qt::CaseInsensitive) == 0) {
      expected = face;
      break;
    }
  }
  if (expected.isEmpty()) {
    GTEST_SKIP() << "none of the designed faces is installed";
  }
  for (const char* name : {"Option10", "Option11", "Label1", "Clip"}) {
    SCOPED_TRACE(name);
    const QFont font = Find(name)->font();
    EXPECT_EQ(font.families(), QStringList{expected});
    EXPECT_EQ(QFontInfo(font).family(), expected);
  }
}

TEST_F(QtWindowTest, TabVisitsSwatchesThenSelectedRadioThenClip) {
  ASSERT_EQ(Focused(), Find("Colors0"));
  std::vector<std::string> visited;
  // Nine presses visit the seven other swatches, the radio group and Clip; two more show the order
  // wrapping round to Colors0. Option11 never appears because the group is a single tab stop.
  for (int i = 0; i < 11; ++i) {
    QTest::keyClick(Focused(), Qt::Key_Tab);
    visited.push_back(Focused()->objectName().toStdString());
  }
  const std::vector<std::string> expected{"Colors1", "Colors2", "Colors3", "Colors4",
                                          "Colors5", "Colors6", "Colors7", "Option10",
                                          "Clip",    "Colors0", "Colors1"};
  EXPECT_EQ(visited, expected);
  // Moving the focus alone must not count as a click.
  EXPECT_TRUE(probe.clicks.empty());
}

TEST_F(QtWindowTest, ArrowKeysInTheGroupSelectAndClickTheOtherButton) {
  Find("Option10")->setFocus();
  struct Case {
    Qt::Key key;
    const char* selected;
    int clicked;
  };
  // Each row starts from the button the row before it selected, so the rows cannot be reordered
  // freely.
  const Case cases[] = {{Qt::Key_Down, "Option11", kOption1_1},
                        {Qt::Key_Up, "Option10", kOption1_0},
                        {Qt::Key_Right, "Option11", kOption1_1},
                        {Qt::Key_Down, "Option10", kOption1_0}};  // wraps around
  for (const Case& c : cases) {
    probe.clicks.clear();
    QTest::keyClick(Focused(), c.key);
    EXPECT_TRUE(Find<QRadioButton>(c.selected)->isChecked()) << c.selected;
    EXPECT_EQ(Focused()->objectName(), c.selected);
    // One key press gives exactly one click, from the newly selected button.
    EXPECT_EQ(probe.clicks, std::vector<int>{c.clicked});
  }
  // Tab now enters the group at the selected button, from either side.
  Find("Colors7")->setFocus();
  QTest::keyClick(Focused(), Qt::Key_Tab);
  EXPECT_EQ(Focused()->objectName(), "Option10");
  // Moves the selection to Option11, so that entering backwards from Clip has a different button
  // to find than the Tab above.
  QTest::keyClick(Focused(), Qt::Key_Down);
  Find("Clip")->setFocus();
  QTest::keyClick(Focused(), Qt::Key_Backtab);
  EXPECT_EQ(Focused()->objectName(), "Option11");
}

TEST_F(QtWindowTest, MouseClicksReachTheSwatchesAndRadioButtons) {
  QTest::mouseClick(Find("Colors4"), Qt::LeftButton, {}, QPoint(12, 12));
  QTest::mouseClick(Find("Option11"), Qt::LeftButton, {}, QPoint(40, 12));
  QTest::mouseClick(Find("Option11"), Qt::LeftButton, {}, QPoint(40, 12));  // again
  EXPECT_EQ(Focused(), Find("Option11"));
  QTest::mouseClick(Find("Label1"), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(Find("Colors2"), Qt::RightButton, {}, QPoint(12, 12));
  // Five mouse clicks give three events: the repeated click on the selected radio button counts,
  // while the label and the right button add nothing.
  EXPECT_EQ(probe.clicks, (std::vector<int>{kColors0 + 4, kOption1_1, kOption1_1}));
}

// Counts the paints of the widgets it watches.
class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++painted[watched];
    }
    // False passes the event on, so the watched widget still paints itself.
    return false;
  }
  std::map<QObject*, int> painted;
};

// Every state the window is given draws every control anew, also where its size stays (Qt on
// Wayland showed a full-screen window's first frame with only the controls that changed). The
// platform's word of a state comes alone here, as it may come there.
TEST_F(QtWindowTest, EveryStateDrawsEveryControl) {
  QWidget* form = hueplate_test::FormOf();
  PaintCounter counter;
  const QList<QWidget*> controls = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* control : controls) {
    control->installEventFilter(&counter);
  }
  // The plain state comes twice, to cover the way back from maximized and from full screen.
  for (const Qt::WindowState state :
       {Qt::WindowMaximized, Qt::WindowNoState, Qt::WindowFullScreen, Qt::WindowNoState}) {
    // Without this, paints from the previous state would satisfy the check for the next one.
    counter.painted.clear();
    // Synchronous delivery has the state change handled before the call returns; no new size is
    // reported with it.
    QWindowSystemInterface::handleWindowStateChanged<QWindowSystemInterface::SynchronousDelivery>(
        form->windowHandle(), state);
    for (QWidget* control : controls) {
      // A hidden control gets no paint events, so waiting for one would only time out.
      if (control->isVisible()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.painted[control] > 0; }))
            << control->objectName().toStdString() << " after state " << state;
      }
    }
  }
}

// Asking for a control as the wrong kind stops with its name, not with a null reference.
TEST_F(QtWindowTest, AControlAskedForAsTheWrongKindIsNamed) {
  try {
    window.RadioAt(kClip);
    // Reached only if nothing was thrown; it ends the test at once.
    FAIL() << "no error";
  } catch (const std::logic_error& error) {
    // The message carries the control's name from the design, not its number.
    EXPECT_STREQ(error.what(), "control Clip is not a radio button");
  }
  try {
    window.SurfaceAt(kOption1_0);
    FAIL() << "no error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "control Option10 is not a drawing surface");
  }
}

}  // namespace
