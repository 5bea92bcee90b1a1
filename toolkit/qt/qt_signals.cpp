#include "toolkit/qt/qt_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace tk::qt {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// Signals that come this soon after the first are one request to close, however many there
// are; one that comes later, while the close has not finished, ends the program at once.
constexpr long long kOneRequestNs = 500'000'000;

// Shared with the handler: plain lock-free atomics, written and read without locks.
std::atomic<int> wake_fd{-1};               // the handler's end of the socket pair
std::atomic<long long> first_signal_ns{0};  // when the close was first asked for; 0: not yet
static_assert(std::atomic<long long>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<long long>(now.tv_sec) * 1'000'000'000) + now.tv_nsec;
}

// Only async-signal-safe work here. The write never blocks: a full socket already holds a
// request to close, and one is all the event loop needs.
void OnSignal(int signal) {
  const int saved_errno = errno;
  const long long now = NowNs();
  long long first = 0;
  if (!first_signal_ns.compare_exchange_strong(first, now) && now - first > kOneRequestNs) {
    std::signal(signal, SIG_DFL);  // the user insists: end as the signal means
    raise(signal);
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fd.load(), &byte, 1);
  errno = saved_errno;
}

// While the handler runs, the other handled signals wait, so it never runs inside itself.
void InstallHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) {
    sigaddset(&action.sa_mask, signal);
  }
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    // A signal ignored when the program started stays ignored, as nohup and background jobs
    // of a shell expect.
    struct sigaction inherited = {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_DFL) {
      sigaction(signal, &action, nullptr);
    }
  }
}

// Empties the socket: any number of signals is one request to close.
void Drain(int fd) {
  std::array<char, 256> bytes{};
  while (read(fd, bytes.data(), bytes.size()) > 0) {
  }
}

}  // namespace

CloseOnSignals::CloseOnSignals(QWidget& window) {
  std::array<int, 2> fds{-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds.data()) != 0) {
    return;  // the signals keep their default actions
  }
  read_fd_ = fds[1];
  wake_fd.store(fds[0]);
  notifier_ = new QSocketNotifier(read_fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, &window, [this, &window] {
    Drain(read_fd_);
    window.close();
  });
  InstallHandlers();
}

// From here on the program is on its way out: any signal that is not part of a burst that
// asked for the close ends it at once, as if it had no handler.
CloseOnSignals::~CloseOnSignals() {
  if (notifier_ == nullptr) {
    return;
  }
  long long none = 0;
  first_signal_ns.compare_exchange_strong(none, NowNs() - kOneRequestNs - 1);
  const int fd = wake_fd.exchange(-1);  // the handler writes nowhere once this is closed
  close(fd);
  close(read_fd_);
}

}  // namespace tk::qt
