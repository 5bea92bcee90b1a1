// Before the window can show, the toolkit asks the session bus and the accessibility bus
// questions and waits for their answers as long as they take: for ever, on a bus that accepts
// and never answers. The probe asks the same questions first, through the same D-Bus library
// and so of the same buses, in a child process that is ended at one deadline whatever the buses
// do meanwhile (stream messages, announce huge ones, say nothing).
#pragma once

#include <chrono>
#include <string>

#include "toolkit/qt/startup/qt_bounded_child.h"

namespace tk::qt {

struct BusVerdict {
  bool kept_waiting = false;  // a bus had not answered everything by the deadline
  bool session = false;       // that bus was the session bus (else an accessibility bus)
  std::string address;        // the accessibility bus's address, when it was that one
};

// The questions, asked in a child while the program goes on (not yet into the toolkit: Qt 6.5
// and later ask the session bus as the application object is made).
class BusProbe {
 public:
  explicit BusProbe(std::chrono::milliseconds within);
  // Waits for the answers, at most until the deadline; the first call only.
  BusVerdict Verdict();

 private:
  BoundedChild child_;
};

}  // namespace tk::qt
