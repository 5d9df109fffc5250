// The help of the surname line form: a window of explanation for each text field, and for the
// interest code fields the question they answer with the list of codes to choose from.

#include <array>
#include <string>
#include <vector>

#include "screens/editor/form_frame.h"
#include "screens/editor/line_forms.h"
#include "screens/editor/surname_form_parts.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::editor {
namespace {

// F1 on the surname form arrives here with a field number, which decides between two paths. The
// interest code fields open a question window with a pick list beneath it, and the choice is
// written straight into the mark of the line being edited. The other fields look up a fixed text,
// held with its title and top row, and show it in a message box. That path changes nothing in the
// line.
struct FieldHelp {
  const char* title;
  int top;
  std::vector<std::string> lines;
};

// The texts are function statics, built on the first call and kept afterwards, so the returned
// reference stays valid.
const FieldHelp& HelpOfField(int field) {
  static const FieldHelp surname{
      " Surname ",
      9,
      {"Enter the surname of this family line.  Up to five spellings of the name may",
       "be given, separated by commas, provided they all have the same soundex code.",
       "Use blanks only where they belong to the name itself, as in VAN DYKE.",
       "The soundex code is generated automatically.  It is only accurate when the",
       "name holds no special or foreign characters, and these must not be used in",
       "a Tiny Tafel meant for the Tafel Matching System (TMS) or the Fidonet",
       "GenData Echo.  The line is stored as the next load will keep it, with the",
       "capitals and plain letters the setup options ask for."}};
  static const FieldHelp earliestYear{
      " Earliest Birth Year ",
      11,
      {"Enter the year of birth of the oldest ancestor bearing this surname in this",
       "family line.  When the year is not known, enter your best guess: a guess",
       "tells others more than no year at all."}};
  static const FieldHelp earliestPlace{
      " Earliest Birth Place ",
      11,
      {"Enter the place of birth of the oldest ancestor bearing this surname in",
       "this family line, for example a county and a state.  When the place is not",
       "known, enter your best guess."}};
  static const FieldHelp latestYear{
      " Most Recent Birth Year ",
      11,
      {"Enter the year of birth of the most recent person born with this surname in",
       "this family line.  When the year is not known, enter a guess: a guess tells",
       "others more than no year at all."}};
  static const FieldHelp latestPlace{
      " Most Recent Birth Place ",
      11,
      {"Enter the place of birth of the most recent person born with this surname",
       "in this family line, for example a county and a state.  When the place is",
       "not known, enter a guess."}};
  // Field 1 has no case of its own and falls to the default, as would any number not listed; 4 and
  // 7 are answered before this lookup.
  switch (field) {
    case 2: return earliestYear;
    case 3: return earliestPlace;
    case 5: return latestYear;
    case 6: return latestPlace;
    default: return surname;
  }
}

// The question over the list of codes, in a window from row top, and the list below it.
void AskInterest(tui::Toolkit& tk, int top, const char* whose, names::CountedString<1>& code) {
  const tui::ColourScheme& c = tk.scheme;
  // The question fills rows top to top + 3 and the list starts at top + 5, leaving one row between
  // them: for top 5, rows 5 to 8 and 10 to 15. Both windows end at column 51.
  const tui::ScopedWindow question(tk, 9, top, 51, top + 3, c.White, c.Red, tui::kFrameSingle);
  tui::WriteAt(tk, 11, top + 1, c.LightGray, c.Red, "Please specify your interest in knowing");
  tui::WriteAt(tk, 11, top + 2, c.LightGray, c.Red, std::string("more about this person's ") + whose + ".");
  PickInterestCode(tk, 28, top + 5, code);
}

}  // namespace

void PickInterestCode(tui::Toolkit& tk, int x, int y, names::CountedString<1>& code) {
  // The order matters, because entry k becomes code k - 1.
  static const std::array<std::string, 4> entries = {"0 =   = None", "1 = . = Low", "2 = : = Moderate",
                                                     "3 = * = High"};
  // The marks first, then the digits: hot key k is code k - 1, or k - 5 from the digits on.
  const int chosen = PickFromList(tk, x, y, 23, " Interest Codes ", entries, " .:*0123");
  // Esc gives 0, and code then keeps its old value.
  if (chosen < 1 || chosen > 8) return;
  // Entries and marks share the numbers 1 to 4, so one formula serves both. Moderate chosen by the
  // bar or by ":" gives 3, and typing "2" gives 7; both end as code "2".
  code = std::string(1, static_cast<char>('0' + (chosen <= 4 ? chosen - 1 : chosen - 5)));
}

void ShowSurnameFieldHelp(tui::Toolkit& tk, int field, tafel::SurnameLine& line) {
  if (field == 4) return AskInterest(tk, 5, "ancestors", line.earliestMark);
  if (field == 7) return AskInterest(tk, 10, "descendants", line.latestMark);
  const FieldHelp& help = HelpOfField(field);
  ShowBoxWithoutCursor(tk, tui::MakeErrorBox(tk, help.title, help.lines, help.top));
}

}  // namespace quillet::editor
