/*
 * Shows the soundex coding rules on a framed screen and turns the names typed below them into
 * codes until Esc. The frame and the rules are drawn once; after that one form runs again and
 * again on the same name buffer, and an accepted name rewrites just the result row. The caller's
 * coding gives both the code and the case table for the name as shown.
 */
#include "screens/names/soundex_finder.h"

#include <string>

#include "names/counted_string.h"
#include "names/text.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::names {
namespace {

// What a soundex code is (rows 4 to 10), how the numbers are given (rows 12 to 16, beside the
// letter groups) and the groups themselves (rows 12 to 17).
const char* const kWhatACodeIs[] = {
    "The Soundex (or Miracode) system stands for a name by how it sounds, not by",
    "how it is spelled, so that spellings of one name that sound alike share a",
    "code.  It was used in the 1930's to index the earlier censuses of the United",
    "States.  Every code has four characters: a letter, which is the first letter",
    "of the person's name, followed by three numbers that come from the letters",
    "after it.  The numbers stand for groups of letters that sound alike; this is",
    "how they are assigned:",
};
const char* const kCodingRules[] = {
    "The letters A, E, H, I, O, U, W and Y are",
    "not coded.  Letters of the same group that",
    "stand side by side are coded only once.",
    "When the name runs out of letters before",
    "three numbers are found, zeros are added.",
};
const char* const kLetterGroups[] = {
    "1 = B,F,P,V", "2 = C,G,J,K,Q,S,X,Z", "3 = D,T", "4 = L", "5 = M,N", "6 = R",
};

// The prompt fills columns 2 to 28 of this row and the field starts at column 30, so a longer
// prompt needs the field moved too.
constexpr int kNameRow = 20;
constexpr int kResultRow = 22;

void DrawFinderScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("Soundex Code Finder"), "", "AltD=Clear name field  ESC=Exit");
  int row = 4;
  for (const char* line : kWhatACodeIs) tui::WriteAt(tk, 2, row++, c.LightGray, c.Blue, line);
  row = 12;
  for (const char* line : kCodingRules) tui::WriteAt(tk, 35, row++, c.LightGray, c.Blue, line);
  // Back to row 12, so the groups stand beside the rules: the widest group line takes columns 5 to
  // 23, and the rules start at 35.
  row = 12;
  for (const char* line : kLetterGroups) tui::WriteAt(tk, 5, row++, c.LightGray, c.Blue, line);
  tui::WriteAt(tk, 2, kNameRow, c.LightGray, c.Blue, "Enter the name to convert :");
}

}  // namespace

void RunSoundexFinder(tui::Toolkit& tk, const NameCoding& coding) {
  const auto& c = tk.scheme;
  DrawFinderScreen(tk);
  // As many characters as the coder looks at.
  CountedString<22> name;
  tui::InputForm form = tui::CreateForm(tk, 1);
  tui::PlaceField(form, 1, {.column = 30, .row = kNameRow});
  tui::BindTextField(form, 1, name, std::string(name.capacity, '*'));
  tui::SetFormColours(form, c.fieldFg, c.fieldPadFg, c.fieldBg, c.fieldFg, c.fieldPadFg, c.fieldBg, c.alertFg,
                      c.alertBg);
  form.escapeAllowed = true;
  form.acceptKey = tui::KeyEnter;
  for (;;) {
    const tui::KeyCode ended = form.Run(tk, 1);
    // Esc is looked at before the name, so leaving with a name typed shows no code.
    if (ended == tui::KeyEsc) break;
    if (name.empty()) continue;  // the last result stays
    // Blanked first, since the result of a shorter name would leave the end of a longer one
    // standing.
    tui::ClearArea(tk, 3, kResultRow, 79, kResultRow, c.LightGray, c.Blue);
    tui::WriteAt(tk, 3, kResultRow, c.LightCyan, c.Blue,
                 "The Soundex code for " + UpperCase(name, coding.caseTable) + " is " + SoundexCode(name, coding));
  }
  tui::CursorHidden(tk);
}

}  // namespace quillet::names
