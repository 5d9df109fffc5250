#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/screen_buffer.h"
#include "platform/screen_device.h"
#include "names/case_table.h"
#include "tui/colour_scheme.h"
#include "tui/keys.h"

namespace quillet::tui {

// One open window: the cells it covers (its shadow included) and the cursor as it was.
struct ScreenWindow {
  int x1 = 1, y1 = 1, x2 = 1, y2 = 1;      // the rectangle actually saved
  std::vector<platform::Cell> savedCells;  // row by row
  platform::CursorState savedCursor;
};

// Settings of one single-line prompt instance (the main one and the directory window's one).
struct PromptSettings {
  std::uint8_t padChar = 250;
  PromptColours colours{11, 0, 7, 1};
  bool blankWhenZero = true;
};

// Everything the toolkit keeps for the whole run: the screen being drawn, where it is shown,
// where keys come from, the colour scheme, windows, snapshot slots and the settings of the
// prompt instances. main creates one on the terminal; tests create one on memory back ends
// (tui/memory_toolkit.h). Screens receive it by reference; nothing reaches it globally.
struct Toolkit {
  Toolkit(platform::ScreenDevice& display, platform::KeySource& keys);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  platform::ScreenBuffer screen;  // what the program has drawn (cells and cursor)
  platform::ScreenDevice* display;
  platform::KeySource* keys;

  // A monochrome text display: the cursor shapes take their monochrome scan lines. Terminals
  // always count as colour text displays; colour itself is decided by colourScreen.
  bool monochromeDisplay = false;
  bool colourScreen = true;  // IsColourScreen: a colour display, colour shown, no "/MONO"
  ColourScheme scheme;       // filled by ChooseColourScheme
  names::CaseTable caseTable;  // for the upper-casing of "!" form fields and text prompts

  std::vector<ScreenWindow> windows;  // the open windows (tui/window.h), newest last

  PromptSettings mainPrompt;       // yes/no and number prompts
  PromptSettings directoryPrompt;  // the file directory window's text prompts

  std::chrono::steady_clock::time_point lastShown{};
};

// Readies the toolkit after the command line is known: decides IsColourScreen from the display
// and forceMono ("/MONO"), fills the colour scheme and the prompt instances' colours, and
// hides the cursor. Windows and snapshot slots start empty.
void StartToolkit(Toolkit& tk, bool forceMono);

// Shows the screen now (ReadKey does this before it waits).
void ShowScreen(Toolkit& tk);
// Shows the screen when the last show is more than a tenth of a second ago: for progress
// drawn during long operations, so a slow link is not flooded.
void ShowScreenSoon(Toolkit& tk);

}  // namespace quillet::tui
