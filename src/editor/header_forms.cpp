// The forms of the free-text header lines: the N, T and F lines one at a time, the A, S and R
// lines as groups. A header line is written back as its kind letter, a blank and the field's
// text, so an emptied field leaves the letter and a blank.

#include <array>
#include <string>

#include "editor/form_frame.h"
#include "editor/line_forms.h"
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

// One header line on a form of its own.
struct OneLineForm {
  char letter;
  int slot;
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

const OneLineForm kNameForm{'N', 1, 7, 19, " Edit Name Line ", kNameExplanation, 3, 11, 9, 18,
                            "AltD=Delete field   ENTER or ESC=Save and Exit", true};
const OneLineForm kTelephoneForm{'T', 7, 10, 16, " Edit Telephone Line ", kTelephoneExplanation, 43, 12, 12, 15,
                                 "AltD=Delete field    ENTER or ESC=Save and Exit", false};
const OneLineForm kSoftwareForm{'F', 16, 10, 16, " Edit Software Line ", kSoftwareExplanation, 43, 12, 12, 15,
                                "AltD=Delete field    ENTER or ESC=Save and Exit", true};

// Shows the form and returns the text as it was left. The field takes the line's first 40
// characters after the letter and the blank (up to 38): it shows 37 and keeps the 38th.
std::string RunOneLineForm(EditSession& session, const OneLineForm& f) {
  tui::Toolkit& tk = session.tk;
  names::CountedString<40> text = HeaderText(session.tafel.lines[f.slot].str().substr(0, 40));
  FormWindow window(tk, f.top, f.bottom, f.title);
  WriteExplanation(tk, f.explanationColumn, f.explanationRow, f.explanation);
  WriteLegend(session, f.legendRow, "", f.offersSpecialChars, "   ", f.closing);

  tui::InputForm form = tui::CreateForm(tk, 1);
  tui::PlaceField(form, 1, 1, 1, 1, 1, kFieldColumn, f.fieldRow);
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
  tui::RunForm(tk, form, 1);
  return std::string(text.str());
}

// The text as the next load keeps it: characters above 127 replaced when the setup strips them.
std::string AsLoaded(const EditSession& session, std::string_view text) {
  return session.options.stripHighAscii ? names::ReplaceHighAscii(text) : std::string(text);
}

void StoreHeaderLine(EditSession& session, int slot, char letter, std::string_view text) {
  session.tafel.lines[slot] = std::string(1, letter) + " " + AsLoaded(session, text);
}

// Several lines of one kind, one field each on consecutive rows.
struct GroupForm {
  char letter;
  int firstSlot;
  int lines;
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

const GroupForm kAddressForm{'A', 2, 5, 8, 17, " Edit Address Lines ", kAddressExplanation, 10, 16};
const GroupForm kServiceForm{'S', 8, 5, 8, 17, " Edit Communication Service Lines ", kServiceExplanation, 10, 16};
const GroupForm kRemarkForm{'R', 17, 3, 9, 16, " Edit Remark Lines ", kRemarkExplanation, 11, 15};

// Each line's text after the letter and the blank, cut to the field's 37 positions; written back
// whether or not it was edited. Typing the last position moves on to the next line; only Esc
// ends the form.
void RunGroupForm(EditSession& session, const GroupForm& g, int slot) {
  tui::Toolkit& tk = session.tk;
  std::array<names::CountedString<37>, 5> texts;
  for (int k = 0; k < g.lines; ++k) texts[k] = HeaderText(session.tafel.lines[g.firstSlot + k]);
  {
    FormWindow window(tk, g.top, g.bottom, g.title);
    WriteExplanation(tk, 43, g.fieldsRow, g.explanation);
    WriteLegend(session, g.legendRow, "", true, "   ", "AltD=Delete field   ESC=Save and Exit");

    tui::InputForm form = tui::CreateForm(tk, g.lines);
    for (int field = 1; field <= g.lines; ++field) {
      PlaceInCircle(form, field, kFieldColumn, g.fieldsRow + field - 1);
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
    const bool ownSlot = slot >= g.firstSlot && slot < g.firstSlot + g.lines;
    tui::RunForm(tk, form, ownSlot ? slot - g.firstSlot + 1 : 1);
  }
  for (int k = 0; k < g.lines; ++k) StoreHeaderLine(session, g.firstSlot + k, g.letter, texts[k]);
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
    name = names::LeftPart(names::ProperCase(AsLoaded(session, name), session.coding.caseTable), 40);
  StoreHeaderLine(session, kNameForm.slot, kNameForm.letter, name);
}

void EditTelephoneLine(EditSession& session) {
  StoreHeaderLine(session, kTelephoneForm.slot, kTelephoneForm.letter, RunOneLineForm(session, kTelephoneForm));
}

void EditSoftwareLine(EditSession& session) {
  StoreHeaderLine(session, kSoftwareForm.slot, kSoftwareForm.letter, RunOneLineForm(session, kSoftwareForm));
}

void EditAddressLines(EditSession& session, int slot) { RunGroupForm(session, kAddressForm, slot); }
void EditServiceLines(EditSession& session, int slot) { RunGroupForm(session, kServiceForm, slot); }
void EditRemarkLines(EditSession& session, int slot) { RunGroupForm(session, kRemarkForm, slot); }

}  // namespace quillet::editor
