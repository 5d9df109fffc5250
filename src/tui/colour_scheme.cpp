/*
 * Builds the two complete colour sets that screens draw from, one for colour displays and one for
 * monochrome. Both fill the same structure entry by entry, so a screen can take either without
 * knowing which it has. They keep no state, and each call returns a new set by value.
 */
#include "tui/colour_scheme.h"

namespace quillet::tui {

ColourScheme ColourDisplayScheme() {
  // The entries must stand in the order in which the structures declare them, or this does not
  // compile. An entry left out would become 0, which is colourBlack, so a new member needs its
  // value here and in the monochrome set. Backgrounds have to stay within 0 to 7.
  return {
      .Black = colourBlack, .Blue = colourBlue, .Green = colourGreen, .Cyan = colourCyan, .Red = colourRed,
      .Magenta = colourMagenta, .Brown = colourBrown, .LightGray = colourLightGray, .DarkGray = colourDarkGray,
      .LightBlue = colourLightBlue, .LightGreen = colourLightGreen, .LightCyan = colourLightCyan,
      .LightRed = colourLightRed, .LightMagenta = colourLightMagenta, .Yellow = colourYellow, .White = colourWhite,
      .titleFg = colourWhite, .titleBg = colourRed,
      .legendFg = colourWhite, .legendBg = colourMagenta,
      .alertFg = colourWhite, .alertBg = colourRed,
      .fieldFg = colourYellow, .fieldPadFg = colourLightGray, .fieldBg = colourBlack,
      .setupFieldFg = colourBlack, .setupFieldPadFg = colourBlack, .setupFieldBg = colourLightGray,
      .barFg = colourLightGreen, .barBg = colourBlack,
      .mainPrompt = {.fieldFg = colourLightCyan, .fieldBg = colourBlack,
                     .questionFg = colourLightGray, .questionBg = colourBlue},
      .directoryPrompt = {.fieldFg = colourBlack, .fieldBg = colourLightGray,
                          .questionFg = colourWhite, .questionBg = colourBlack},
      .menu = {.highlightFg = colourYellow, .highlightBg = colourBlack,
               .normalFg = colourBlack, .normalBg = colourCyan, .markerFg = colourLightBlue},
      .directory = {.frameFg = colourLightGray, .frameBg = colourBlue, .headingFg = colourYellow,
                    .listBg = colourBlack, .fileFg = colourWhite, .directoryFg = colourYellow,
                    .highlightFg = colourBlack, .highlightBg = colourCyan,
                    .boxFg = colourWhite, .boxBg = colourMagenta, .boxTitleFg = colourYellow,
                    .keysFrameFg = colourWhite, .keysBg = colourRed, .keysTitleFg = colourBlack,
                    .keysTitleBg = colourLightGray, .keysNameFg = colourYellow, .keysTextFg = colourLightGray},
  };
}

// Blue, red and magenta become black, green and cyan light gray, and the colours from 9 to 14
// white; brown and dark gray keep their numbers. Two colours that differ on a colour display can
// therefore be equal here: red on black would be black on black.
ColourScheme MonochromeScheme() {
  // Title, legend, alert, form field and bar all turn into black on light gray. The setup field
  // goes the other way, white on black, so it still has the opposite background to a form field,
  // as in the colour set.
  return {
      .Black = colourBlack, .Blue = colourBlack, .Green = colourLightGray, .Cyan = colourLightGray,
      .Red = colourBlack, .Magenta = colourBlack, .Brown = colourBrown, .LightGray = colourLightGray,
      .DarkGray = colourDarkGray, .LightBlue = colourWhite, .LightGreen = colourWhite, .LightCyan = colourWhite,
      .LightRed = colourWhite, .LightMagenta = colourWhite, .Yellow = colourWhite, .White = colourWhite,
      .titleFg = colourBlack, .titleBg = colourLightGray,
      .legendFg = colourBlack, .legendBg = colourLightGray,
      .alertFg = colourBlack, .alertBg = colourLightGray,
      .fieldFg = colourBlack, .fieldPadFg = colourBlack, .fieldBg = colourLightGray,
      .setupFieldFg = colourWhite, .setupFieldPadFg = colourWhite, .setupFieldBg = colourBlack,
      .barFg = colourBlack, .barBg = colourLightGray,
      .mainPrompt = {.fieldFg = colourBlack, .fieldBg = colourLightGray,
                     .questionFg = colourWhite, .questionBg = colourBlack},
      .directoryPrompt = {.fieldFg = colourBlack, .fieldBg = colourLightGray,
                          .questionFg = colourWhite, .questionBg = colourBlack},
      .menu = {.highlightFg = colourLightGray, .highlightBg = colourBlack,
               .normalFg = colourBlack, .normalBg = colourLightGray, .markerFg = colourWhite},
      // The key definitions box keeps its colours on every display.
      .directory = {.frameFg = colourLightGray, .frameBg = colourBlack, .headingFg = colourWhite,
                    .listBg = colourBlack, .fileFg = colourWhite, .directoryFg = colourLightGray,
                    .highlightFg = colourBlack, .highlightBg = colourLightGray,
                    .boxFg = colourBlack, .boxBg = colourLightGray, .boxTitleFg = colourWhite,
                    .keysFrameFg = colourWhite, .keysBg = colourRed, .keysTitleFg = colourBlack,
                    .keysTitleBg = colourLightGray, .keysNameFg = colourYellow, .keysTextFg = colourLightGray},
  };
}

}  // namespace quillet::tui
