// Putting a palette on the eight swatches: at start-up and when a radio button is clicked.
#include "chart/color_table.h"
#include "program/form1.h"

void Form1::Form_Load() {
  InitColorTable();
  for (int i = 0; i < 8; ++i) {
    // Only an exact True selects the mission briefing palette; any other state gives the other.
    const int palette =
        Option1[0]->Value() == tk::True ? kMissionBriefingPalette : kTriggerTextPalette;
    Colors.at(i)->SetBackColor(ColorTable.at(i).at(palette));
  }
}

void Form1::Option1_Click(std::int16_t Index) {
  for (int i = 0; i < 8; ++i) {
    Colors.at(i)->SetBackColor(ColorTable.at(i).at(Index));
  }
  // The new colours first, then the mark on the swatch that was selected before the switch.
  Colors_Click(SelectedColor);
}
