#include "toolkit/qt/bounded_child.h"

#include <fcntl.h>
#include <poll.h>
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
// the deadline comes; whatever the child meets, no more than the bound is kept.
std::string ReadReport(int from, Clock::time_point deadline, std::size_t bound) {
  std::string report;
  std::array<char, 4096> chunk{};
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{from, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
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

ChildEnd RunBounded(const std::function<int(int report)>& work, std::chrono::milliseconds within,
                    std::size_t report_bound) {
  const Clock::time_point deadline = Clock::now() + within;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    return {};
  }
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    sigaddset(&ending, signal);
  }
  sigprocmask(SIG_BLOCK, &ending, &before);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(ends[0]);
    FollowParent(parent);
    _exit(work(ends[1]));
  }
  close(ends[1]);
  ChildEnd end;
  if (child > 0) {
    end.report = ReadReport(ends[0], deadline, report_bound);
    kill(child, SIGKILL);  // gone already, unless the deadline came first
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : 0;
  }
  close(ends[0]);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return end;
}

}  // namespace tk::qt
