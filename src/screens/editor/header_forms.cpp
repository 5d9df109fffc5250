// The forms of the free-text header lines: the N, T and F lines one at a time, the A, S and R
// lines as groups. A header line is written back as its kind letter, a blank and the field's
// text, so an emptied field leaves the letter and a blank.

#include <array>
#include <string>

#include "screens/editor/form_frame.h"
#include "screens/editor/line_forms.h"
#include "tafel/document.h"
#include "names/high_ascii.h"
#include "names/text.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::editor {
namespace {

constexpr int kFieldColumn = 3;
constexpr int kSpecialCharsColumn = 43;  // the box beside the fields: help window at column 9
const std::string kTextMask(37, '*');

// One header line on a form of its own; its slot is its kind's.
struct OneLineForm {
  char letter;
  int top, bottom;  // window rows
  const char* title;
  std::span<const char* const> explanation;
  int explanationColumn, explanationRow;
  int fieldRow;
  int legendRow;
  const char* closing;
  bool offersSpecialChars;
};

const char* const kNameExplanation[] = {
    "The name line is mandatory.  It holds the name of the person who has custody",
    "of the data in this Tiny Tafel.  A Tiny Tafel sent to the Tafel Matching",
    "System (TMS) or posted on a BBS must spell the name exactly as it is spelled",
    "on that BBS, upper and lower case included.  The program setup can put the",
    "name into the form TMS expects: each word with only its first letter in",
    "capitals.",
};
const char* const kTelephoneExplanation[] = {"Optional:  the telephone number of", "the person that has the TT's data"};
const char* const kSoftwareExplanation[] = {"Optional:  the software used to keep", "the genealogy data"};

const OneLineForm kNameForm{.letter = 'N', .top = 7, .bottom = 19, .title = " Edit Name Line ",
                            .explanation = kNameExplanation, .explanationColumn = 3, .explanationRow = 11,
                            .fieldRow = 9, .legendRow = 18, .closing = "AltD=Delete field   ENTER or ESC=Save and Exit",
                            .offersSpecialChars = true};
const OneLineForm kTelephoneForm{.letter = 'T', .top = 10, .bottom = 16, .title = " Edit Telephone Line ",
                                 .explanation = kTelephoneExplanation, .explanationColumn = 43, .explanationRow = 12,
                                 .fieldRow = 12, .legendRow = 15,
                                 .closing = "AltD=Delete field    ENTER or ESC=Save and Exit",
                                 .offersSpecialChars = false};
const OneLineForm kSoftwareForm{.letter = 'F', .top = 10, .bottom = 16, .title = " Edit Software Line ",
                                .explanation = kSoftwareExplanation, .explanationColumn = 43, .explanationRow = 12,
                                .fieldRow = 12, .legendRow = 15,
                                .closing = "AltD=Delete field    ENTER or ESC=Save and Exit",
                                .offersSpecialChars = true};

// Shows the form and returns the text as it was left. The field takes the line's first 40
// characters after the letter and the blank (up to 38): it shows 37 and keeps the 38th.
std::string RunOneLineForm(EditSession& session, const OneLineForm& f) {
  tui::Toolkit& tk = session.tk;
  const int slot = tafel::HeaderKindOf(f.letter).firstSlot;
  names::CountedString<40> text = HeaderText(session.tafel.lines[slot].str().substr(0, 40));
  const tui::ScopedWindow window = OpenFormWindow(tk, f.top, f.bottom, f.title);
  WriteExplanation(tk, f.explanationColumn, f.explanationRow, f.explanation);
  WriteLegend(session, f.legendRow, "", f.offersSpecialChars, "   ", f.closing);

  tui::InputForm form = tui::CreateForm(tk, 1);
  tui::PlaceField(form, 1, {.column = kFieldColumn, .row = f.fieldRow});
  tui::BindTextField(form, 1, text, kTextMask);
  SetOneLineColours(tk, form);
  form.escapeAllowed = true;
  form.acceptKey = tui::KeyEnter;  // Enter and Esc both end it; every edit is already stored
  if (f.offersSpecialChars) {
    form.keyHook = [&session](tui::InputForm& running, tui::KeyCode& key, int& field) {
      if (key == tui::KeyAltC) OfferSpecialChar(session, running, field, kSpecialCharsColumn);
      return tui::HookAction::none;
    };
  }
  tui::DrawForm(tk, form);
  form.Run(tk, 1);
  return std::string(text.str());
}

// Into the first slot of the letter's kind.
void StoreHeaderLine(EditSession& session, char letter, std::string_view text, int line = 0) {
  session.tafel.lines[tafel::HeaderKindOf(letter).firstSlot + line] = HeaderLineAsStored(session, letter, text);
}

// The lines of one kind (its slots), one field each on consecutive rows.
struct GroupForm {
  char letter;
  int top, bottom;  // window rows
  const char* title;
  std::span<const char* const> explanation;  // at column 43 beside the fields
  int fieldsRow;
  int legendRow;
};

const char* const kAddressExplanation[] = {
    "Optional, but highly recommended:",    "people who find a match in your TT",
    "cannot trade data with you unless",    "they can reach you, and some of them",
    "can only do so by mail.",
};
const char* const kServiceExplanation[] = {
    "Optional:  your user IDs or phone", "numbers on communication services", "through which you can be reached,",
    "such as CompuServe, GEnie or",      "Prodigy.",
};
const char* const kRemarkExplanation[] = {"Optional:  any comments that may be", "useful to whoever reads this Tiny",
                                          "Tafel."};

const GroupForm kAddressForm{.letter = 'A', .top = 8, .bottom = 17, .title = " Edit Address Lines ",
                             .explanation = kAddressExplanation, .fieldsRow = 10, .legendRow = 16};
const GroupForm kServiceForm{.letter = 'S', .top = 8, .bottom = 17, .title = " Edit Communication Service Lines ",
                             .explanation = kServiceExplanation, .fieldsRow = 10, .legendRow = 16};
const GroupForm kRemarkForm{.letter = 'R', .top = 9, .bottom = 16, .title = " Edit Remark Lines ",
                            .explanation = kRemarkExplanation, .fieldsRow = 11, .legendRow = 15};

// Each line's text after the letter and the blank, cut to the field's 37 positions; written back
// whether or not it was edited. Typing the last position moves on to the next line; only Esc
// ends the form.
void RunGroupForm(EditSession& session, const GroupForm& g, int slot) {
  tui::Toolkit& tk = session.tk;
  const tafel::HeaderKind& kind = tafel::HeaderKindOf(g.letter);
  const int lines = kind.lines;
  const int firstSlot = kind.firstSlot;
  std::array<names::CountedString<37>, 5> texts;
  for (int k = 0; k < lines; ++k) texts[k] = HeaderText(session.tafel.lines[firstSlot + k]);
  {
    const tui::ScopedWindow window = OpenFormWindow(tk, g.top, g.bottom, g.title);
    WriteExplanation(tk, 43, g.fieldsRow, g.explanation);
    WriteLegend(session, g.legendRow, "", true, "   ", "AltD=Delete field   ESC=Save and Exit");

    tui::InputForm form = tui::CreateForm(tk, lines);
    for (int field = 1; field <= lines; ++field) {
      tui::PlaceInCircle(form, field, kFieldColumn, g.fieldsRow + field - 1);
      tui::SetFieldOptions(form, field, false, true);
      tui::BindTextField(form, field, texts[field - 1], kTextMask);
    }
    SetFieldListColours(tk, form);
    form.escapeAllowed = true;
    form.acceptKey = tui::KeyEsc;
    form.keyHook = [&session](tui::InputForm& running, tui::KeyCode& key, int& field) {
      if (key == tui::KeyAltC) OfferSpecialChar(session, running, field, kSpecialCharsColumn);
      return tui::HookAction::none;
    };
    tui::DrawForm(tk, form);
    const bool ownSlot = slot >= firstSlot && slot < firstSlot + lines;
    form.Run(tk, ownSlot ? slot - firstSlot + 1 : 1);
  }
  for (int k = 0; k < lines; ++k) StoreHeaderLine(session, g.letter, texts[k].str(), k);
}

}  // namespace

void EditNameLine(EditSession& session) {
  std::string name = RunOneLineForm(session, kNameForm);
  if (name.empty()) {
    ShowBoxWithoutCursor(
        session.tk,
        tui::MakeErrorBox(session.tk, " A reminder... ",
                          {"The name line is mandatory.  It must contain the name of the person that",
                           "has custody of the information in the Tiny Tafel."},
                          11));
  }
  // Capitalised after the stripping, as the next load does it.
  if (session.options.forceNameCase)
    name = names::LeftPart(names::ProperCase(HeaderTextAsLoaded(session, name), session.coding.caseTable), 40);
  StoreHeaderLine(session, kNameForm.letter, name);
}

void EditTelephoneLine(EditSession& session) {
  StoreHeaderLine(session, kTelephoneForm.letter, RunOneLineForm(session, kTelephoneForm));
}

void EditSoftwareLine(EditSession& session) {
  StoreHeaderLine(session, kSoftwareForm.letter, RunOneLineForm(session, kSoftwareForm));
}

void EditAddressLines(EditSession& session, int slot) { RunGroupForm(session, kAddressForm, slot); }
void EditServiceLines(EditSession& session, int slot) { RunGroupForm(session, kServiceForm, slot); }
void EditRemarkLines(EditSession& session, int slot) { RunGroupForm(session, kRemarkForm, slot); }

}  // namespace quillet::editor
