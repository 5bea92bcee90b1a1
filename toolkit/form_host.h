// The window core: what every backend's window holds and does the same way, over the backend's
// WindowPort (toolkit/window_port.h). It owns the relay the controls deliver to, the announcer
// in front of the program, the focus cues and the patient clipboard, and keeps the order of a
// window's life: made from its design, started, run, and left so that no event reaches the
// program once its loop has ended.
//
// A backend's window is a FormHost and a WindowPort: it hands its platform's events, in the
// toolkit's terms, to the members below marked "for the port", and draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/announcing_sink.h"
#include "toolkit/canvas.h"
#include "toolkit/clipboard.h"
#include "toolkit/design.h"
#include "toolkit/event_relay.h"
#include "toolkit/focus_cue.h"
#include "toolkit/keys.h"
#include "toolkit/toolkit.h"
#include "toolkit/window_port.h"

namespace tk {

class FormHost : public Window {
 public:
  // `port` is only kept here; it is first asked for anything by Build.
  FormHost(const WindowDesign& design, WindowPort& port) : design_(design), port_(port) {}
  FormHost(const FormHost&) = delete;
  FormHost& operator=(const FormHost&) = delete;

  // Makes the design's controls through the port, and the clipboard over its own.
  void Build();

  Surface& SurfaceAt(int control) override;
  RadioButton& RadioAt(int control) override;
  Clipboard& SystemClipboard() override { return *clipboard_; }
  // Starts the window (Load, the focus, shown and drawn) and serves its events. However the
  // loop ends, the controls' events go to the ignoring sink afterwards: the program's sink is
  // destroyed before the window is.
  int Run(EventSink& program) override;

  // For the port: the design it was made from, and where its controls deliver their events.
  const WindowDesign& Design() const { return design_; }
  EventRelay& Relay() { return relay_; }
  const FocusCues& Cues() const { return cues_; }
  // A control's accessible description as it stands (toolkit/colour_words.h).
  std::string Describe(int control) const;
  // The window drawn anew (toolkit/draw_window.h), whenever the platform needs it so.
  void Redraw();
  // The focus cue follows the keys and the mouse presses (toolkit/focus_cue.h).
  void KeyPressed(Key key);
  void MousePressed();
  // Keys that click a control (toolkit/keys.h): Alt with `letter`, or `key` with `modifiers`
  // sent to control `focused`. True when the key clicked, and so goes no further.
  bool ClickByAccessKey(char letter);
  bool ClickByKey(int focused, Key key, std::int16_t modifiers);
  // Key preview: the program sees the character of every key press before the focused
  // control. True when it swallowed the key (set the code to 0).
  bool PreviewKey(std::int16_t& code);

 private:
  void Start(EventSink& program);
  bool Click(KeyClick click);

  const WindowDesign& design_;
  WindowPort& port_;
  EventRelay relay_;
  AnnouncingSink announcer_;  // between the controls and the program's sink
  FocusCues cues_;
  std::vector<std::unique_ptr<Canvas>> canvases_;  // by control id; none for other kinds
  std::vector<RadioButton*> radios_;               // by control id, the port's
  std::unique_ptr<PatientClipboard> clipboard_;
};

}  // namespace tk
