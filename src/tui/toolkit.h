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

// Everything the toolkit keeps for the whole run: the screen being drawn, where it is shown,
// where keys come from, the colour scheme and the open windows. It holds nothing of any one
// screen. main creates one on the terminal; tests create one on memory back ends
// (support/memory_toolkit.h). Screens receive it by reference; nothing reaches it globally.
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
  // The run's case table, for the upper-casing of "!" form fields and text prompts; none: plain
  // A to Z.
  const names::CaseTable* caseTable = nullptr;

  std::vector<ScreenWindow> windows;  // the open windows (tui/window.h), newest last

  std::chrono::steady_clock::time_point lastShown{};
};

// Readies the toolkit after the command line is known: decides IsColourScreen from the display
// and forceMono ("/MONO"), fills the colour scheme and hides the cursor.
void StartToolkit(Toolkit& tk, bool forceMono);

// The case table the toolkit upper-cases with.
const names::CaseTable& CaseTableOf(const Toolkit& tk);

// Shows the screen now (ReadKey does this before it waits).
void ShowScreen(Toolkit& tk);
// Shows the screen when the last show is more than a tenth of a second ago: for progress
// drawn during long operations, so a slow link is not flooded.
void ShowScreenSoon(Toolkit& tk);

}  // namespace quillet::tui
