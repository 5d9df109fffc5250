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

// The colours of the file directory window, which keeps its own two sets.
struct DirectoryWindowColours {
  Colour frameFg, frameBg;      // the frame area, the path line and the statistics values
  Colour headingFg;             // the statistics headings
  Colour listBg;                // the list area
  Colour fileFg, directoryFg;   // the entries
  Colour highlightFg, highlightBg;
  Colour boxFg, boxBg, boxTitleFg;  // the name and folder prompts' box
  // The key definitions box, the same on every display.
  Colour keysFrameFg, keysBg, keysTitleFg, keysTitleBg, keysNameFg, keysTextFg;
};

// The colours of a pick menu's defaults.
struct PickMenuColours {
  Colour highlightFg, highlightBg;  // the entry under the bar
  Colour normalFg, normalBg;        // the other entries and the box
  Colour markerFg;                  // the bar's pointer, on highlightBg
};

// The colours of a one-line prompt instance.
struct PromptColours {
  Colour fieldFg, fieldBg;
  Colour questionFg, questionBg;
};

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
  // Units that keep colour sets of their own.
  PromptColours mainPrompt;       // yes/no and number prompts
  PromptColours directoryPrompt;  // the file directory window's prompts, the same on every display
  PickMenuColours menu;
  DirectoryWindowColours directory;
};

ColourScheme ColourDisplayScheme();
ColourScheme MonochromeScheme();

}  // namespace quillet::tui
