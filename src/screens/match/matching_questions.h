#pragma once

// The third step of the matching report screen: the names of the files on rows 4 to 6, then
// the matching criteria one question at a time on row 12, each with its explanation below it,
// while a summary of the answers grows from row 8.

#include <span>
#include <string_view>

#include "match/editlist.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::match {

// Where the summary's next word goes. Each word is written with a blank before it; a word that
// would reach past column 77 starts the next row.
struct SummaryPosition {
  int column = 1;
  int row = 8;
};
void AddToSummary(tui::Toolkit& tk, SummaryPosition& at, std::string_view text);

// Clears the question rows (12 to 23) and writes a question's explanation from row 14; returns
// the row after it.
int ExplainQuestion(tui::Toolkit& tk, std::span<const char* const> lines);

// Asks every criterion, storing each answer in options.match at once; ENTER keeps the answer
// shown. Without places compared the three place questions are skipped. A yes to the Editlist
// sorts it and makes the run apply all of it. False when the user left with Esc (the answers
// given so far stay).
bool AskMatchingCriteria(tui::Toolkit& tk, tafel::SetupOptions& options, std::string_view tafelFileName,
                         Editlist& editlist);

}  // namespace quillet::match
