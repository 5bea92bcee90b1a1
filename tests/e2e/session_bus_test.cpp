// A session bus that does not answer: a socket that accepts and never says a word, and a bus
// whose accessibility broker takes calls and never answers them. The Linux build still shows its
// window at once, says in one line that it starts without screen reader support, and copies.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_session.h"

namespace e2e {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SessionBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "the Linux build's session bus";
    }
  }
  void TearDown() override {
    std::remove(log_.c_str());
    std::remove(socket_.c_str());
  }

  // The program on that bus; the window shows (App waits for it), the one line is said and a
  // copy arrives.
  void ExpectStartedWithoutIt(const std::string& address) {
    std::optional<App> started;
    try {
      started.emplace("env DBUS_SESSION_BUS_ADDRESS=" + address + " " + Target().command + " 2>" +
                      log_);
    } catch (const std::exception& error) {
      FAIL() << error.what() << "the program said:\n" << Contents(log_);
    }
    App& app = *started;
    ASSERT_TRUE(ShowsFirstPicture(app));
    ASSERT_TRUE(PutOnSelection("before"));
    EXPECT_TRUE(ChooseAndCopy(app, 4));
    EXPECT_NE(Contents(log_).find("hueplate: the session bus does not answer"), std::string::npos)
        << Contents(log_);
  }

  std::string Name(const char* what) const {
    return "/tmp/hueplate-" + std::string(what) + "-" + std::to_string(getpid());
  }

  std::string log_ = Name("bus-log");
  std::string socket_ = Name("bus");
};

TEST_F(SessionBusTest, ASocketThatNeverAnswersKeepsNoOneWaiting) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 16), 0);  // connections wait in the backlog, never accepted
  ExpectStartedWithoutIt("unix:path=" + socket_);
  close(listener);
}

TEST_F(SessionBusTest, ABrokerThatNeverAnswersKeepsNoOneWaiting) {
  const std::string address = "unix:path=" + socket_;
  Process bus("dbus-daemon --session --nofork --nopidfile --address=" + address);
  ASSERT_TRUE(WaitUntil([&] { return access(socket_.c_str(), F_OK) == 0; }));
  const std::string owned = Name("bus-owner");
  Process owner(std::string(HUEPLATE_SILENT_BUS_OWNER) + " >" + owned,
                {"DBUS_SESSION_BUS_ADDRESS=" + address});
  ASSERT_TRUE(WaitUntil([&] { return Contents(owned) == "owned\n"; })) << Contents(owned);
  ExpectStartedWithoutIt(address);
  std::remove(owned.c_str());
}

}  // namespace
}  // namespace e2e
