/*
 * Makes a window's controls from its design table and runs them over a port that does the
 * platform's work. Build must come first: it fills the two lists looked up by control id and makes
 * the clipboard. Run then connects the program, and from there Load, clicks and key previews go
 * out through whatever sink the relay holds at that moment. Key and mouse presses also switch the
 * focus cue, and the port is told when that changes.
 */
#include "toolkit/form_host.h"

#include <utility>

#include "toolkit/colour_words.h"
#include "toolkit/control_lookup.h"
#include "toolkit/draw_window.h"

namespace tk {

void FormHost::Build() {
  for (std::size_t row = 0; row < design_.controls.size(); ++row) {
    const ControlDesign& c = design_.controls[row];
    const int id = static_cast<int>(row);
    std::unique_ptr<Canvas> canvas;
    RadioButton* radio = nullptr;
    switch (c.kind) {
      case ControlKind::Surface:
        // The standard scheme's text colour is black.
        canvas = std::make_unique<Canvas>(port_.MakeSurface(c, id), c.draw_mode,
                                          c.back_color.value_or(0), c.fore_color.value_or(0));
        break;
      case ControlKind::RadioButton:
        radio = &port_.MakeRadio(c, id);
        break;
      case ControlKind::Label:
        port_.MakeLabel(c, id);
        break;
    }
    // Every row adds an entry to both lists, null where the kind does not match (a label is null
    // in both), so that an index stays equal to the control id.
    canvases_.push_back(std::move(canvas));
    radios_.push_back(radio);
  }
  clipboard_ = std::make_unique<PatientClipboard>(port_.Clipboard());
  clipboard_->SetLanded(
      [this](std::string_view text) { port_.SayNotice(design_.words.copied(text)); });
}

Surface& FormHost::SurfaceAt(int control) {
  // The checked lookup throws for an id out of range, a negative one included, since the cast
  // makes it huge; the unchecked index into the design below relies on that.
  const auto& canvas = canvases_.at(static_cast<std::size_t>(control));
  return canvas ? *canvas
                : WrongKindOfControl<Surface>(design_.controls[static_cast<std::size_t>(control)],
                                              "a drawing surface");
}

RadioButton& FormHost::RadioAt(int control) {
  RadioButton* radio = radios_.at(static_cast<std::size_t>(control));
  return radio != nullptr
             ? *radio
             : WrongKindOfControl<RadioButton>(design_.controls[static_cast<std::size_t>(control)],
                                               "a radio button");
}

std::string FormHost::Describe(int control) const {
  const auto& canvas = canvases_.at(static_cast<std::size_t>(control));
  return AccessibleDescription(design_.controls[static_cast<std::size_t>(control)],
                               canvas ? canvas->BackColor() : 0);
}

int FormHost::Run(EventSink& program) {
  struct Unplugged {
    EventRelay& relay;
    ~Unplugged() { relay.sink = &IgnoredEvents(); }
  };
  // Set up before Start, so that the relay is also reset when Start or the event loop leaves by an
  // exception.
  const Unplugged unplugged{relay_};
  Start(program);
  return port_.ServeEvents();
}

// The announcer goes in front of the program first, so that it sees Load. A surface with a
// background colour of its own starts in it. The window is drawn once it is on the screen:
// here where showing puts it there at once, else when the platform says it is.
void FormHost::Start(EventSink& program) {
  Interpose(
      announcer_, relay_, program, design_, [this](int control) { return Describe(control); },
      [this](int control, AnnouncingSink::Change change) { port_.Announce(control, change); });
  for (std::size_t id = 0; id < canvases_.size(); ++id) {
    if (canvases_[id] && design_.controls[id].back_color) {
      canvases_[id]->Cls();
    }
  }
  relay_.sink->Load();
  port_.ShowFocusCue();
  port_.Show();
  const int first = FirstFocusedControl(design_);
  if (first >= 0) {
    port_.SetFocus(first, FocusReason::Start);
  }
  if (port_.OnScreen()) {
    Redraw();
  }
}

void FormHost::Redraw() {
  DrawWindowAnew(
      canvases_.size(),
      [this](int control) { return canvases_.at(static_cast<std::size_t>(control)).get(); },
      *relay_.sink);
}

void FormHost::KeyPressed(Key key) {
  if (cues_.KeyPressed(key)) {
    port_.ShowFocusCue();
  }
}

void FormHost::MousePressed() {
  if (cues_.MousePressed()) {
    port_.ShowFocusCue();
  }
}

bool FormHost::ClickByAccessKey(char letter) {
  KeyClick click;
  // The focus flag keeps its default of false, so an access key clicks without moving the focus.
  click.control = ControlWithAccessKey(design_, letter);
  return Click(click);
}

bool FormHost::ClickByKey(int focused, Key key, std::int16_t modifiers) {
  return Click(ClickOfKey(design_, focused, key, modifiers));
}

// An arrow among the swatches moves the focus before it chooses.
bool FormHost::Click(KeyClick click) {
  // Both lookups give -1 for a key that clicks nothing; no event is raised then, and false tells
  // the caller so.
  if (click.control < 0) {
    return false;
  }
  if (click.moves_focus) {
    port_.SetFocus(click.control, FocusReason::Key);
  }
  relay_.sink->Click(click.control);
  return true;
}

bool FormHost::PreviewKey(std::int16_t& code) {
  // The sink works on the caller's variable: a handler that turns 97 into 65 hands back 65, and
  // the key still goes on.
  relay_.sink->KeyPress(code);
  return code == 0;
}

}  // namespace tk
