// The surname line form: the line is taken apart into its fields, edited with the soundex code of
// the first spelling shown as it is typed, and built again in the fixed columns of a surname
// line: code, blank, earliest year and mark, latest year and mark, the spellings, then "\" and
// the earliest place and "/" and the latest place. Closing the form always rebuilds the line, so
// its code is always that of its first spelling.

#include <string>

#include "screens/editor/form_frame.h"
#include "screens/editor/line_forms.h"
#include "screens/editor/surname_form_parts.h"
#include "names/high_ascii.h"
#include "names/soundex.h"
#include "names/text.h"
#include "tafel/normalise.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::editor {
namespace {

constexpr int kSpecialCharsColumn = 55;  // the box beside the form: help window at column 21
constexpr int kCodeColumn = 70;
constexpr int kCodeRow = 7;
constexpr std::size_t kPlaceCapacity = 50;

// While the form is open an interest mark is held as its code: " " none 0, "." low 1, ":"
// moderate 2, "*" high 3. A line in the table always carries one of the four marks; anything
// else counts as none.
char CodeOfMark(char mark) {
  switch (mark) {
    case '.': return '1';
    case ':': return '2';
    case '*': return '3';
    default: return '0';
  }
}

// The mark of a code as typed: empty or "0" none, then low and moderate, anything else high.
char MarkOfCode(std::string_view code) {
  if (code.empty() || code == "0") return ' ';
  if (code == "1") return '.';
  if (code == "2") return ':';
  return '*';
}

// "/" and "\" separate the places on a line: inside a field they become blanks.
std::string BlankSeparators(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c == '/' || c == '\\') c = ' ';
  }
  return result;
}

std::string CollapseCommas(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c != ',' || result.empty() || result.back() != ',') result.push_back(c);
  }
  return result;
}

// The spellings as the line stores them: separators as blanks, no blanks or commas at either
// end however they are mixed (", ,SMITH" is SMITH), one comma between two spellings. Empty
// when no surname is left.
std::string StoredSurnames(std::string_view surnames) {
  const std::string text = BlankSeparators(surnames);
  const std::size_t first = text.find_first_not_of(" ,");
  if (first == std::string::npos) return {};
  return CollapseCommas(std::string_view(text).substr(first, text.find_last_not_of(" ,") + 1 - first));
}

// The soundex code shown beside the surname field: the code the line will carry.
void ShowCode(tui::Toolkit& tk, std::string_view surnames, const names::NameCoding& coding) {
  const std::string code = names::SurnameSoundex(StoredSurnames(surnames), coding);
  tui::WriteAt(tk, kCodeColumn, kCodeRow, tk.scheme.Black, tk.scheme.Cyan, names::PadRight(code, 4, ' '));
}

// The fields of a surname line as the form edits them. The spellings and the places are split as
// import splits them (up to the first "\", or the first "/" when there is none); the years are
// read from their columns, four blanks as none.
tafel::SurnameLine TakeLineApart(std::string_view line, const names::NameCoding& coding) {
  tafel::SurnameLine fields;
  tafel::NormaliseOptions asWritten;
  asWritten.codeLater = true;  // the code is made when the line is built again
  tafel::SurnameLineLayout layout;
  tafel::ParseSurnames(line, asWritten, coding, fields, layout);
  fields.surnames = CollapseCommas(names::StripChar('B', ',', fields.surnames));

  const std::string padded = line.size() < 16 ? std::string(line) + std::string(16, ' ') : std::string(line);
  const auto year = [&padded](std::size_t at) {
    const std::string_view text = std::string_view(padded).substr(at, 4);
    return text == "    " ? text.substr(0, 0) : text;
  };
  fields.earliestYear = year(5);
  fields.latestYear = year(10);
  fields.earliestMark = std::string(1, CodeOfMark(padded[9]));
  fields.latestMark = std::string(1, CodeOfMark(padded[14]));
  const auto place = [line](std::size_t start, std::size_t size) {
    return BlankSeparators(line.substr(start, std::min(size, kPlaceCapacity)));
  };
  if (layout.earliestSize > 0) fields.earliestPlace = place(layout.earliestStart, layout.earliestSize);
  if (layout.latestSize > 0) fields.latestPlace = place(layout.latestStart, layout.latestSize);
  return fields;
}

// A year as the line writes it: the number its first four characters read as, in four digits
// with leading zeros, so 821 becomes 0821 and an empty year 0000.
std::string YearText(std::string_view year) {
  return names::PadLeft(names::IntToStr(names::StrToInt(year.substr(0, 4))), 4, '0');
}

// The line the fields make, or the empty text when no surname is left.
std::string BuildLine(tafel::SurnameLine& fields, const tafel::SetupOptions& options,
                      const names::NameCoding& coding) {
  fields.surnames = StoredSurnames(fields.surnames);
  if (fields.surnames.empty()) return {};
  // A first spelling without a letter has no code: the line keeps its columns with four blanks.
  fields.soundex = names::SurnameSoundex(fields.surnames, coding);
  // The unknown place as import fills it in, cleaned by the same setup options, so that the
  // next load finds nothing to change in it.
  const std::string unknownPlace = tafel::ImportNormaliseOptions(options).unknownPlace;
  for (names::CountedString<50>* place : {&fields.earliestPlace, &fields.latestPlace}) {
    if (place->empty()) *place = unknownPlace;
    *place = BlankSeparators(*place);
  }
  fields.earliestYear = YearText(fields.earliestYear);
  fields.latestYear = YearText(fields.latestYear);
  fields.earliestMark = std::string(1, MarkOfCode(fields.earliestMark));
  fields.latestMark = std::string(1, MarkOfCode(fields.latestMark));
  return tafel::RebuildSurnameLine(fields);
}

// What the next load does to a surname line, done to the stored line at once (characters above
// 127 replaced when the setup strips them, then the line cleaned as import cleans it: capitals,
// the case table, numbers and unneeded characters), so that the edit screen shows what the
// file will hold and a save and a load change nothing.
tafel::SurnameLine StoreAsTheNextLoadKeepsIt(EditSession& session, int slot) {
  tafel::TafelLine& line = session.tafel.lines[slot];
  std::string text = session.options.stripHighAscii ? names::ReplaceHighAscii(line.str()) : std::string(line.str());
  text.erase(std::min(text.find_last_not_of(' ') + 1, text.size()));
  line = text;
  tafel::SurnameLine stored;
  tafel::NormaliseSurnameLine(session.tafel, slot, tafel::ImportNormaliseOptions(session.options), session.coding,
                              stored);
  if (line.str().find_first_not_of(' ') == std::string_view::npos) line.clear();
  return stored;
}

void DrawSurnameWindowText(EditSession& session, const tafel::SurnameLine& fields) {
  tui::Toolkit& tk = session.tk;
  WriteLabel(tk, 3, 6, "Surname:");
  WriteLabel(tk, 61, 7, "Soundex: ");
  ShowCode(tk, fields.surnames, session.coding);
  WriteLabel(tk, 3, 9, "Earliest ancestor's information...");
  WriteLabel(tk, 3, 14, "Latest descendant's information...");
  for (const int row : {10, 15}) {
    WriteLabel(tk, 6, row, "Year of birth:");
    WriteLabel(tk, 6, row + 1, "Place of birth:");
    WriteLabel(tk, 6, row + 2, "Interest code:");
  }
  const char* const note[] = {"Note:  The total length of any line in a Tiny Tafel must not exceed 80",
                              "characters.  Excess characters are truncated and not saved to disk."};
  WriteExplanation(tk, 3, 19, note);
  WriteLegend(session, 22, "F1=Help   ", true, "   ", "AltD=Delete field   ESC=Save/Exit");
}

// Runs the form on fields until Esc.
void RunSurnameForm(EditSession& session, tafel::SurnameLine& fields) {
  tui::Toolkit& tk = session.tk;
  tui::InputForm form = tui::CreateForm(tk, 7);
  tui::PlaceInCircle(form, 1, 3, 7);
  tui::BindTextFieldTo(
      form, 1, [&fields] { return std::string(fields.surnames.str()); },
      [&](const std::string& text) {
        fields.surnames = text;
        ShowCode(tk, fields.surnames, session.coding);  // the code follows every change
      },
      std::string(50, session.options.forceSurnameUpper ? '!' : '*'));
  // The earliest ancestor from field 2 on row 10, the latest descendant from field 5 on row 15:
  // year, place and interest code on three rows at column 22.
  const auto placePerson = [&](int field, int row, names::CountedString<4>& year, names::CountedString<50>& place,
                               names::CountedString<1>& mark) {
    tui::PlaceInCircle(form, field, 22, row);
    tui::BindTextField(form, field, year, "####");
    tui::PlaceInCircle(form, field + 1, 22, row + 1);
    tui::BindTextField(form, field + 1, place, std::string(50, '*'));
    tui::PlaceInCircle(form, field + 2, 22, row + 2);
    tui::BindTextField(form, field + 2, mark, "#");
    tui::SetFieldPrompt(form, field + 2, 25, row + 2, " Press F1 for a list ");
  };
  placePerson(2, 10, fields.earliestYear, fields.earliestPlace, fields.earliestMark);
  placePerson(5, 15, fields.latestYear, fields.latestPlace, fields.latestMark);
  for (int field = 1; field <= 7; ++field) tui::SetFieldOptions(form, field, false, true);
  SetFieldListColours(tk, form);
  form.escapeAllowed = true;
  form.acceptKey = tui::KeyEsc;
  form.keyHook = [&](tui::InputForm& running, tui::KeyCode& key, int& field) {
    // A mark typed into an interest code field stands for its own code, as the list shows them.
    if ((field == 4 || field == 7) && (key == '.' || key == ':' || key == '*')) {
      key = static_cast<tui::KeyCode>(CodeOfMark(static_cast<char>(key)));
    }
    if (key == tui::KeyF1 || key == tui::KeyAltH) {
      ShowSurnameFieldHelp(tk, field, fields);
      return tui::HookAction::reloadField;
    }
    if (key == tui::KeyAltC && (field == 1 || field == 3 || field == 6)) {
      OfferSpecialChar(session, running, field, kSpecialCharsColumn);
    }
    return tui::HookAction::none;
  };
  tui::DrawForm(tk, form);
  form.Run(tk, 1);
}

}  // namespace

void EditSurnameLine(EditSession& session, int slot) {
  tui::Toolkit& tk = session.tk;
  tafel::TafelLine& line = session.tafel.lines[slot];
  tafel::SurnameLine fields = TakeLineApart(line, session.coding);
  tui::ScopedWindow window = OpenFormWindow(tk, 4, 23, " Edit Surname Line ");
  DrawSurnameWindowText(session, fields);
  RunSurnameForm(session, fields);

  line = BuildLine(fields, session.options, session.coding);
  if (line.empty()) return;
  const tafel::SurnameLine stored = StoreAsTheNextLoadKeepsIt(session, slot);
  if (line.empty()) return;
  CheckSpellingCodes(tk, session.coding, stored.surnames.str());
  if (line.size() > tafel::kSurnameLineWidth) WarnLineTooLong(tk, static_cast<int>(line.size()));
}

}  // namespace quillet::editor
