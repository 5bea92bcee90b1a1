#include "app/qt/qt_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <array>
#include <csignal>

namespace tk::qt {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
std::array<int, 2> wake_fds{-1, -1};  // written by the handler, read by the event loop

// Only async-signal-safe work here: one byte down the socket.
void OnSignal(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fds[0], &byte, 1);
}

void SetHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

CloseOnSignals::CloseOnSignals(QWidget& window) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wake_fds.data()) != 0) {
    return;  // the signals keep their default actions
  }
  notifier_ = new QSocketNotifier(wake_fds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, &window, [&window] {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = read(wake_fds[1], &byte, 1);
    window.close();
  });
  SetHandler(OnSignal);
}

CloseOnSignals::~CloseOnSignals() {
  if (notifier_ == nullptr) {
    return;
  }
  SetHandler(SIG_DFL);
  close(wake_fds[0]);
  close(wake_fds[1]);
  wake_fds = {-1, -1};
}

}  // namespace tk::qt
