// A small program for the terminal test: it draws a frame with box characters and colours
// through the toolkit on the real terminal, then shows each key it reads until "q". After it has
// given the terminal back it writes "ended" into the file named by its argument.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/terminal.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/window.h"
#include "tui/toolkit.h"
#include "support/program_mark.h"

using namespace quillet;

int main(int argc, char** argv) {
  std::string error;
  auto terminal = platform::OpenTerminal(error);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  tui::Toolkit tk(*terminal, *terminal);
  tui::StartToolkit(tk, false);
  tui::DrawScreenFrame(tk, kMark + " - Terminal Check", "", "q=Quit");
  std::optional<tui::ScopedWindow> window;
  window.emplace(tk, 10, 5, 50, 12, tk.scheme.White, tk.scheme.Red, 7);
  tui::WriteAt(tk, 12, 6, tk.scheme.Yellow, tk.scheme.Red, "Glyphs: \x01\x7F\x82\xE1\xB0\xDB READY");
  tui::WriteAt(tk, 12, 8, tk.scheme.Yellow + 128, tk.scheme.Red, "blinking");
  tui::GotoXY(tk, 12, 10);
  tui::CursorUnderline(tk);
  for (;;) {
    const tui::KeyCode key = tui::ReadKey(tk);
    if (key == 'q') break;
    const std::string shown = tui::IsTyped(key) ? std::to_string(key) + " TYPED" : std::to_string(key - tui::kFirstCommandKey);
    tui::WriteAt(tk, 12, 10, tk.scheme.White, tk.scheme.Red, "KEY " + shown + "         ");
  }
  window.reset();
  terminal->Restore();
  if (argc > 1) {
    if (FILE* done = std::fopen(argv[1], "w")) {
      std::fputs("ended", done);
      std::fclose(done);
    }
  }
  return 0;
}
