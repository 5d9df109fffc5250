/*
 * Asks for the port, the left margin and the lines per page from one table, whose rows refer
 * straight to the fields of options, so an answer is stored by assigning to its row.
 */
#include "screens/print/printing.h"
#include "tui/prompts.h"
#include "tui/screen.h"

namespace quillet::print {

bool AskPrintSettings(tui::Toolkit& tk, tafel::SetupOptions& options, std::string_view firstPrompt) {
  WriteAt(tk, 2, 7, tk.scheme.LightGray, tk.scheme.Blue, "(use number 0 to send to the PRN device)");
  const struct {
    int row, width;
    std::string_view question;
    std::uint8_t& setting;
  } prompts[] = {
      {6, 1, firstPrompt, options.printerPortNumber},
      {9, 2, "Enter the left margin to begin printing at ", options.printLeftMargin},
      {11, 2, "Print how many lines per page (0=continuous)? ", options.printLinesPerPage},
  };
  for (const auto& prompt : prompts) {
    // Each setting is offered as it stands, 0 included.
    const tui::NumberPrompt field{
        .width = prompt.width, .lowest = 0, .highest = prompt.width == 1 ? 9 : 99, .blankWhenZero = false};
    const tui::NumberAnswer answer = tui::PromptNumber(tk, 2, prompt.row, prompt.question, prompt.setting, field);
    // Stored before the key is looked at, so Esc at the margin question leaves the port entered
    // before it changed, and the caller must not take false as nothing changed.
    prompt.setting = answer.value;
    if (answer.key == tui::KeyEsc) return false;
  }
  return true;
}

}  // namespace quillet::print
