// Questions to another program (a bus, a display server) that may keep the asker waiting for
// ever are asked in a child process, ended at a deadline whatever it waits on.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>

namespace tk::qt {

struct ChildEnd {
  bool exited = false;  // the child ended by itself within the deadline
  int status = 0;       // its exit status, then
  std::string report;   // what it wrote to its report, at most the bound
};

// `work` in a child, which writes what it has to say to the descriptor it is given and returns
// its exit status, while the program goes on. The child goes with the program should the
// program die first, and a signal that would end the program waits until the child is gone (at
// most the deadline): threads the program starts meanwhile keep such signals blocked, so that
// the program's own thread takes them.
class BoundedChild {
 public:
  BoundedChild(const std::function<int(int report)>& work, std::chrono::milliseconds within,
               std::size_t report_bound);
  ~BoundedChild();
  BoundedChild(const BoundedChild&) = delete;
  BoundedChild& operator=(const BoundedChild&) = delete;

  // Waits for the child to end, at most until the deadline, and ends it; the first call only.
  ChildEnd Finish();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline_;
  std::size_t report_bound_;
  pid_t child_ = -1;
  int report_ = -1;
  sigset_t before_{};
};

// The same, waited for at once.
ChildEnd RunBounded(const std::function<int(int report)>& work, std::chrono::milliseconds within,
                    std::size_t report_bound);

}  // namespace tk::qt
