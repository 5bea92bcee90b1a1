// Tells assistive technology when the choice moves, and when what a choice shows changes (a
// swatch's colour, with the palette). Placed in front of the program's own event sink, it looks
// after every event that may change them (loading, a click, a key, a repaint) at each choice
// control, and announces each change since it last looked. How to announce is the backend's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/design.h"
#include "toolkit/event_relay.h"
#include "toolkit/toolkit.h"

namespace tk {

class AnnouncingSink final : public EventSink {
 public:
  enum class Change { Chosen, Description };
  using Announce = std::function<void(int control, Change change)>;
  using Describe = std::function<std::string(int control)>;
  // `choices`: the controls whose chosen state and description are announced; `describe`:
  // a control's accessible description as it stands. The descriptions at loading are the
  // first ones, not a change.
  void Attach(EventSink& inner, std::vector<int> choices, Describe describe, Announce announce);

  void Load() override;
  void Paint(int control) override;
  void Click(int control) override;
  void MouseDown(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void MouseMove(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void MouseUp(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void KeyPress(std::int16_t& key_ascii) override;
  bool IsChosen(int control) const override;

 private:
  void AnnounceChanges();
  void LookAtDescriptions(bool announce);

  EventSink* inner_ = nullptr;
  std::vector<int> choices_;
  std::vector<bool> chosen_;  // as last told
  std::vector<std::string> descriptions_;
  Describe describe_;
  Announce announce_;
};

// Puts `announcer` between a window's controls and the program, as every window has it: the
// controls' `relay` delivers to it, and it to `program`, announcing the design's choice
// controls (toolkit/control_lookup.h).
void Interpose(AnnouncingSink& announcer, EventRelay& relay, EventSink& program,
               const WindowDesign& design, AnnouncingSink::Describe describe,
               AnnouncingSink::Announce announce);

}  // namespace tk
