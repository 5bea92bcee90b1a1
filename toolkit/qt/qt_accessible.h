// The drawing surfaces as assistive technology (a screen reader, through AT-SPI) sees them:
// the swatches as radio buttons named "Colour code N", checked when chosen and described by the
// colour they show, and Clip as a push button "Copy into Clipboard" whose action copies; each
// action raises the control's Click.
#pragma once

#include <QObject>
#include <QString>

namespace tk::qt {

class QtSurfaceControl;

// Makes Qt describe the window's own widgets: every drawing surface by its design's role, the
// radio buttons, the notice and the window itself. Once per program.
void InstallAccessibility();

// Tells assistive technology that a surface's checked state, or its description, changed.
void AnnounceCheckedChange(QtSurfaceControl* surface);
void AnnounceDescriptionChange(QtSurfaceControl* surface);

// What the window says to assistive technology unasked (that a copy landed): a notification,
// which a screen reader speaks when it shows. It is shown to assistive technology only; nothing
// shows on the screen.
class Notice final : public QObject {
 public:
  explicit Notice(QObject* window);
  void Say(const QString& words);
  const QString& Words() const { return words_; }

 private:
  QString words_;
};

}  // namespace tk::qt
