#include "toolkit/qt/startup/qt_startup.h"

#include "toolkit/qt/guards/qt_guards.h"
#include "toolkit/qt/startup/qt_bus_probe.h"
#include "toolkit/qt/startup/qt_bus_watch.h"
#include "toolkit/qt/startup/qt_fonts_aside.h"
#include "toolkit/qt/startup/qt_message_filters.h"
#include "toolkit/qt/startup/qt_platform_choice.h"
#include "toolkit/qt/startup/qt_start_failure.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <qpa/qplatformnativeinterface.h>

#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QWindow>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tk::qt {

namespace {

// Asked for Wayland alone (no fallback in the list), a missing compositor is known before Qt
// is started: the library underneath would otherwise print its own complaints first.
bool WaylandAskedForButMissing() {
  const std::string platform = Variable("QT_QPA_PLATFORM");
  if (!platform.starts_with("wayland") || platform.find(';') != std::string::npos ||
      !Variable("WAYLAND_SOCKET").empty()) {
    return false;
  }
  std::string path = Variable("WAYLAND_DISPLAY");
  if (path.empty()) {
    path = "wayland-0";
  }
  if (path.front() != '/') {
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
      return true;
    }
    path = runtime + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return true;
  }
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool reached =
      fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) {
    close(fd);
  }
  return !reached;
}

// A compositor that hangs up before it has offered its compositor interface leaves Qt's Wayland
// platform with a screen it made up and nothing to make a surface with: the first window would
// crash in the toolkit.
bool WithoutWaylandCompositor() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
         QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("compositor") ==
             nullptr;
}

// Screen readers are reached over the session bus and the accessibility bus, and Qt asks
// both before the window shows, waiting as long as they take: on a bus that accepts and never
// answers, for ever. They are asked first, briefly, before the toolkit starts; if one keeps us
// waiting the program starts without the accessibility bridge (a screen reader could not
// reach the program through it anyway) and says so.
void AvoidSilentBuses(const BusVerdict& verdict) {
  if (!verdict.kept_waiting) {
    return;
  }
  constexpr const char* kRefused = "unix:path=/dev/null";  // refused at once
  if (verdict.session) {
    const std::string address = Variable("DBUS_SESSION_BUS_ADDRESS");
    const std::string where = address.empty() ? "DBUS_SESSION_BUS_ADDRESS is not set"
                                              : "DBUS_SESSION_BUS_ADDRESS=" + address;
    std::fprintf(stderr,
                 "%s: the session bus does not answer (%s); starting without screen "
                 "reader support\n",
                 Speaker().c_str(), where.c_str());
    setenv("DBUS_SESSION_BUS_ADDRESS", kRefused, 1);
  } else {
    std::fprintf(stderr,
                 "%s: the accessibility bus does not answer (%s); starting without "
                 "screen reader support\n",
                 Speaker().c_str(), verdict.address.c_str());
  }
  // Named here, the accessibility bus is the only one the bridge asks for.
  setenv("AT_SPI_BUS_ADDRESS", kRefused, 1);
}

// While the bus probe asks, the platform plugin the toolkit is about to load is loaded, where
// which one it will be is certain (X, asked for or the only display): the toolkit's own load then
// finds it in place. One that cannot be loaded is left to the toolkit to find so.
void LoadThePlatformEarly() {
  const std::string platform = Variable("QT_QPA_PLATFORM");
  const bool x = platform == "xcb" || (platform.empty() && Variable("WAYLAND_DISPLAY").empty() &&
                                       !Variable("DISPLAY").empty());
  if (x) {
    const QString path =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    static_cast<void>(dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL));
  }
}

// The window's first expose ends the bounds on the toolkit's buses.
class FirstExpose final : public QObject {
 public:
  explicit FirstExpose(QObject* application) : QObject(application) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
      WindowShown();
      parent()->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace

// Started with its standard input, output or error closed, the program would have the first
// file it opens there (the display's socket, say) and write its messages into it.
void OpenClosedStandardFiles() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int opened = open("/dev/null", O_RDWR);
      if (opened >= 0 && opened != fd) {  // a lower one was closed too and took it: not ours
        close(opened);
      }
    }
  }
}

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv, const ProgramWords& words) {
  Speaker() = words.command;
  OpenClosedStandardFiles();
  // Output goes to a terminal or a log that may be gone; a write there must not end us.
  std::signal(SIGPIPE, SIG_IGN);
  if (WaylandAskedForButMissing()) {
    CannotOpenDisplay();
  }
  if (!PreferDecoratedPlatform()) {
    CannotStart("the Wayland compositor (" + Named("WAYLAND_DISPLAY") +
                ") does not answer as a compositor does, and no X server answers (" +
                Named("DISPLAY") + ")");
  }
  // Before the application object: Qt 6.5 and later ask the session bus as the application
  // starts (for the desktop portal), and would wait there on a silent one.
  BusProbe probe(std::chrono::milliseconds(1000));
  LoadThePlatformEarly();
  AvoidSilentBuses(probe.Verdict());
  // A bus may answer the probe and then not the toolkit's own connection: bounded as well.
  BoundToolkitBuses(std::chrono::milliseconds(1000));
  HoldMessagesWhileStarting();
  // Started once the probe's child is gone, so that no thread runs while it is made.
  FontsLoadedAside fonts;
  auto application = std::make_unique<QApplication>(argc, argv);
  fonts.Join();
  application->installEventFilter(new FirstExpose(application.get()));
  if (QGuiApplication::primaryScreen() == nullptr) {  // a platform with nothing to show on
    CannotStart("the platform \"" + QGuiApplication::platformName().toStdString() +
                "\" has no screen (" + ReasonOf(QStringLiteral("none was found")) + ")");
  }
  if (WithoutWaylandCompositor()) {
    CannotStart(CompositorFailure(QStringLiteral("it hung up before it offered its interfaces")));
  }
  PassOnMessagesAfterStart();
  InstallGuards(*application);
  return application;
}

}  // namespace tk::qt
