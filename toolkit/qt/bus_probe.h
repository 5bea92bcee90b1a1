// Before the window can show, the toolkit asks the session bus and the accessibility bus
// questions and waits for their answers as long as they take: for ever, on a bus that accepts
// and never answers. The probe asks the same questions first, through the same D-Bus library
// and so of the same buses, in a child process that is ended at one deadline whatever the buses
// do meanwhile (stream messages, announce huge ones, say nothing).
#pragma once

#include <chrono>
#include <string>

namespace tk::qt {

struct BusVerdict {
  bool kept_waiting = false;  // a bus had not answered everything by the deadline
  bool session = false;       // that bus was the session bus (else an accessibility bus)
  std::string address;        // the accessibility bus's address, when it was that one
};

BusVerdict ProbeBuses(std::chrono::milliseconds within);

}  // namespace tk::qt
