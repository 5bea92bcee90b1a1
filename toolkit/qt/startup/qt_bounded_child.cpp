#include "toolkit/qt/startup/qt_bounded_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

namespace tk::qt {

namespace {

using Clock = std::chrono::steady_clock;

// The child's report, read until the child has ended (its end of the pipe closes with it) or
// the deadline comes, and then what it has written so far (the deadline may have passed
// before this is asked); whatever the child meets, no more than the bound is kept.
std::string ReadReport(int from, Clock::time_point deadline, std::size_t bound) {
  std::string report;
  std::array<char, 4096> chunk{};
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{from, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) {
      return report;
    }
    const ssize_t got = read(from, chunk.data(), chunk.size());
    if (got <= 0) {
      return report;
    }
    report.append(chunk.data(), std::min(static_cast<std::size_t>(got), bound - report.size()));
  }
}

// The child goes with the program: killed should the program die first, however it dies
// (where the system refuses, the signals held back in the program still see to it, but for
// SIGKILL). A program that died before this was asked has nobody left to answer.
void FollowParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) {
    _exit(127);
  }
}

}  // namespace

BoundedChild::BoundedChild(const std::function<int(int report)>& work,
                           std::chrono::milliseconds within, std::size_t report_bound)
    : deadline_(Clock::now() + within), report_bound_(report_bound) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    return;
  }
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    sigaddset(&ending, signal);
  }
  pthread_sigmask(SIG_BLOCK, &ending, &before_);
  const pid_t parent = getpid();
  child_ = fork();
  if (child_ == 0) {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    close(ends[0]);
    FollowParent(parent);
    _exit(work(ends[1]));
  }
  close(ends[1]);
  report_ = ends[0];
}

BoundedChild::~BoundedChild() { Finish(); }

ChildEnd BoundedChild::Finish() {
  ChildEnd end;
  if (report_ < 0) {
    return end;
  }
  if (child_ > 0) {
    end.report = ReadReport(report_, deadline_, report_bound_);
    kill(child_, SIGKILL);  // gone already, unless the deadline came first
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : 0;
  }
  close(report_);
  report_ = -1;
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  return end;
}

ChildEnd RunBounded(const std::function<int(int report)>& work, std::chrono::milliseconds within,
                    std::size_t report_bound) {
  return BoundedChild(work, within, report_bound).Finish();
}

}  // namespace tk::qt
