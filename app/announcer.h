// Tells assistive technology when the choice moves. Placed in front of the program's own event
// sink, it looks after every event that may move the choice (loading, a click, a key, a
// repaint) at which of the choice controls are chosen, and announces each one that changed
// since it last looked. How to announce is the backend's.
#pragma once

#include <functional>
#include <vector>

#include "app/toolkit.h"

namespace tk {

class AnnouncingSink final : public EventSink {
 public:
  using Announce = std::function<void(int control)>;
  // `choices`: the controls whose chosen state is announced.
  void Attach(EventSink& inner, std::vector<int> choices, Announce announce);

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

  EventSink* inner_ = nullptr;
  std::vector<int> choices_;
  std::vector<bool> chosen_;  // as last told
  Announce announce_;
};

}  // namespace tk
