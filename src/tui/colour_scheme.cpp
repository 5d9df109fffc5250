/*
 * Fills the two sets of display colours, one entry at a time and with the same members, so a
 * screen can draw from either without asking which display it has.
 */
#include "tui/colour_scheme.h"

namespace quillet::tui {

ColourScheme ColourDisplayScheme() {
  ColourScheme s{};
  s.Black = 0, s.Blue = 1, s.Green = 2, s.Cyan = 3, s.Red = 4, s.Magenta = 5, s.Brown = 6, s.LightGray = 7;
  s.DarkGray = 8, s.LightBlue = 9, s.LightGreen = 10, s.LightCyan = 11, s.LightRed = 12, s.LightMagenta = 13;
  s.Yellow = 14, s.White = 15;
  s.titleFg = 15, s.titleBg = 4;
  s.legendFg = 15, s.legendBg = 5;
  s.alertFg = 15, s.alertBg = 4;
  s.fieldFg = 14, s.fieldPadFg = 7, s.fieldBg = 0;
  s.setupFieldFg = 0, s.setupFieldPadFg = 0, s.setupFieldBg = 7;
  s.barFg = 10, s.barBg = 0;
  s.mainPrompt = {11, 0, 7, 1};
  s.directoryPrompt = {0, 7, 15, 0};
  s.menu = {14, 0, 0, 3, 9};
  // The values go to the members in the order they are declared, and all have one type, so a
  // member moved in the struct shifts the colours without an error.
  s.directory = {7, 1, 14, 0, 15, 14, 0, 3, 15, 5, 14, 15, 4, 0, 7, 14, 7};
  return s;
}

ColourScheme MonochromeScheme() {
  ColourScheme s{};
  // Names that differ in colour can share a number here: Blue, Red and Magenta are all 0.
  s.Black = 0, s.Blue = 0, s.Green = 7, s.Cyan = 7, s.Red = 0, s.Magenta = 0, s.Brown = 6, s.LightGray = 7;
  s.DarkGray = 8, s.LightBlue = 15, s.LightGreen = 15, s.LightCyan = 15, s.LightRed = 15, s.LightMagenta = 15;
  s.Yellow = 15, s.White = 15;
  s.titleFg = 0, s.titleBg = 7;
  s.legendFg = 0, s.legendBg = 7;
  s.alertFg = 0, s.alertBg = 7;
  s.fieldFg = 0, s.fieldPadFg = 0, s.fieldBg = 7;
  s.setupFieldFg = 15, s.setupFieldPadFg = 15, s.setupFieldBg = 0;
  s.barFg = 0, s.barBg = 7;
  s.mainPrompt = {0, 7, 15, 0};
  s.directoryPrompt = {0, 7, 15, 0};
  s.menu = {7, 0, 0, 7, 15};
  s.directory = {7, 0, 15, 0, 15, 7, 0, 7, 0, 7, 15, 15, 4, 0, 7, 14, 7};
  return s;
}

}  // namespace quillet::tui
