// The two warnings of the surname line form. Neither refuses anything: the line is stored as it
// was built.

#include <string>
#include <vector>

#include "screens/editor/form_frame.h"
#include "screens/editor/line_forms.h"
#include "screens/editor/surname_form_parts.h"
#include "names/text.h"
#include "tui/colour_scheme.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::editor {
namespace {

constexpr int kComparedSpellings = 5;  // a sixth or later spelling is not looked at
constexpr int kVerdictColumn = 24;

}  // namespace

// All spellings on one surname line must share the soundex code of the first, the code the
// line carries; the warning lists the first five with "Problem!" blinking against each that
// differs.
void CheckSpellingCodes(tui::Toolkit& tk, const names::NameCoding& coding, std::string_view surnames) {
  const std::string spellings = names::StripChar('B', ',', surnames);
  if (spellings.empty()) return;
  const std::string first = names::SurnameSoundex(spellings, coding);
  if (first == "    " || spellings.find(',') == std::string::npos) return;

  std::vector<std::string> codes = {first};
  std::string_view rest = spellings;
  for (std::size_t comma = rest.find(','); comma != std::string_view::npos && codes.size() < kComparedSpellings;
       comma = rest.find(',')) {
    rest.remove_prefix(comma + 1);
    codes.push_back(names::SurnameSoundex(rest, coding));
  }
  bool differ = false;
  for (const std::string& code : codes) differ = differ || code != first;
  if (!differ) return;

  tui::MessageBox box = tui::MakeErrorBox(
      tk, " Warning ",
      {"The soundex code for one or more of the alternate surname spellings is not",
       "the same as the first surname.  ALL surnames within a surname line must have",
       "the SAME soundex code.  Others should be put on their own surname line.", "",
       "Surname:  1 = " + first + " = OK"},
      8);
  box.bottom = 19;
  for (std::size_t k = 1; k < codes.size(); ++k) {
    const std::string spelling = "          " + names::IntToStr(static_cast<int>(k) + 1) + " = " + codes[k] + " =";
    box.lines.push_back(names::PadRight(spelling, kVerdictColumn - 3, ' ') + (codes[k] == first ? "OK" : "Problem!"));
  }
  const tui::ColourScheme& c = tk.scheme;
  ShowBoxWithoutCursor(tk, box, [&] {
    for (std::size_t k = 1; k < codes.size(); ++k) {
      if (codes[k] == first) continue;
      const int row = 13 + static_cast<int>(k);
      tui::WriteAttrOnly(tk, kVerdictColumn, row, tui::MakeAttr(c.LightGray + tui::colourBlink, c.Red), 8);
    }
  });
}

void WarnLineTooLong(tui::Toolkit& tk, int length) {
  ShowBoxWithoutCursor(
      tk, tui::MakeErrorBox(tk, " Warning ",
                            {"This line is too long.  Surname lines may not be longer than 80 characters.",
                             "This line is " + names::IntToStr(length) + " characters long."},
                            11));
}

}  // namespace quillet::editor
