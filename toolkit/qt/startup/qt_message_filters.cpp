#include "toolkit/qt/startup/qt_message_filters.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/qt/startup/qt_start_failure.h"

namespace tk::qt {

namespace {

// While Qt opens its platform, its messages wait here: when it fails they give way to the one
// line that says why, and when it works they are passed on as they came.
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

// Qt's notice that the environment names no runtime folder (a shell outside a login session,
// as root in a container): Qt makes one of its own and goes on, and there is nothing to do about
// it, so it is not said. A runtime folder Qt cannot make or use is still said.
bool RuntimeFolderNotice(const QString& text) {
  return text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

// Qt's Wayland platform ends the program itself (without running its exit handlers) right
// after saying that the compositor's connection broke: while the program starts (and the
// window may not have shown yet), and after it, that is said in one line that names the
// compositor, and the program ends as Qt would have ended it.
bool CompositorConnectionFailed(const QString& text) {
  return text.startsWith(QLatin1String("The Wayland connection "));
}

// Later Qt releases give up their Wayland platform without saying that the compositor hung up
// when it went before it offered a window shell: that is the compositor's failure, said so.
bool NoShell(const HeldMessage& message) {
  return message.text.startsWith(QLatin1String("Loading shell integration failed"));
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
      CannotOpenDisplay();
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
    std::fprintf(stderr, "%s: cannot start: %s\n", Speaker().c_str(),
                 ReasonOf(QStringLiteral("the toolkit ended the program")).c_str());
  }
}

// Any X client can send the window client messages of types the toolkit knows nothing of, or
// of protocols it does not know, and it says so for each ("Unhandled client message",
// "Unhandled WM_PROTOCOLS"): the first of each is said, the rest dropped.
// (Qt may look for the runtime folder only now: its notice is not said then either.)
QtMessageHandler underneath = nullptr;  // the handler there before the program's: Qt's own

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
  underneath(type, context, text);
}

QtMessageHandler before_compositor_check = nullptr;

void EndOnCompositorFailure(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
  const std::lock_guard one_at_a_time(Speaking());
  if (CompositorConnectionFailed(text)) {
    std::fprintf(stderr, "%s: %s\n", Speaker().c_str(), CompositorFailure(text).c_str());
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

// While another client holds on to the clipboard, Qt says so on every try ("Cannot set X11
// selection owner"); only that warning, and only while the clipboard is offered, is dropped.
QtMessageHandler passed_on = nullptr;

void DropOwnerRefusal(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && context.category != nullptr &&
      std::string_view(context.category) == "qt.qpa.clipboard" &&
      text.contains(QLatin1String("Cannot set X11 selection owner"))) {
    return;
  }
  passed_on(type, context, text);
}

}  // namespace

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

void HoldMessagesWhileStarting() {
  if (!WarningsAreFatal()) {
    underneath = qInstallMessageHandler(HoldMessage);
  }
  starting = !WarningsAreFatal();
  std::atexit(SayWhyTheStartEnded);
}

void PassOnMessagesAfterStart() {
  starting = false;
  if (!WarningsAreFatal()) {
    // The whole chain replaces the holding handler in one step: Qt's Wayland thread may say
    // that the compositor hung up at any moment, and no handler in between may miss it.
    before_compositor_check = SayUnhandledOnce;
    qInstallMessageHandler(EndOnCompositorFailure);
    PassOnHeldMessages();
  }
}

void WithOwnerRefusalsDropped(const std::function<void()>& offer) {
  passed_on = qInstallMessageHandler(DropOwnerRefusal);
  offer();
  qInstallMessageHandler(passed_on);
}

}  // namespace tk::qt
