/*
 * Shows the name the CSV file will get and what it holds, then edits the session's yes/no answer
 * in place and tells the caller whether to go on.
 */
#include "screens/match/matching_csv_question.h"

#include <string>

#include "match/match_csv.h"
#include "names/text.h"
#include "screens/match/matching_questions.h"
#include "tui/keys.h"
#include "tui/prompts.h"
#include "tui/screen.h"

namespace quillet::match {

bool AskWriteCsv(MatchingSession& s) {
  tui::Toolkit& tk = s.tk;
  const auto& c = tk.scheme;
  const char* const lines[] = {
      "A CSV file holds one row for each match of the report, in the report's",
      "order: the other person's name, address, telephone and communication",
      "service, the file the TT came from, both surname lines and each of their",
      "fields.  Spreadsheet programs open it.  It is written in UTF-8 beside",
      "the report, as:",
  };
  // This clears row 12 and below, so it comes before the prompt. Five lines from row 14 make it
  // return 19, the row for the file name.
  const int row = ExplainQuestion(tk, lines);
  const std::string csvName = CsvFileName(s.options.match.reportFileName.str());
  tui::WriteAt(tk, 2, row, c.LightCyan, c.Blue, names::ShortenFromLeft(csvName, 78));
  tui::WriteAt(tk, 2, row + 2, c.LightGray, c.Blue, "A file of that name is replaced.");
  const tui::PromptAnswer<bool> given = tui::PromptYesNo(tk, 2, 12, "Also write the matches to a CSV file? ", s.writeCsv);
  // Stored before the key is looked at, so the value that comes back with Esc is kept too.
  s.writeCsv = given.value;
  return given.key != tui::KeyEsc;
}

}  // namespace quillet::match
