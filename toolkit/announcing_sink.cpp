#include "toolkit/announcing_sink.h"

#include <utility>

#include "toolkit/control_lookup.h"

namespace tk {

// The three vectors share one index per control, so they are sized together. Only a pointer to
// `inner` is kept: it must outlive the events.
void AnnouncingSink::Attach(EventSink& inner, std::vector<int> choices, Describe describe,
                            Announce announce) {
  inner_ = &inner;
  choices_ = std::move(choices);
  chosen_.assign(choices_.size(), false);
  descriptions_.assign(choices_.size(), std::string());
  describe_ = std::move(describe);
  announce_ = std::move(announce);
}

void Interpose(AnnouncingSink& announcer, EventRelay& relay, EventSink& program,
               const WindowDesign& design, AnnouncingSink::Describe describe,
               AnnouncingSink::Announce announce) {
  announcer.Attach(program, ChoiceControls(design), std::move(describe), std::move(announce));
  relay.sink = &announcer;
}

// When the choice moves from one control to another, both are announced, as each one's state
// differs from the record.
void AnnouncingSink::AnnounceChanges() {
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    const bool chosen = inner_->IsChosen(choices_[i]);
    if (chosen != chosen_[i]) {
      // Recorded before the callback runs, so a callback that leads back here does not announce
      // the same change twice.
      chosen_[i] = chosen;
      announce_(choices_[i], Change::Chosen);
    }
  }
  LookAtDescriptions(true);
}

void AnnouncingSink::LookAtDescriptions(bool announce) {
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    std::string description = describe_(choices_[i]);
    if (description != descriptions_[i]) {
      descriptions_[i] = std::move(description);
      if (announce) {
        announce_(choices_[i], Change::Description);
      }
    }
  }
}

void AnnouncingSink::Load() {
  inner_->Load();
  LookAtDescriptions(false);
  AnnounceChanges();
}
void AnnouncingSink::Paint(int control) {
  inner_->Paint(control);
  AnnounceChanges();
}
void AnnouncingSink::Click(int control) {
  inner_->Click(control);
  AnnounceChanges();
}
void AnnouncingSink::MouseDown(int control, std::int16_t button, std::int16_t shift, float x,
                               float y) {
  inner_->MouseDown(control, button, shift, x, y);
}
void AnnouncingSink::MouseMove(int control, std::int16_t button, std::int16_t shift, float x,
                               float y) {
  inner_->MouseMove(control, button, shift, x, y);
}
void AnnouncingSink::MouseUp(int control, std::int16_t button, std::int16_t shift, float x,
                             float y) {
  inner_->MouseUp(control, button, shift, x, y);
}
void AnnouncingSink::KeyPress(std::int16_t& key_ascii) {
  inner_->KeyPress(key_ascii);
  AnnounceChanges();
}
bool AnnouncingSink::IsChosen(int control) const { return inner_->IsChosen(control); }

}  // namespace tk
