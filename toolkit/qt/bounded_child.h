// Questions to another program (a bus, a display server) that may keep the asker waiting for
// ever are asked in a child process, ended at a deadline whatever it waits on.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace tk::qt {

struct ChildEnd {
  bool exited = false;  // the child ended by itself within the deadline
  int status = 0;       // its exit status, then
  std::string report;   // what it wrote to its report, at most the bound
};

// Runs `work` in a child, which writes what it has to say to the descriptor it is given and
// returns its exit status. The child goes with the program should the program die first, and
// a signal that would end the program waits until the child is gone (at most the deadline).
ChildEnd RunBounded(const std::function<int(int report)>& work, std::chrono::milliseconds within,
                    std::size_t report_bound);

}  // namespace tk::qt
