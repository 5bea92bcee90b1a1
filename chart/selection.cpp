// The selected swatch and its mark: a rectangle in the middle quarter of the swatch, drawn in
// the swatches' inverting mode, so it shows the inverse of the colour under it.
#include "app/form1.h"

void Form1::Colors_Click(std::int16_t Index) {
  // Clearing every swatch first removes the old mark, and keeps a repeated click from drawing
  // the inverting mark over itself.
  for (int i = 0; i < 8; ++i) {
    Colors.at(i)->Cls();
  }
  // The pen colour is ignored in invert mode; 0 is passed for the record.
  const tk::Surface& first = *Colors[0];
  Colors.at(Index)->Line(first.ScaleWidth() / 8 * 3, first.ScaleHeight() / 8 * 3,
                         first.ScaleWidth() / 8 * 5, first.ScaleHeight() / 8 * 5, 0);
  SelectedColor = Index;
}

void Form1::Form_Paint() { Colors_Click(SelectedColor); }
