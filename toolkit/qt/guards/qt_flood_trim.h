// Another X client can send the program hundreds of thousands of events a second, faster than
// it handles them: Qt's reader takes them all in the meantime, and once they are handled the C
// library keeps the freed memory for later, so the program would stay at several times its
// size for good. Once a flood is over (a second without such events) that memory is given back.
#pragma once

#include <QPointer>
#include <QTimer>
#include <cstddef>

namespace tk::qt {

class FloodTrim {
 public:
  // One more event of a kind floods are made of.
  void Saw();

 private:
  void Arm();
  void Quiet();

  static constexpr std::size_t kFlood = 10000;  // events in a second that make a flood
  std::size_t seen_ = 0;                        // since the timer was armed
  bool armed_ = false;
  QPointer<QTimer> timer_;
  bool flooded_ = false;
};

}  // namespace tk::qt
