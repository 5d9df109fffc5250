/*
 * Draws the frame the line forms share and carries header text between the tafel's lines and the
 * forms' fields. The window is opened first, and the explanation, legend and fields are then
 * written over it. HeaderText takes a stored line apart for editing; HeaderLineAsStored puts it
 * together again with the clean-up of HeaderTextAsLoaded.
 */
#include "screens/editor/form_frame.h"

#include <algorithm>

#include "screens/editor/line_forms.h"
#include "names/high_ascii.h"
#include "tui/screen.h"

namespace quillet::editor {

tui::ScopedWindow OpenFormWindow(tui::Toolkit& tk, int top, int bottom, std::string_view title) {
  tui::ScopedWindow window(tk, 1, top, 80, bottom, tk.scheme.White, tk.scheme.Cyan, tui::kFrameSingle);
  tui::WriteAt(tk, 3, top, tk.scheme.Black, tk.scheme.Cyan, title);
  return window;
}

void WriteLabel(tui::Toolkit& tk, int column, int row, std::string_view text) {
  tui::WriteAt(tk, column, row, tk.scheme.Black, tk.scheme.Cyan, text);
}

void WriteExplanation(tui::Toolkit& tk, int column, int row, std::span<const char* const> lines) {
  for (const char* line : lines) tui::WriteAt(tk, column, row++, tk.scheme.Blue, tk.scheme.Cyan, line);
}

// The gap is added only with the AltC text. With empty help and a gap of three blanks the closing
// keys start at column 24 (3 + 18 + 3), without the AltC text at column 3.
void WriteLegend(EditSession& session, int row, std::string_view help, bool offersSpecialChars, std::string_view gap,
                 std::string_view closing) {
  std::string legend(help);
  if (offersSpecialChars && session.options.allowSpecialChars) legend += "AltC=Special Chars" + std::string(gap);
  legend += closing;
  WriteLabel(session.tk, 3, row, legend);
}

void SetOneLineColours(const tui::Toolkit& tk, tui::InputForm& form) {
  const tui::ColourScheme& c = tk.scheme;
  tui::SetFormColours(form, c.LightCyan, c.LightGray, c.Black, c.LightCyan, c.LightGray, c.Black, c.White, c.Red);
}

void SetFieldListColours(const tui::Toolkit& tk, tui::InputForm& form) {
  const tui::ColourScheme& c = tk.scheme;
  tui::SetFormColours(form, c.Black, c.Black, c.LightGray, c.LightCyan, c.LightGray, c.Black, c.White, c.Red);
}

// The forms' key hooks call this on AltC whatever the setup says, so the setup is checked here as
// well as in the legend.
void OfferSpecialChar(EditSession& session, tui::InputForm& form, int field, int column) {
  if (!session.options.allowSpecialChars) return;
  if (const std::optional<char> chosen = SelectSpecialChar(session.tk, column)) {
    tui::InsertFieldChar(form, field, *chosen);
  }
}

void ShowBoxWithoutCursor(tui::Toolkit& tk, const tui::MessageBox& box, const std::function<void()>& decorate) {
  const platform::CursorState cursor = tui::GetCursor(tk);
  tui::CursorHidden(tk);
  {
    // The inner block closes the box before the cursor is put back.
    const tui::ScopedWindow opened = tui::OpenMessageBox(tk, box);
    if (decorate) decorate();
    tui::ReadKey(tk);
  }
  tui::SetCursor(tk, cursor);
}

// The minimum keeps substr from throwing on a line shorter than two characters, which gives empty
// text.
std::string_view HeaderText(std::string_view line) { return line.substr(std::min<std::size_t>(line.size(), 2)); }

std::string HeaderTextAsLoaded(const EditSession& session, std::string_view text) {
  std::string kept = session.options.stripHighAscii ? names::ReplaceHighAscii(text) : std::string(text);
  // For empty or all-blank text npos + 1 wraps to 0 and everything is erased; "AB  " gives 1 + 1 =
  // 2 and keeps "AB".
  kept.erase(std::min(kept.find_last_not_of(' ') + 1, kept.size()));
  return kept;
}

std::string HeaderLineAsStored(const EditSession& session, char letter, std::string_view text) {
  return std::string(1, letter) + " " + HeaderTextAsLoaded(session, text);
}

}  // namespace quillet::editor
