// The selected swatch and its mark: a rectangle in the middle quarter of the swatch, drawn in
// the swatches' inverting mode, so it shows the inverse of the colour under it.
#include "program/form1.h"

void Form1::Colors_Click(std::int16_t Index) {
  // Clearing every swatch first removes the old mark, and keeps a repeated click from drawing
  // the inverting mark over itself.
  for (int i = 0; i < 8; ++i) {
    Colors.at(i)->Cls();
  }
  // The pen colour is ignored in invert mode; 0 is passed for the record.
  // The size of Colors(0) is read afresh for each corner, left to right.
  const tk::Surface& first = *Colors[0];
  const float x1 = first.ScaleWidth() / 8 * 3;
  const float y1 = first.ScaleHeight() / 8 * 3;
  const float x2 = first.ScaleWidth() / 8 * 5;
  const float y2 = first.ScaleHeight() / 8 * 5;
  Colors.at(Index)->Line(x1, y1, x2, y2, 0);
  SelectedColor = Index;
}

void Form1::Form_Paint() { Colors_Click(SelectedColor); }
