// The drawing surfaces as assistive technology (a screen reader, through AT-SPI) sees them:
// the swatches as radio buttons named "Colour code N", checked when chosen and described by the
// colour they show, and Clip as a push button "Copy into Clipboard" whose action copies; each
// action raises the control's Click.
#pragma once

namespace tk::qt {

class QtPixelPort;

// Makes Qt describe every drawing surface by its design's role. Once per program.
void InstallSurfaceAccessibility();

// Tells assistive technology that a surface's checked state, or its description, changed.
void AnnounceCheckedChange(QtPixelPort* surface);
void AnnounceDescriptionChange(QtPixelPort* surface);

}  // namespace tk::qt
