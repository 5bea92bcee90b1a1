// Buses that keep a caller waiting, in every form a session may name them: the session bus
// (by its address, in any of the forms the D-Bus library reads, or by the runtime folder when
// the address is unset), the accessibility broker on it, and the accessibility bus (named by the
// broker or by the X server's root window). Whatever the bus does (accepts and says nothing,
// lets no one else in, sends junk, streams signals, announces a huge reply), the Linux build
// shows its window within a few seconds, says in one line that it starts without screen reader
// support, leaves no child of its bus check behind, and copies every code at once.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/clipboard_tools.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/x11_internal.h"

namespace e2e {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The processes `pid` has started and not yet waited for, as "pid pid ...".
std::string ChildrenOf(pid_t pid) {
  std::string children;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    children += ProcessFile(task.path() / "children");
  }
  return children;
}

// What a case sets up, and takes down with it.
class Scene {
 public:
  Scene() {
    std::filesystem::create_directories(dir_);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);  // a runtime folder
  }
  ~Scene() {
    stop_ = true;
    for (int fd : fds_) {
      shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& thread : threads_) {
      thread.join();
    }
    for (int fd : fds_) {
      close(fd);
    }
    processes_.clear();
    std::filesystem::remove_all(dir_);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // A socket that lets connections wait in its queue and never takes one.
  std::string SilentSocket(const std::string& name) {
    Listen(name, 16);
    return "unix:path=" + Path(name);
  }

  // A socket whose queue of waiting connections is full: no one else gets in.
  std::string FullSocket(const std::string& name) {
    Listen(name, 0);
    for (int i = 0; i < 4; ++i) {
      const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      const sockaddr_un address = AddressOf(name);
      // Whether a connection gets into the backlog or not, the socket ends up full.
      static_cast<void>(
          connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address));
      fds_.push_back(client);
    }
    return "unix:path=" + Path(name);
  }

  // A TCP listener on the loopback that never takes a connection.
  std::string SilentTcp() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("no loopback listener");
    }
    fds_.push_back(listener);
    return "tcp:host=127.0.0.1,port=" + std::to_string(ntohs(address.sin_port));
  }

  // A socket that takes every connection and answers it with junk, then waits.
  std::string JunkSocket(const std::string& name) {
    const int listener = Listen(name, 16);
    threads_.emplace_back([this, listener] {
      while (!stop_) {
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
          return;
        }
        const char junk[] = "\x7f\x01junk\r\nREJECTED \xff\xfe\r\nDATA zz\r\n";
        [[maybe_unused]] const ssize_t sent = send(client, junk, sizeof junk - 1, MSG_NOSIGNAL);
        fds_.push_back(client);
      }
    });
    return "unix:path=" + Path(name);
  }

  // A real session bus.
  std::string Daemon() {
    std::string address = "unix:path=" + Path("session");
    Start("dbus-daemon --session --nofork --nopidfile --address=" + address, {});
    if (!WaitUntil([&] { return access(Path("session").c_str(), F_OK) == 0; })) {
      throw std::runtime_error("the session bus did not start");
    }
    return address;
  }

  // The fake bus helper in `mode`, started on `bus` (the session bus it uses), once ready.
  void FakeBus(const std::string& mode, const std::string& bus) {
    const std::string said = Path("fake-bus-" + std::to_string(processes_.size()));
    Start(std::string(HUEPLATE_FAKE_BUS) + " " + mode + " >" + said,
          {"DBUS_SESSION_BUS_ADDRESS=" + bus});
    if (!WaitUntil([&] { return Contents(said) == "ready\n"; })) {
      throw std::runtime_error("fake_bus " + mode + " said: " + Contents(said));
    }
  }

  // A silent socket whose address is a whole number of `unit` bytes long.
  std::string SilentSocketInUnitsOf(std::size_t unit) {
    std::string name = "a11y";
    while (("unix:path=" + Path(name)).size() % unit != 0) {
      name += 'y';
    }
    return SilentSocket(name);
  }

  // The X server's root window names an accessibility bus, as any X client may make it do, in
  // items of 8, 16 or 32 bits (the bytes as they are, in the client's byte order).
  void NameOnRootWindow(const std::string& address, int format = 8) {
    const std::size_t unit = static_cast<std::size_t>(format) / 8;
    if (address.size() % unit != 0) {
      throw std::runtime_error("an address of no whole number of items");
    }
    // Xlib takes 32-bit items as longs, 16-bit ones as shorts.
    std::vector<long> longs(address.size() / unit);
    std::vector<short> shorts(address.size() / unit);
    for (std::size_t i = 0; i < longs.size(); ++i) {
      std::uint32_t item = 0;
      std::memcpy(&item, address.data() + (i * unit), unit);
      longs[i] = static_cast<long>(item);
      std::uint16_t half = 0;
      std::memcpy(&half, address.data() + (i * unit), std::min<std::size_t>(unit, 2));
      shorts[i] = static_cast<short>(half);
    }
    const auto* data = format == 32   ? reinterpret_cast<const unsigned char*>(longs.data())
                       : format == 16 ? reinterpret_cast<const unsigned char*>(shorts.data())
                                      : reinterpret_cast<const unsigned char*>(address.data());
    Display* display = XOpenDisplay(XServer::Get().name().c_str());
    const Atom name = XInternAtom(display, "AT_SPI_BUS", False);
    XChangeProperty(display, DefaultRootWindow(display), name, XA_STRING, format, PropModeReplace,
                    data, static_cast<int>(address.size() / unit));
    XCloseDisplay(display);
  }

 private:
  sockaddr_un AddressOf(const std::string& name) const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    Path(name).copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
  }
  int Listen(const std::string& name, int backlog) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(name);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, backlog) != 0) {
      throw std::runtime_error("cannot listen at " + Path(name));
    }
    fds_.push_back(listener);
    return listener;
  }
  void Start(const std::string& command, const std::vector<std::string>& environment) {
    processes_.push_back(std::make_unique<Process>(command, environment));
  }

  std::string dir_ = "/tmp/hueplate-bus-" + std::to_string(getpid());
  std::vector<int> fds_;
  std::vector<std::thread> threads_;
  std::vector<std::unique_ptr<Process>> processes_;
  std::atomic<bool> stop_ = false;
};

struct Setting {
  explicit Setting(std::string environment, std::string wrapper = "", const char* says = "session")
      : environment(std::move(environment)), wrapper(std::move(wrapper)), says(says) {}
  std::string environment;  // as `env` takes it, before the program's command
  std::string wrapper;      // a shell command that then execs the program, if any
  const char* says;         // which bus the one line names
};

struct SilentBus {
  const char* name;
  std::function<Setting(Scene&)> make;
  bool memory_limit = false;  // run under a limit of its address space (not for sanitizers)
};

const SilentBus kSilentBuses[] = {
    {"SocketThatNeverAnswers",
     [](Scene& s) { return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.SilentSocket("bus")}; }},
    {"UnsetAddressAndASilentRuntimeBus",
     [](Scene& s) {
       s.SilentSocket("bus");
       return Setting{"-u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=" + s.Path("")};
     }},
    {"RefusedEntryThenASilentOne",
     [](Scene& s) {
       return Setting{"DBUS_SESSION_BUS_ADDRESS='unix:path=" + s.Path("none") + ";" +
                      s.SilentSocket("bus") + "'"};
     }},
    {"PercentEscapedPath",
     [](Scene& s) {
       s.SilentSocket("b-u-s");
       return Setting{"DBUS_SESSION_BUS_ADDRESS='unix:path=" + s.Path("b%2du%2ds") + "'"};
     }},
    {"SilentTcp", [](Scene& s) { return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.SilentTcp()}; }},
    {"FullQueueOfWaitingConnections",
     [](Scene& s) { return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.FullSocket("bus")}; }},
    {"JunkDuringAuthentication",
     [](Scene& s) { return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.JunkSocket("bus")}; }},
    {"StreamOfSignals",
     [](Scene& s) {
       const std::string address = "unix:path=" + s.Path("bus");
       s.FakeBus("stream " + address, "");
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + address};
     }},
    {"HugeReplyUnderAMemoryLimit",
     [](Scene& s) {
       const std::string address = "unix:path=" + s.Path("bus");
       s.FakeBus("huge " + address, "");
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + address, "ulimit -v 200000; exec"};
     },
     true},
    {"BrokerThatNeverAnswers",
     [](Scene& s) {
       const std::string bus = s.Daemon();
       s.FakeBus("own-silent", bus);
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + bus};
     }},
    {"BrokerThatNeverGivesItsStatus",
     [](Scene& s) {
       const std::string bus = s.Daemon();
       s.FakeBus("own-status-silent", bus);
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + bus};
     }},
    {"BrokerHandsOutASilentBus",
     [](Scene& s) {
       const std::string bus = s.Daemon();
       s.FakeBus("own-enabled " + s.SilentSocket("a11y"), bus);
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + bus, "", "accessibility"};
     }},
    {"RootWindowNamesASilentBus",
     [](Scene& s) {
       s.NameOnRootWindow(s.SilentSocket("a11y"));
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.Daemon(), "", "accessibility"};
     }},
    // An address is only an address, whatever it ends in: it cannot pass for the end of what
    // was asked.
    {"RootWindowNamesASilentBusEndingInDone",
     [](Scene& s) {
       s.NameOnRootWindow(s.SilentSocket("done"));
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.Daemon(), "", "accessibility"};
     }},
    {"EnvironmentNamesASilentBusEndingInDone",
     [](Scene& s) {
       return Setting{"AT_SPI_BUS_ADDRESS=" + s.SilentSocket("done") +
                          " DBUS_SESSION_BUS_ADDRESS=" + s.Daemon(),
                      "", "accessibility"};
     }},
    // The root window's address is read as the toolkit reads it: in items of any size, its
    // first 512 bytes.
    {"RootWindowNamesASilentBusIn16BitItems",
     [](Scene& s) {
       s.NameOnRootWindow(s.SilentSocketInUnitsOf(2), 16);
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.Daemon(), "", "accessibility"};
     }},
    {"RootWindowNamesASilentBusIn32BitItems",
     [](Scene& s) {
       s.NameOnRootWindow(s.SilentSocketInUnitsOf(4), 32);
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.Daemon(), "", "accessibility"};
     }},
    {"RootWindowNamesASilentBusIn512BytesAndSpoilsTheRest",
     [](Scene& s) {
       std::string address = s.SilentSocket("a11y") + ";unix:path=/";
       address.resize(512, 'z');
       s.NameOnRootWindow(address + "%zz");  // an escape that makes the whole unreadable
       return Setting{"DBUS_SESSION_BUS_ADDRESS=" + s.Daemon(), "", "accessibility"};
     }},
};

void PrintTo(const SilentBus& bus, std::ostream* out) { *out << bus.name; }

class SilentBusTest : public ::testing::TestWithParam<SilentBus> {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "the Linux build's buses";
    }
    if (GetParam().memory_limit && Target().sanitized) {
      GTEST_SKIP() << "a sanitized build cannot run under a limit of its address space";
    }
  }
  // Gone with the case however it ends.
  void TearDown() override { std::remove(log_.c_str()); }
  std::string log_ = "/tmp/hueplate-bus-log-" + std::to_string(getpid());
};

TEST_P(SilentBusTest, TheWindowShowsAtOnceSaysSoAndCopies) {
  Scene scene;
  const Setting setting = GetParam().make(scene);
  std::string command = Target().command;
  if (!setting.wrapper.empty()) {
    command = "sh -c '" + setting.wrapper + " " + command + "'";
  }
  const auto launched = std::chrono::steady_clock::now();
  std::optional<App> started;
  try {
    started.emplace("env " + setting.environment + " " + command + " 2>" + log_);
  } catch (const std::exception& error) {
    FAIL() << error.what() << "the program said:\n" << Contents(log_);
  }
  App& app = *started;
  ASSERT_TRUE(ShowsFirstPicture(app));
  // The probe gives the buses one second; a toolkit left to wait would take 25 s and more.
  EXPECT_LT(std::chrono::steady_clock::now() - launched, std::chrono::seconds(6));
  EXPECT_NE(
      Contents(log_).find(std::string("hueplate: the ") + setting.says + " bus does not answer"),
      std::string::npos)
      << Contents(log_);
  EXPECT_NE(Contents(log_).find("starting without screen reader support"), std::string::npos);
  // The bus check is over, its child gone; a toolkit still left waiting on a bus would hold
  // up the first copy past its deadline.
  EXPECT_TRUE(WaitUntil([&] { return ChildrenOf(app.pid()).empty(); }, 2000ms))
      << "the program still has a child: " << ChildrenOf(app.pid());
  ASSERT_TRUE(PutOnSelection("before"));
  for (int copied = 0, swatch = 0; copied < 8; ++copied) {
    swatch = (swatch + 3) % 8;  // every swatch once, none twice in a row
    ASSERT_TRUE(ChooseAndCopy(app, swatch));
  }
}

INSTANTIATE_TEST_SUITE_P(Buses, SilentBusTest, ::testing::ValuesIn(kSilentBuses),
                         [](const auto& info) { return std::string(info.param.name); });

// Buses that answer the program's bus probe (their first client) and then keep the toolkit's
// own connection waiting: say nothing once they have let it in, take two seconds a reply, or
// never let it in. Until the window shows, each of the toolkit's bus calls is bounded (the D-Bus
// library's own deadline is 25 s a call, and none while it lets a connection in), so the first
// picture still comes within a few seconds, and the program copies at once.
struct ProbeOnlyBus {
  const char* name;
  std::function<std::string(Scene&)> make;  // the program's environment, as `env` takes it
};

std::string SessionBusAnsweringOnlyTheProbe(Scene& scene, const std::string& how) {
  const std::string address = "unix:path=" + scene.Path("bus");
  scene.FakeBus("probe-only-" + how + " " + address, "");
  return "DBUS_SESSION_BUS_ADDRESS=" + address;
}

// The broker says that accessibility is on, and hands out such a bus.
std::string AccessibilityBusAnsweringOnlyTheProbe(Scene& scene, const std::string& how) {
  const std::string session = scene.Daemon();
  const std::string address = "unix:path=" + scene.Path("a11y");
  scene.FakeBus("probe-only-" + how + " " + address, "");
  scene.FakeBus("own-enabled " + address, session);
  return "DBUS_SESSION_BUS_ADDRESS=" + session;
}

const ProbeOnlyBus kProbeOnlyBuses[] = {
    {"SessionBusSilentAfterTheProbe",
     [](Scene& s) { return SessionBusAnsweringOnlyTheProbe(s, "silent"); }},
    {"SessionBusTwoSecondsAReplyAfterTheProbe",
     [](Scene& s) { return SessionBusAnsweringOnlyTheProbe(s, "slow"); }},
    {"SessionBusStalledInAuthenticationAfterTheProbe",
     [](Scene& s) { return SessionBusAnsweringOnlyTheProbe(s, "stalled"); }},
    {"AccessibilityBusSilentAfterTheProbe",
     [](Scene& s) { return AccessibilityBusAnsweringOnlyTheProbe(s, "silent"); }},
    {"AccessibilityBusTwoSecondsAReplyAfterTheProbe",
     [](Scene& s) { return AccessibilityBusAnsweringOnlyTheProbe(s, "slow"); }},
    {"AccessibilityBusStalledInAuthenticationAfterTheProbe",
     [](Scene& s) { return AccessibilityBusAnsweringOnlyTheProbe(s, "stalled"); }},
};

void PrintTo(const ProbeOnlyBus& bus, std::ostream* out) { *out << bus.name; }

class ProbeOnlyBusTest : public ::testing::TestWithParam<ProbeOnlyBus> {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "the Linux build's buses";
    }
  }
};

TEST_P(ProbeOnlyBusTest, TheWindowShowsWithinSecondsAndCopies) {
  Scene scene;
  const std::string environment = GetParam().make(scene);
  const auto launched = std::chrono::steady_clock::now();
  App app("env " + environment + " " + Target().command + " 2>/dev/null");
  // Generous: the bounds cost a second or a few; a toolkit left to wait takes 10 s or more.
  constexpr auto kWithin = 8000ms;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - launched);
  ASSERT_LT(waited, kWithin) << "the window was not on the screen within 8 s of the start";
  ASSERT_TRUE(ShowsFirstPicture(app, kWithin - waited)) << "not within 8 s of the start";
  ASSERT_TRUE(PutOnSelection("before"));
  for (const int swatch : {6, 1}) {
    ASSERT_TRUE(ChooseAndCopy(app, swatch));
  }
}

INSTANTIATE_TEST_SUITE_P(Buses, ProbeOnlyBusTest, ::testing::ValuesIn(kProbeOnlyBuses),
                         [](const auto& info) { return std::string(info.param.name); });

// The live processes of a process group.
std::vector<pid_t> MembersOf(pid_t group) {
  std::vector<pid_t> members;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const std::string stat = ProcessFile(entry.path().string() + "/stat");
    const std::size_t end = stat.rfind(')');
    char state = 0;
    long parent = 0;
    long members_group = 0;
    if (end != std::string::npos &&
        std::sscanf(stat.c_str() + end + 1, " %c %ld %ld", &state, &parent, &members_group) == 3 &&
        members_group == group && state != 'Z') {
      members.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return members;
}

class SignalWhileBusesAreAskedTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (Target().wine) {
      GTEST_SKIP() << "the Linux build's buses";
    }
  }
};

// A signal that ends the program while it waits on a silent bus ends all it started with it:
// nothing stays behind holding the bus.
TEST_P(SignalWhileBusesAreAskedTest, EndsTheProgramAndWhatItStarted) {
  Scene scene;
  XServer::Get();
  struct Reaped {
    pid_t pid;
    ~Reaped() { internal::Reap(pid); }
  } reaped{internal::Spawn(Target().command + " 2>/dev/null",
                           {"DBUS_SESSION_BUS_ADDRESS=" + scene.SilentSocket("bus")})};
  const pid_t program = reaped.pid;
  // What asks the buses: another process in the program's group, alive while it waits.
  ASSERT_TRUE(WaitUntil([&] { return MembersOf(program).size() > 1; }))
      << "the program started nothing to ask the buses";
  kill(program, GetParam());
  EXPECT_TRUE(WaitUntil([&] { return waitpid(program, nullptr, WNOHANG) == program; }))
      << "the program did not end";
  EXPECT_TRUE(WaitUntil([&] { return MembersOf(program).empty(); }, 10000ms))
      << MembersOf(program).size() << " of its processes stayed behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileBusesAreAskedTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace e2e
