// What a backend does for the window core (toolkit/form_host.h): the platform's half of a
// window. A port makes the controls, moves and reads the focus, shows the window and runs its
// loop, and tells assistive technology; what any of it means, and in which order it happens,
// is the core's.
#pragma once

#include <string_view>

#include "toolkit/announcing_sink.h"
#include "toolkit/canvas.h"
#include "toolkit/clipboard.h"
#include "toolkit/design.h"
#include "toolkit/toolkit.h"

namespace tk {

// Why the focus moves: to the first control as the window starts, or by a key (an arrow among
// the swatches), which some platforms show differently.
enum class FocusReason { Start, Key };

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  // The design's controls, made in the order of its table (control `id` is row `id`), at their
  // places and in their looks. A surface gives the pixels its canvas draws on.
  virtual PixelPort& MakeSurface(const ControlDesign& design, int id) = 0;
  virtual RadioButton& MakeRadio(const ControlDesign& design, int id) = 0;
  virtual void MakeLabel(const ControlDesign& design, int id) = 0;
  // The clipboard, one attempt at a time.
  virtual ClipboardPort& Clipboard() = 0;

  // The control with the focus, -1 for none of them; and the focus moved to a control.
  virtual int FocusedControl() const = 0;
  virtual void SetFocus(int control, FocusReason reason) = 0;
  // The focus cue, shown or hidden as the core's FocusCues have it now, where the focus is.
  virtual void ShowFocusCue() = 0;

  // Shows the window. Whether it is on the screen already: where it comes there later, the
  // port has the window drawn anew (FormHost::Redraw) when its platform says so.
  virtual void Show() = 0;
  virtual bool OnScreen() const = 0;
  // Delivers the platform's events until the window is closed; the program's exit status.
  virtual int ServeEvents() = 0;

  // Tells assistive technology that a choice control's state or description changed, and
  // says words to a screen reader unasked.
  virtual void Announce(int control, AnnouncingSink::Change change) = 0;
  virtual void SayNotice(std::string_view words) = 0;
};

}  // namespace tk
