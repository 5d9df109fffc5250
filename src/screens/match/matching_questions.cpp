/*
 * Asks for the criteria of a matching run one at a time on row 12, writing each answer straight
 * into the caller's options while a summary in words grows on the screen. Each question takes the
 * same steps: ExplainQuestion clears the area and writes the help, AskLetter or AskYesNo edits one
 * option, and AddToSummary appends a phrase for the answer. The help has to come first, because
 * its clearing would wipe out a question already drawn. Esc at any question ends the sequence with
 * false, and answers given before it stay in the options.
 */
#include "screens/match/matching_questions.h"

#include <string>
#include <vector>

#include "names/text.h"
#include "tui/keys.h"
#include "tui/prompts.h"
#include "tui/screen.h"

namespace quillet::match {
namespace {

// Both the row of the prompts and the top of the area ExplainQuestion clears, so moving it moves
// the two together; the help text has its own fixed start, row 14.
constexpr int kQuestionRow = 12;
constexpr int kLastSummaryColumn = 77;

// A question answered with one of two letters.
struct LetterQuestion {
  const char* text;
  // Counted by hand from the text, which starts at column 2: the soundex question has 43
  // characters and ends at column 44, so 46 leaves one blank. Change it whenever the wording
  // changes.
  int answerColumn;  // where the answer is shown, after the question
  // Both must be capitals, as AskLetter compares them with the key after UpperKey.
  char yes, no;      // the letter that sets the option, the one that clears it
};

// The help for one question, one string for each screen row. Lines start at row 14 and the area
// cleared ends at row 23, so more than ten would leave text behind that the next question does not
// clear.
struct Explanation {
  std::vector<const char*> lines;
};

const Explanation kSoundexHelp{{
    "Surnames can be matched either by their soundex codes or by their spelling.",
    "When matching by spelling, and a surname line holds several spellings",
    "separated by commas, every spelling is compared with every other one.",
    "Matching by soundex code finds more matches, since names that sound alike",
    "share a code, but not all of them will be worth following up.",
    "A match on the soundex code or on the spelling is needed before any of the",
    "other criteria is looked at.",
}};
const Explanation kYearsHelp{{
    "The two birth years of a surname line are a range: from the earliest",
    "ancestor to the latest descendant.  When the years are compared, the ranges",
    "of the two lines must overlap, or the lines are not compared any further.",
    "Without it, lines match whatever their years.",
}};
const Explanation kPlacesHelp{{
    "Both place fields of your surname line are compared with each place field",
    "of the other line: descendant with descendant, descendant with ancestor,",
    "ancestor with descendant and ancestor with ancestor.  When places are",
    "compared, a few more questions about them follow.",
}};
const Explanation kCompleteHelp{{
    "A complete comparison puts both place fields in capitals, takes out the",
    "punctuation and the blanks, and compares the fields as a whole.",
    "A partial comparison keeps the blanks and compares every word of one field",
    "with every word of the other: one word in common makes a match.  It finds",
    "more matches, but not all of them will be useful.",
}};
const Explanation kEditlistHelp{{
    "The Editlist removes key words (such as CO or COUNTY) from the place fields",
    "and replaces others (NORTH CAROLINA=NC) before they are compared, so that",
    "two ways of writing one place do not hide a match.  The Editlist is edited",
    "from the Main Menu.",
}};
const Explanation kBlankHelp{{
    "A surname line whose two place fields are both blank has nothing to be",
    "compared.  Such a line can be ignored, or it can be taken as a match",
    "whatever the other line's places are, so that you can follow it up and",
    "find out where the family lived.",
}};
const Explanation kUnprocessedHelp{{
    "Before they are compared, the surname lines of other TT's are processed as",
    "your own lines are: the soundex code is made again, the year range is",
    "completed, and the options of the Program Setup screen are applied, such",
    "as removing unnecessary characters and putting surnames in capitals.",
    "The line as it stood in the other TT can be shown in the report above the",
    "processed one.",
}};
const Explanation kOwnHelp{{
    "A large compilation of Tiny Tafels may well include your own, which would",
    "then be matched against itself line by line.  To skip it, the first two",
    "header lines of each TT (the N line and the first A line) can be compared",
    "with yours: a TT whose two lines are the same as yours, apart from capitals",
    "and outer blanks, is left out.",
}};

// Reads keys until one of the two letters (which sets the answer) or ENTER (which keeps it);
// false on Esc.
bool AskLetter(tui::Toolkit& tk, const LetterQuestion& q, bool& answer) {
  const auto& c = tk.scheme;
  tui::WriteAt(tk, 2, kQuestionRow, c.LightGray, c.Blue, q.text);
  // Captures answer by reference, so the same call draws the remembered letter first and the
  // chosen one later.
  const auto show = [&] {
    tui::WriteAt(tk, q.answerColumn, kQuestionRow, c.LightCyan, c.Black, std::string(1, answer ? q.yes : q.no));
  };
  show();
  tui::GotoXY(tk, q.answerColumn, kQuestionRow);
  tui::CursorUnderline(tk);
  for (;;) {
    const tui::KeyCode key = tui::UpperKey(tui::ReadKey(tk));
    if (key == tui::KeyEsc) return false;
    if (key == tui::KeyEnter) return true;
    // Any other key falls through and the loop waits for the next one, leaving the answer and the
    // screen as they were.
    if (key == q.yes || key == q.no) {
      answer = key == q.yes;
      show();
      return true;
    }
  }
}

// One yes/no question on row 12, editing the option in place; false on Esc.
bool AskYesNo(tui::Toolkit& tk, const char* question, bool& answer) {
  // The value is copied back whichever key ended the prompt; only the result tells Esc from an
  // answer.
  const tui::PromptAnswer<bool> given = tui::PromptYesNo(tk, 2, kQuestionRow, question, answer);
  answer = given.value;
  return given.key != tui::KeyEsc;
}

}  // namespace

// Returns the row just below the last line written, so that a caller can go on with text of its
// own there.
int ExplainQuestion(tui::Toolkit& tk, std::span<const char* const> lines) {
  const auto& c = tk.scheme;
  tui::ClearArea(tk, 1, kQuestionRow, 80, 23, c.LightGray, c.Blue);
  int row = 14;
  for (const char* line : lines) tui::WriteAt(tk, 2, row++, c.LightGray, c.Blue, line);
  return row;
}

// Wraps by whole words and leaves the position after the last one, so separate calls run on as one
// paragraph. The caller passes the same position each time.
void AddToSummary(tui::Toolkit& tk, SummaryPosition& at, std::string_view text) {
  const auto& c = tk.scheme;
  for (int n = 1; n <= names::WordCount(text); ++n) {
    const std::string word = names::Words(text, n, 1);
    const int length = static_cast<int>(word.size());
    // A blank goes at the current column, so the word's last letter lands at column + length. From
    // column 70 a word of 7 letters ends at 77 and fits; one of 8 would end at 78 and moves to the
    // next row.
    if (at.column + length > kLastSummaryColumn) {
      at.column = 1;
      ++at.row;
    }
    // The blank in front parts the word from the phrase before it, so phrases need none at their
    // ends, and it makes each wrapped row start its text at column 2.
    tui::WriteAt(tk, at.column, at.row, c.LightGray, c.Blue, " " + word);
    at.column += length + 1;
  }
}

bool AskMatchingCriteria(tui::Toolkit& tk, tafel::SetupOptions& options, std::string_view tafelFileName,
                         Editlist& editlist) {
  const auto& c = tk.scheme;
  tafel::MatchOptions& m = options.match;
  tui::ClearArea(tk, 1, 3, 80, 23, c.LightGray, c.Blue);
  tui::ClearArea(tk, 1, 24, 80, 25, c.legendFg, c.legendBg);
  tui::WriteAt(tk, 2, 25, c.legendFg, c.legendBg, "ESC=Exit");

  // The labels are all 16 characters long and end at column 17, one blank before the names at
  // column 19.
  const std::pair<const char*, std::string_view> files[] = {
      {"Match filespec :", m.matchFileSpec.str()},
      {"Your TT file   :", tafelFileName},
      {"Report file    :", m.reportFileName.str()},
  };
  for (int k = 0; k < 3; ++k) {
    tui::WriteAt(tk, 2, 4 + k, c.LightGray, c.Blue, files[k].first);
    // As typed, up to column 79; a long path shows its end.
    tui::WriteAt(tk, 19, 4 + k, c.LightCyan, c.Blue, names::ShortenFromLeft(files[k].second, 61));
  }

  // Carried through all the questions below. The summary has to stay above row 12, or the next
  // ExplainQuestion would erase part of it.
  SummaryPosition summary;
  ExplainQuestion(tk, kSoundexHelp.lines);
  if (!AskLetter(tk, {"Match on (S)oundex code or (N)ame spelling?", 46, 'S', 'N'}, m.matchBySoundex)) return false;
  AddToSummary(tk, summary, "Search parameters =");
  AddToSummary(tk, summary, m.matchBySoundex ? "Match soundex." : "Match surname.");

  ExplainQuestion(tk, kYearsHelp.lines);
  if (!AskYesNo(tk, "Compare birth years? ", m.compareYears)) return false;
  AddToSummary(tk, summary, m.compareYears ? "Compare birth years." : "Do not compare years.");

  ExplainQuestion(tk, kPlacesHelp.lines);
  if (!AskYesNo(tk, "Compare places? ", m.comparePlaces)) return false;
  // The yes phrase has no full stop because the answers below finish it, as in "Compare places for
  // a partial match, using the Editlist."
  AddToSummary(tk, summary, m.comparePlaces ? "Compare places" : "Do not compare places.");
  // When places are not compared, the three options asked for here keep their earlier values, so a
  // remembered yes in one of them means nothing unless comparePlaces is set.
  if (m.comparePlaces) {
    ExplainQuestion(tk, kCompleteHelp.lines);
    if (!AskLetter(tk, {"Look for an (C)omplete or (P)artial match in the place fields?", 65, 'C', 'P'},
                   m.completePlaceMatch)) {
      return false;
    }
    AddToSummary(tk, summary, m.completePlaceMatch ? "for a complete match," : "for a partial match,");

    ExplainQuestion(tk, kEditlistHelp.lines);
    if (!AskYesNo(tk, "Use the Editlist to modify places before comparing them? ", m.useEditlist)) return false;
    // The batch run applies a remembered yes in the same way, so both runs compare alike.
    if (m.useEditlist) UseEditlistForMatching(editlist);
    AddToSummary(tk, summary, m.useEditlist ? "using the Editlist." : "without using the Editlist.");

    ExplainQuestion(tk, kBlankHelp.lines);
    if (!AskYesNo(tk, "If both place fields of a surname line are blank, consider it a match? ",
                  m.blankPlacesMatch)) {
      return false;
    }
    AddToSummary(tk, summary, m.blankPlacesMatch ? "A line with both places blank constitutes a match."
                                                 : "A line with both places blank is not a match.");
  }

  // From here on the questions are asked whatever was answered about places.
  ExplainQuestion(tk, kUnprocessedHelp.lines);
  if (!AskYesNo(tk, "Include the unprocessed surname lines from other TT's in the report? ", m.includeUnprocessed)) {
    return false;
  }
  AddToSummary(tk, summary, m.includeUnprocessed ? "Include unprocessed lines." : "Exclude unprocessed lines.");

  ExplainQuestion(tk, kOwnHelp.lines);
  if (!AskYesNo(tk, "Ignore your own Tiny Tafels if they are in the matching file(s)? ", m.ignoreOwnTafels)) {
    return false;
  }
  AddToSummary(tk, summary, m.ignoreOwnTafels ? "Ignore your own TT's." : "Compare all TT's.");
  return true;
}

}  // namespace quillet::match
