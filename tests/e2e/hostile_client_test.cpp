// Other X clients asking for the clipboard in malformed ways while the program owns it: the
// program answers or refuses each request and stays alive, quiet and exact.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/extension_hiding_proxy.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {
namespace {

using internal::D;

Atom A(const char* name) { return XInternAtom(D(), name, False); }

// A client window that asks the clipboard's owner for conversions, as a paste target does.
class Requestor {
 public:
  Requestor() : window_(XCreateSimpleWindow(D(), DefaultRootWindow(D()), 0, 0, 1, 1, 0, 0, 0)) {}
  ~Requestor() { XDestroyWindow(D(), window_); }
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;

  // A MULTIPLE request whose property holds `atoms` (target, property, target, ...).
  void AskMultiple(const std::vector<Atom>& atoms) const {
    const Atom property = A("HUEPLATE_TEST_MULTIPLE");
    if (atoms.empty()) {
      XDeleteProperty(D(), window_, property);
    } else {
      XChangeProperty(D(), window_, property, A("ATOM_PAIR"), 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(atoms.data()),
                      static_cast<int>(atoms.size()));
    }
    Ask(A("MULTIPLE"), property);
  }
  void Ask(Atom target, Atom property) const {
    XConvertSelection(D(), A("CLIPBOARD"), target, property, window_, CurrentTime);
  }

  // The property named by the owner's answer (None: refused); nullopt when none came.
  std::optional<Atom> Answer() const {
    XSync(D(), False);
    std::optional<Atom> property;
    WaitUntil([&] {
      XEvent event;
      if (XCheckTypedWindowEvent(D(), window_, SelectionNotify, &event) == True) {
        property = event.xselection.property;
      }
      return property.has_value();
    });
    return property;
  }
  // The text in `property`, as the owner wrote it.
  std::string Read(Atom property) const {
    return TextProperty(window_, XGetAtomName(D(), property));
  }
  std::vector<long> Items(const char* property) const {
    return CardinalProperty(window_, property);
  }
  XWindow window() const { return window_; }

 private:
  XWindow window_;
};

class HostileClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "under Wine the X clipboard is Wine's, not the program's";
    }
    app_.emplace(Environment() + Target().command + " 2>" + log_);
    ASSERT_TRUE(ShowsFirstPicture(*app_));
    ClickSwatch(*app_, 4);
    ClickClip(*app_);
    ASSERT_TRUE(WaitUntil([] { return ReadSelection("UTF8_STRING") == "\x05"; }));
  }
  void TearDown() override {
    app_.reset();
    std::remove(log_.c_str());
  }
  // What the program's command line is run with.
  virtual std::string Environment() const { return {}; }

  // Alive, answering and exact: a fresh copy arrives whole.
  void ExpectStillExact() {
    ASSERT_TRUE(app_->Running()) << "the program died";
    EXPECT_TRUE(ChooseAndCopy(*app_, 6));
    EXPECT_EQ(ReadSelection("STRING"), "\x07");
  }
  long LoggedLines() const {
    std::ifstream log(log_);
    return std::count(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>(), '\n');
  }

  std::string log_ = "/tmp/hueplate-hostile-" + std::to_string(getpid()) + ".log";
  std::optional<App> app_;
};

// A well-formed MULTIPLE still gets every pair converted.
TEST_F(HostileClientTest, AWellFormedMultipleIsAnswered) {
  const Requestor requestor;
  requestor.AskMultiple({A("UTF8_STRING"), A("HUEPLATE_ONE"), A("STRING"), A("HUEPLATE_TWO")});
  const std::optional<Atom> answer = requestor.Answer();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, A("HUEPLATE_TEST_MULTIPLE"));
  EXPECT_EQ(requestor.Read(A("HUEPLATE_ONE")), "\x05");
  EXPECT_EQ(requestor.Read(A("HUEPLATE_TWO")), "\x05");
}

struct Malformed {
  const char* name;
  std::vector<const char*> atoms;  // the MULTIPLE property's content, `repeat` times over;
  int repeat = 1;                  // nothing at all: no property
};
void PrintTo(const Malformed& m, std::ostream* out) { *out << m.name; }

class MalformedMultipleTest : public HostileClientTest,
                              public ::testing::WithParamInterface<Malformed> {};

// Each request is refused (property None), thousands of them kill nothing, and the next copy
// is exact.
TEST_P(MalformedMultipleTest, IsRefusedAndHarmsNothing) {
  const Malformed& m = GetParam();
  std::vector<Atom> atoms;
  for (int i = 0; i < m.repeat; ++i) {
    for (const char* name : m.atoms) {
      atoms.push_back(A(name));
    }
  }
  const Requestor requestor;
  requestor.AskMultiple(atoms);
  EXPECT_EQ(requestor.Answer(), std::optional<Atom>(None));
  for (int i = 0; i < 2000; ++i) {
    requestor.Ask(A("MULTIPLE"), A("HUEPLATE_TEST_MULTIPLE"));
  }
  XSync(D(), False);
  ExpectStillExact();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MalformedMultipleTest,
    ::testing::Values(Malformed{"OddAtomCount", {"UTF8_STRING", "HUEPLATE_ONE", "TARGETS"}},
                      Malformed{"SingleAtom", {"UTF8_STRING"}}, Malformed{"NoProperty", {}},
                      Malformed{"HugeOddCount", {"UTF8_STRING", "HUEPLATE_ONE", "STRING"}, 50001},
                      Malformed{"HugeCount", {"UTF8_STRING", "HUEPLATE_ONE"}, 100000}),
    [](const auto& info) { return std::string(info.param.name); });

// Requests naming atoms that do not exist, selections the program does not hold, windows that
// are gone: each is refused without a word on the program's error output.
TEST_F(HostileClientTest, AFloodOfBogusRequestsIsAnsweredQuietly) {
  const Requestor requestor;
  const Atom bogus = 0x3FFFFFF0;  // no atom has that number
  for (int i = 0; i < 5000; ++i) {
    requestor.Ask(bogus, A("HUEPLATE_ONE"));
    requestor.Ask(A("UTF8_STRING"), bogus);
    requestor.AskMultiple({A("UTF8_STRING"), bogus});
    requestor.AskMultiple({bogus, A("HUEPLATE_ONE")});
  }
  XSync(D(), False);
  ExpectStillExact();
  EXPECT_LE(LoggedLines(), 5) << "the program complained about other clients' requests";
}

// Requests for the clipboard by the million, each from a window made, asking and destroyed at
// once: the window answers and copies right after, says nothing about them, and gives back
// the memory the toolkit took for them meanwhile.
TEST_F(HostileClientTest, AFloodOfRequestsFromWindowsGoneIsAnswered) {
  const long before = LoggedLines();
  const long resident = app_->ResidentKilobytes();
  const Window root = DefaultRootWindow(D());
  const Atom clipboard = A("CLIPBOARD");
  const Atom text = A("UTF8_STRING");
  const Atom property = A("HUEPLATE_TEST_FLOOD");
  // The sanitized build holds each event's memory back a while, and would grow by a gigabyte.
  const int requests = Target().sanitized ? 250000 : 1000000;
  for (int i = 1; i <= requests; ++i) {
    const Window gone = XCreateSimpleWindow(D(), root, 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(D(), clipboard, text, property, gone, CurrentTime);
    XDestroyWindow(D(), gone);
    if (i % 10000 == 0) {
      XFlush(D());
    }
  }
  XSync(D(), False);
  app_->Ping();
  ExpectStillExact();
  EXPECT_LE(LoggedLines() - before, 1) << "the program complained about the requests";
  if (!Target().sanitized) {  // the sanitizer holds freed memory back on purpose
    constexpr long kMoreAtMost = 48L * 1024;
    EXPECT_TRUE(WaitUntil([&] { return app_->ResidentKilobytes() < resident + kMoreAtMost; }))
        << app_->ResidentKilobytes() << " kB resident, " << resident << " kB before";
  }
}

// A drag that claims to come from the program's own window, sent by another client: the
// window still takes clicks and copies after it.
TEST_F(HostileClientTest, ADragClaimingToBeTheProgramsOwnChangesNothing) {
  const Window window = app_->window();
  for (const char* type : {"XdndEnter", "XdndPosition", "XdndLeave"}) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = A(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window);
    event.xclient.data.l[1] = 5L << 24;                            // protocol version 5
    event.xclient.data.l[2] = static_cast<long>(A("text/plain"));  // XdndEnter's first type
    XSendEvent(D(), window, False, NoEventMask, &event);
  }
  XSync(D(), False);
  ASSERT_TRUE(ChooseSwatch(*app_, 2)) << "the click was ignored";
  ExpectStillExact();
}

// A client message carries its sender's time stamp: WM_TAKE_FOCUS and _XEMBED ones stamped
// three hours ahead of the server's clock cost no copy.
TEST_F(HostileClientTest, AStampFromTheFutureCostsNoCopy) {
  const Window window = app_->window();
  const long ahead = (internal::ServerTime() + 3L * 60 * 60 * 1000) & 0xFFFFFFFFL;
  internal::SendClientMessage(D(), window, NoEventMask, window, "WM_PROTOCOLS",
                              {static_cast<long>(A("WM_TAKE_FOCUS")), ahead, 0, 0, 0});
  internal::SendClientMessage(D(), window, NoEventMask, window, "_XEMBED",
                              {ahead, 1 /* XEMBED_WINDOW_ACTIVATE */, 0, 0, 0});
  XSync(D(), False);
  app_->Ping();
  ASSERT_TRUE(PutOnSelection("before"));  // the program must claim the clipboard anew
  ExpectStillExact();
}

// An X server without the SYNC extension, where the program cannot ask the server's clock.
class WithoutSyncTest : public HostileClientTest {
 protected:
  std::string Environment() const override { return "env DISPLAY=" + proxy_.name() + " "; }
  ExtensionHidingProxy proxy_{"SYNC"};
};

// Every window manager sends WM_TAKE_FOCUS at each change of focus: those on time, and those
// (and _XEMBED ones) stamped hours ahead, leave the window working and copying.
TEST_F(WithoutSyncTest, StampsOnTimeAndFromTheFutureCostNoCopy) {
  const Window window = app_->window();
  const long now = internal::ServerTime();
  const long ahead = (now + 3L * 60 * 60 * 1000) & 0xFFFFFFFFL;
  for (const long stamp : {now, ahead}) {
    internal::SendClientMessage(D(), window, NoEventMask, window, "WM_PROTOCOLS",
                                {static_cast<long>(A("WM_TAKE_FOCUS")), stamp, 0, 0, 0});
    internal::SendClientMessage(D(), window, NoEventMask, window, "_XEMBED",
                                {stamp, 1 /* XEMBED_WINDOW_ACTIVATE */, 0, 0, 0});
  }
  XSync(D(), False);
  app_->Ping();
  ASSERT_TRUE(PutOnSelection("before"));
  ExpectStillExact();
}

// Client messages of types no one defined, each of its own: the toolkit's word on them costs
// one line on the error output, not one a message.
TEST_F(HostileClientTest, UnknownClientMessagesCostOneLine) {
  const long before = LoggedLines();
  const Window window = app_->window();
  for (int i = 0; i < 200; ++i) {
    const std::string type = "HUEPLATE_TEST_NOISE_" + std::to_string(i);
    internal::SendClientMessage(D(), window, NoEventMask, window, type.c_str(), {i, 0, 0, 0, 0});
  }
  XSync(D(), False);
  app_->Ping();
  EXPECT_LE(LoggedLines() - before, 1);
  ExpectStillExact();
}

void SendProtocol(Window window, const char* protocol) {
  internal::SendClientMessage(D(), window, NoEventMask, window, "WM_PROTOCOLS",
                              {static_cast<long>(A(protocol)), CurrentTime, 0, 0, 0});
}

// WM_PROTOCOLS messages of protocols the window does not list, such as the context help of a
// window with a help button: they change nothing, and the next click chooses.
TEST_F(HostileClientTest, AProtocolTheWindowDoesNotListChangesNothing) {
  for (const char* protocol : {"_NET_WM_CONTEXT_HELP", "HUEPLATE_TEST_PROTOCOL"}) {
    SendProtocol(app_->window(), protocol);
  }
  XSync(D(), False);
  app_->Ping();
  ExpectStillExact();
}

// Protocols no one defined, by the hundred thousand, cost no line a message on the error
// output; nor when another client has made the window list one: the toolkit's word on what it
// does not know is said once.
TEST_F(HostileClientTest, UnknownProtocolsCostOneLine) {
  const long before = LoggedLines();
  const Window window = app_->window();
  for (int i = 0; i < 100000; ++i) {
    SendProtocol(window, "HUEPLATE_TEST_UNLISTED");
  }
  const Atom listed = A("HUEPLATE_TEST_LISTED");
  XChangeProperty(D(), window, A("WM_PROTOCOLS"), XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&listed), 1);
  for (int i = 0; i < 1000; ++i) {
    SendProtocol(window, "HUEPLATE_TEST_LISTED");
  }
  XSync(D(), False);
  app_->Ping();
  EXPECT_LE(LoggedLines() - before, 1);
  ExpectStillExact();
}

// Another client that takes the clipboard over and over, as fast as it can, on a connection
// of its own, while it lives.
class ClipboardContender {
 public:
  ClipboardContender() : display_(XOpenDisplay(XServer::Get().name().c_str())) {
    if (display_ == nullptr) {
      throw std::runtime_error("the contender cannot open the display");
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    XSync(display_, False);
    thread_ = std::thread([this] {
      for (long i = 1; !stop_; ++i) {
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XFlush(display_);
        if (i % 10000 == 0) {
          XSync(display_, True);  // keeps its own queue short
        }
      }
    });
  }
  ~ClipboardContender() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
  }
  ClipboardContender(const ClipboardContender&) = delete;
  ClipboardContender& operator=(const ClipboardContender&) = delete;

 private:
  Display* display_;
  Window window_ = 0;
  Atom clipboard_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// With the clipboard taken from under many tries (four clients taking it as fast as they can),
// copies fail and are tried again: that costs a line on the error output per copy at most, and
// the toolkit's complaint about each refused try is not among them.
TEST_F(HostileClientTest, AContestedClipboardCostsALineACopyAtMost) {
  const long before = LoggedLines();
  {
    const ClipboardContender contenders[4];
    for (int press = 1; press <= 8; ++press) {
      app_->Type("c");
      app_->Ping();
    }
  }
  ExpectStillExact();  // the copy after these arrives once every one of them is over
  EXPECT_LE(LoggedLines() - before, 8);
  std::ifstream log(log_);
  const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(said.find("Cannot set X11 selection owner"), std::string::npos)
      << "the toolkit's word on each try is passed on:\n"
      << said;
}

}  // namespace
}  // namespace e2e
