#include "toolkit/qt/qt_startup.h"

#include "toolkit/qt/bus_probe.h"
#include "toolkit/qt/bus_watch.h"
#include "toolkit/qt/platform_choice.h"
#include "toolkit/qt/qt_drag_guard.h"
#include "toolkit/qt/qt_protocol_guard.h"
#include "toolkit/qt/qt_selection_guard.h"
#include "toolkit/qt/qt_stamp_guard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <qpa/qplatformnativeinterface.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QWindow>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace tk::qt {

namespace {

// Qt speaks from more than one thread (its Wayland thread says that the compositor hung up,
// while the main thread may be saying what it held): one at a time, and the thread that says
// the program's last line keeps the others quiet until the program has ended.
std::recursive_mutex& Speaking() {
  static std::recursive_mutex speaking;
  return speaking;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// One line, with the variables that chose the display, then out without a core: nothing of
// the program has run yet, so there is nothing to hand over or save.
[[noreturn]] void NoDisplay() {
  const std::lock_guard last_word(Speaking());
  std::string settings;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const std::string value = Variable(name);
    if (!value.empty()) {
      settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
  }
  if (settings.empty()) {
    settings = "DISPLAY is not set";
  }
  std::fprintf(stderr,
               "hueplate: cannot open a display (%s); run it in a desktop session, or set "
               "DISPLAY to a running X server or WAYLAND_DISPLAY to a running Wayland "
               "compositor%s\n",
               settings.c_str(),
               Variable("QT_QPA_PLATFORM").empty() ? "" : " (or unset QT_QPA_PLATFORM)");
  std::fflush(stderr);
  _exit(1);
}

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

// While Qt opens its platform, its messages wait here: when it fails they give way to the one
// line above, and when it works they are passed on as they came.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> held;

// Whether Qt's message says it could not reach the display server.
bool NoConnection(const HeldMessage& message) {
  return (message.category == "qt.qpa.xcb" &&
          message.text.contains(QLatin1String("could not connect to display"))) ||
         message.text.startsWith(QLatin1String("Failed to create wl_display"));
}

bool FromPlatform(const HeldMessage& message) { return message.category.startsWith("qt.qpa"); }

// Qt's plugin loader says which platform plugin it could not load, and since Qt 6.5 first adds
// a guess at why ("xcb-cursor0 ... is needed") whatever the cause was.
bool FromPluginLoader(const HeldMessage& message) { return message.category == "qt.qpa.plugin"; }

// Why the system's loader cannot load the platform plugin of this name, in its words (a
// library the plugin needs is missing, the address space is too small to map it, ...); empty
// when it loads. (Asked of the loader itself: Qt keeps its own attempt's answer to itself.)
QString WhyNotLoaded(const QString& name) {
  const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  for (const QString& file : folder.entryList(QDir::Files)) {
    const QString path = folder.filePath(file);
    const QJsonArray keys = QPluginLoader(path)
                                .metaData()
                                .value(QLatin1String("MetaData"))
                                .toObject()
                                .value(QLatin1String("Keys"))
                                .toArray();
    if (!keys.contains(name)) {
      continue;
    }
    void* plugin = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
      return QString::fromLocal8Bit(dlerror());
    }
    dlclose(plugin);
  }
  return {};
}

// Qt's reason for a start that failed, in one line: the first thing the platform's own code
// said (what went wrong first; the rest follows from it); else, when the plugin loader could
// not load a platform plugin, why, as the system's loader tells it; else the loader's last
// word; else the last thing said before the failure, else the first line of `otherwise`.
std::string ReasonOf(const QString& otherwise) {
  const auto own = std::ranges::find_if(held, [](const HeldMessage& message) {
    return FromPlatform(message) && !FromPluginLoader(message);
  });
  const HeldMessage* loader = nullptr;  // the loader's last word
  for (const HeldMessage& message : held) {
    if (FromPluginLoader(message)) {
      loader = &message;
    }
  }
  QString text;
  if (own != held.end()) {
    text = own->text;
  } else if (loader != nullptr) {
    text = loader->text;
    const QString plugin = loader->text.section(QLatin1Char('"'), 1, 1);  // the name it quotes
    if (const QString why = plugin.isEmpty() ? QString() : WhyNotLoaded(plugin); !why.isEmpty()) {
      text = QStringLiteral("the platform plugin \"%1\" cannot be loaded: %2").arg(plugin, why);
    }
  } else {
    text = held.empty() ? otherwise : held.back().text;
  }
  return text.section(QLatin1Char('\n'), 0, 0).toStdString();
}

// Qt's notice that the environment names no runtime folder (a shell outside a login session,
// as root in a container): Qt makes one of its own and goes on, and there is nothing to do about
// it, so it is not said. A runtime folder Qt cannot make or use is still said.
bool RuntimeFolderNotice(const QString& text) {
  return text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

// What names the display server, for a line about it.
std::string Named(const char* name) {
  const std::string value = Variable(name);
  return value.empty() ? std::string(name) + " is not set" : std::string(name) + "=" + value;
}

// Qt's Wayland platform ends the program itself (without running its exit handlers) right
// after saying that the compositor's connection broke: while the program starts (and the
// window may not have shown yet), and after it, that is said in one line that names the
// compositor, and the program ends as Qt would have ended it.
bool CompositorConnectionFailed(const QString& text) {
  return text.startsWith(QLatin1String("The Wayland connection "));
}

std::string CompositorFailure(const QString& text) {
  return "the connection to the Wayland compositor (" + Named("WAYLAND_DISPLAY") +
         ") failed: " + text.section(QLatin1Char('\n'), 0, 0).toStdString();
}

// Later Qt releases give up their Wayland platform without saying that the compositor hung up
// when it went before it offered a window shell: that is the compositor's failure, said so.
bool NoShell(const HeldMessage& message) {
  return message.text.startsWith(QLatin1String("Loading shell integration failed"));
}

// A compositor that hangs up before it has offered its compositor interface leaves Qt's Wayland
// platform with a screen it made up and nothing to make a surface with: the first window would
// crash in the toolkit.
bool WithoutWaylandCompositor() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
         QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("compositor") ==
             nullptr;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard one_at_a_time(Speaking());
  if (RuntimeFolderNotice(text)) {
    return;
  }
  // Said first, whether the toolkit says it as a warning or as its fatal end (as later Qt
  // releases do when the compositor hangs up before it offered anything).
  if (CompositorConnectionFailed(text)) {
    CannotStart(CompositorFailure(text));
  }
  if (type == QtFatalMsg) {  // Qt's only fatal end while it starts: no platform could be opened
    if (std::ranges::any_of(held, NoConnection)) {
      NoDisplay();
    }
    if (std::ranges::any_of(held, NoShell)) {
      CannotStart("the Wayland compositor (" + Named("WAYLAND_DISPLAY") +
                  ") offers no window shell the toolkit can use (or it hung up before it did)");
    }
    CannotStart(ReasonOf(text));
  }
  held.push_back({type, QByteArray(context.category), text});
}

// Should the toolkit end the program any other way while it starts, its reason is still said.
std::atomic<bool> starting = false;
void SayWhyTheStartEnded() {
  const std::lock_guard last_word(Speaking());
  if (starting) {
    std::fprintf(stderr, "hueplate: cannot start: %s\n",
                 ReasonOf(QStringLiteral("the toolkit ended the program")).c_str());
  }
}

// Any X client can send the window client messages of types the toolkit knows nothing of, or
// of protocols it does not know, and it says so for each ("Unhandled client message",
// "Unhandled WM_PROTOCOLS"): the first of each is said, the rest dropped.
// (Qt may look for the runtime folder only now: its notice is not said then either.)
QtMessageHandler after_start = nullptr;

void SayUnhandledOnce(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (RuntimeFolderNotice(text)) {
    return;
  }
  static const std::array<QLatin1String, 2> kCauses = {QLatin1String("Unhandled client message"),
                                                       QLatin1String("Unhandled WM_PROTOCOLS")};
  static std::array<bool, kCauses.size()> said{};
  for (std::size_t i = 0; i < kCauses.size(); ++i) {
    if (text.contains(kCauses[i])) {
      if (said[i]) {
        return;
      }
      said[i] = true;
    }
  }
  after_start(type, context, text);
}

QtMessageHandler before_compositor_check = nullptr;

void EndOnCompositorFailure(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
  const std::lock_guard one_at_a_time(Speaking());
  if (CompositorConnectionFailed(text)) {
    std::fprintf(stderr, "hueplate: %s\n", CompositorFailure(text).c_str());
    std::fflush(stderr);
    _exit(1);
  }
  before_compositor_check(type, context, text);
}

void PassOnHeldMessages() {
  const std::lock_guard one_at_a_time(Speaking());
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
  held.clear();
}

// Asked to make warnings fatal, Qt ends the program right after the handler has seen the first:
// nothing may be held then.
bool WarningsAreFatal() {
  return qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") ||
         qEnvironmentVariableIsSet("QT_FATAL_CRITICALS");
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
                 "hueplate: the session bus does not answer (%s); starting without screen "
                 "reader support\n",
                 where.c_str());
    setenv("DBUS_SESSION_BUS_ADDRESS", kRefused, 1);
  } else {
    std::fprintf(stderr,
                 "hueplate: the accessibility bus does not answer (%s); starting without "
                 "screen reader support\n",
                 verdict.address.c_str());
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

void CannotStart(const std::string& reason) {
  const std::lock_guard last_word(Speaking());
  std::fprintf(stderr, "hueplate: cannot start: %s\n", reason.c_str());
  std::fflush(stderr);
  _exit(1);
}

void RefuseUndrawableScale(double ratio, int logical_width, int logical_height) {
  const double bytes = logical_width * ratio * logical_height * ratio * 4;
  const bool number = std::isfinite(ratio) && ratio > 0;
  if (number && bytes <= std::numeric_limits<std::int32_t>::max()) {
    return;
  }
  std::string settings;
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
    if (const std::string value = Variable(name); !value.empty()) {
      settings += (settings.empty() ? " (" : ", ") + std::string(name) + "=" + value;
    }
  }
  CannotStart("the screen's scale (" + QString::number(ratio).toStdString() + ") " +
              (number ? "makes the window too large to draw" : "is no number above 0") + settings +
              (settings.empty() ? "" : ")"));
}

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

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
  OpenClosedStandardFiles();
  // Output goes to a terminal or a log that may be gone; a write there must not end us.
  std::signal(SIGPIPE, SIG_IGN);
  if (WaylandAskedForButMissing()) {
    NoDisplay();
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
  const QtMessageHandler previous =
      WarningsAreFatal() ? nullptr : qInstallMessageHandler(HoldMessage);
  starting = !WarningsAreFatal();
  std::atexit(SayWhyTheStartEnded);
  auto application = std::make_unique<QApplication>(argc, argv);
  application->installEventFilter(new FirstExpose(application.get()));
  if (QGuiApplication::primaryScreen() == nullptr) {  // a platform with nothing to show on
    CannotStart("the platform \"" + QGuiApplication::platformName().toStdString() +
                "\" has no screen (" + ReasonOf(QStringLiteral("none was found")) + ")");
  }
  if (WithoutWaylandCompositor()) {
    CannotStart(CompositorFailure(QStringLiteral("it hung up before it offered its interfaces")));
  }
  starting = false;
  if (!WarningsAreFatal()) {
    // The whole chain replaces the holding handler in one step: Qt's Wayland thread may say
    // that the compositor hung up at any moment, and no handler in between may miss it.
    after_start = previous;
    before_compositor_check = SayUnhandledOnce;
    qInstallMessageHandler(EndOnCompositorFailure);
    PassOnHeldMessages();
  }
  // Outlive the application: the clipboard is handed to a clipboard manager as it goes.
  static SelectionRequestGuard selection_guard;
  static SelfDragGuard drag_guard;
  static FutureStampGuard stamp_guard;
  static UnlistedProtocolGuard protocol_guard;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    application->installNativeEventFilter(&selection_guard);
    application->installNativeEventFilter(&drag_guard);
    application->installNativeEventFilter(&stamp_guard);
    application->installNativeEventFilter(&protocol_guard);
  }
  return application;
}

}  // namespace tk::qt
