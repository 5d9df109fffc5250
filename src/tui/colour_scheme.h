#pragma once

#include <cstdint>

namespace quillet::tui {

using Colour = std::uint8_t;

// The colour numbers of the display: foreground 0-15, background 0-7.
inline constexpr Colour colourBlack = 0, colourBlue = 1, colourGreen = 2, colourCyan = 3, colourRed = 4,
                        colourMagenta = 5, colourBrown = 6, colourLightGray = 7, colourDarkGray = 8,
                        colourLightBlue = 9, colourLightGreen = 10, colourLightCyan = 11, colourLightRed = 12,
                        colourLightMagenta = 13, colourYellow = 14, colourWhite = 15;
inline constexpr Colour colourBlink = 128;  // added to a foreground: that colour blinking

// The program's colours, one set for colour displays and one for monochrome. Screens draw with
// these entries, never with raw numbers, so every named colour has a monochrome equivalent.
struct ColourScheme {
  Colour Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray;
  Colour DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White;
  Colour titleFg, titleBg;    // the title bar, row 1
  Colour legendFg, legendBg;  // the legend rows 24 and 25
  Colour alertFg, alertBg;    // yes/no questions on the legend rows; form prompts
  Colour fieldFg, fieldPadFg, fieldBg;                 // form fields
  Colour setupFieldFg, setupFieldPadFg, setupFieldBg;  // the setup screen's active field
  Colour barFg, barBg;        // the highlight bar of list screens
};

ColourScheme ColourDisplayScheme();
ColourScheme MonochromeScheme();

}  // namespace quillet::tui
