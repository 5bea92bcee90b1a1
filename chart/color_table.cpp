/*
 * Defines the shared colour table and fills it for both palettes; Form_Load calls InitColorTable
 * before it reads an entry.
 */
#include "chart/color_table.h"

ColorTableType ColorTable{};

void InitColorTable() {
  // Mission briefing text.
  ColorTable[0][0] = 0x00F9C3B6;
  // Red is the low byte: red B6, green C3, blue F9.
  ColorTable[1][0] = 0x00F9C3B6;
  ColorTable[2][0] = 0x0043D471;
  ColorTable[3][0] = 0x0084F6BD;
  ColorTable[4][0] = 0x00717171;
  ColorTable[5][0] = 0x00FFFFFF;
  ColorTable[6][0] = 0x000A0AF6;
  ColorTable[7][0] = tk::Rgb(64, 64, 64);
  // Trigger text.
  ColorTable[0][1] = 0x00EDC7C7;
  ColorTable[1][1] = 0x00EDC7C7;
  ColorTable[2][1] = 0x0054E4E4;
  ColorTable[3][1] = 0x00FFFFFF;
  ColorTable[4][1] = 0x008C8C9A;
  ColorTable[5][1] = 0x002A2AD4;
  ColorTable[6][1] = 0x002AFC1F;
  ColorTable[7][1] = tk::Rgb(64, 64, 64);
}
