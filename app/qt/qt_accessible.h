// The drawing surfaces as assistive technology (a screen reader, through AT-SPI) sees them:
// the swatches as radio buttons named "Colour code N", checked when chosen, and Clip as a push
// button "Copy into Clipboard" whose action copies; each action raises the control's Click.
#pragma once

#include <vector>

#include "app/toolkit.h"

namespace tk::qt {

class QtSurface;

// Makes Qt describe every drawing surface by its design's role. Once per program.
void InstallSurfaceAccessibility();

// Passes every event on to the program and then tells assistive technology which choices
// changed (a swatch chosen or no longer chosen), as Qt does for its own radio buttons.
class AnnouncingSink final : public EventSink {
 public:
  void Attach(EventSink& inner, std::vector<QtSurface*> surfaces);

  void Load() override;
  void Paint(int control) override;
  void Click(int control) override;
  void MouseDown(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void MouseMove(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void MouseUp(int control, std::int16_t button, std::int16_t shift, float x, float y) override;
  void KeyPress(std::int16_t& key_ascii) override;
  bool IsChosen(int control) const override;

 private:
  void Announce();

  EventSink* inner_ = nullptr;
  std::vector<QtSurface*> surfaces_;
  std::vector<bool> chosen_;  // as last told
};

}  // namespace tk::qt
