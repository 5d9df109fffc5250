/*
 * Builds a form of twelve fields whose inputs are bound straight to the session's options, so an
 * edit changes the settings of the running program with no copying back. One table, in field
 * order, supplies the questions drawn beside the inputs, the places of the inputs and the help
 * boxes. Field numbers start at 1 and table positions at 0, and the list of yes/no options and the
 * table must keep the same order. Once the form ends, the options are written to the configuration
 * file, and a failed write is reported without undoing the changes.
 */
#include "screens/shell/setup_screen.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "tafel/setup_options.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::shell {
namespace {

// The yes/no settings take fields 1 to 10, and the two text fields follow. One more yes/no setting
// therefore moves both text field numbers up and raises this count, along with a new entry in
// Settings() and in YesNoSettings().
constexpr int kFieldCount = 12;
constexpr int kUnknownPlaceField = 11;
constexpr int kPrinterStringField = 12;

// One setting: where its input stands, the question beside it (one to three rows from
// questionRow, at questionColumn) and the help box F1 shows for it.
struct Setting {
  // The input does not have to stand beside the first row of its question. The printer string has
  // its question on row 21 and its input on row 22, while the unknown place has both on row 18,
  // with the input at column 43 because the 39 characters of the question fill columns 2 to 40.
  int column, row;
  int questionColumn, questionRow;
  std::vector<std::string> question;
  std::string helpTitle;
  // First and last row of the help box, chosen by hand for the length of the text. The name case
  // help has five lines and a box from row 10 to row 16, which leaves just five rows between its
  // edges, so a longer text needs other rows here.
  int helpTop, helpBottom;
  std::vector<std::string> help;
};

// Why surnames in capitals help, for both upper-case settings.
const char* const kWhyCapitals1 = "Some people like their surnames in capitals: when tafels are posted as";
// The sentence breaks off here; both help texts that use it go on with "text search." in their
// next line.
const char* const kWhyCapitals2 = "messages on bulletin boards, surnames in capitals are easier to find with a";

// Entry k - 1 belongs to field k, so the order here decides which question and help go with which
// option. The table is built at the first call and shared afterwards, which lets callers keep
// references into it. Questions must not overlap: the special characters question fills rows 11 to
// 13, so the next one starts at row 14.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {2, 4, 5, 4, {"Should the case of the \"keeper of data\" name be forced TMS compatible?"},
       " Name Case ", 10, 16,
       {"The Tafel Matching System wants the keeper of the data to be named exactly",
        "as on the bulletin board he or she logs onto, in mixed case: Fffff Lllll.",
        "So John Smith is right, while JOHN SMITH and john smith are not.",
        "With Yes, the name on the N line is put into that form: each word begins",
        "with a capital letter and goes on in small letters."}},
      {2, 5, 5, 5, {"Should the surname fields be forced to UPPERCASE?"},
       " Force Field to Uppercase ", 11, 16,
       {kWhyCapitals1, kWhyCapitals2,
        "text search.  With Yes, the surname field of the Edit Surname Line screen",
        "is forced to UPPERCASE as you type."}},
      {2, 6, 5, 6, {"Should surnames be converted to UPPERCASE when a TT is loaded?"},
       " Force to Uppercase during Load ", 11, 16,
       {kWhyCapitals1, kWhyCapitals2,
        "text search.  With Yes, the surnames of a tafel are converted to UPPERCASE",
        "when the tafel is loaded."}},
      {2, 7, 5, 7, {"Should unnecessary characters be stripped from surnames?"},
       " Strip Unnecessary Characters ", 10, 16,
       {"Some genealogy databases mark a surname they are not sure of with",
        "parentheses, quotation marks or question marks.  These characters have no",
        "place in a tafel: they lead to wrong soundex codes.  With Yes, they are",
        "removed from the surnames when a tafel is loaded."}},
      {2, 8, 5, 8, {"Should spaces be considered unnecessary characters too?"},
       " Consider Spaces Unnecessary ", 10, 17,
       {"This option works only when unnecessary characters are stripped (the",
        "option above).  With Yes, blanks are stripped out of surnames as well, so",
        "that a surname of more than one word, such as VAN DER BERG, is written",
        "VANDERBERG: the form that other soundex and tafel programs give it."}},
      {2, 9, 5, 9, {"Should surname numbers be stripped from lines?"},
       " Strip Surname Numbers ", 10, 16,
       {"Some programs put at the end of each surname line the number of people",
        "in their database who bear the surname.  The matching service would take",
        "that number for part of a birth place.  With Yes, these numbers are",
        "removed from the surname lines when a tafel is loaded."}},
      {2, 10, 5, 10, {"Enable the surname highlighting feature?"},
       " Surname Highlighting ", 10, 15,
       {"With this option on, the edit screen shows the surnames of each surname",
        "line in a colour of their own, apart from the rest of the line, which",
        "makes them easier to read."}},
      {2, 11, 5, 11,
       {"Allow the use of the Special Characters selection box?  (Please press F1",
        "and read the help screen for this field so that you understand where",
        "these characters should and should not be used.)"},
       " Allow Use of Special Characters Box ", 7, 19,
       {"With Yes, AltC opens a scrolling list of the extended characters (accented",
        "letters, foreign letters and symbols) in the fields where they may be",
        "typed, and the character chosen there is put into the field.",
        "",
        "Think before you use them.  The matching service cannot process a tafel",
        "that holds them, networks such as Fidonet do not allow them in messages,",
        "and not every computer or printer shows them as you see them here.",
        "",
        "Use them only in a tafel you keep for yourself, or in one you trade with",
        "someone you know can handle them."}},
      {2, 14, 5, 14, {"Should all high-ASCII characters be replaced when a TT is loaded?"},
       " Strip High-ASCII ", 10, 16,
       {"Characters above 127, such as box drawing characters and accented or",
        "foreign letters, make the matching service reject a tafel.  With Yes,",
        "they are replaced when a tafel is loaded: accented letters by their",
        "plain letters, the other characters by an asterisk."}},
      {2, 15, 5, 15, {"Should accented characters be converted before generating soundex codes?"},
       " Convert Characters ", 9, 17,
       {"The answer here should normally be Yes.  Soundex codes are not based on",
        "accented characters: an accented letter has to be converted to its plain",
        "letter before a valid soundex code can be made from the name.",
        "",
        "The option is here only to get around conflicts between this conversion",
        "and code page switching, where an accented letter of one code page is",
        "another character in the next."}},
      {43, 18, 2, 18, {"If a place is not known, use the place:"},
       " Unknown Places ", 8, 18,
       {"The matching service requires at least one place on every surname line.",
        "Whatever you enter here is filled into the empty places of a tafel when it",
        "is loaded, and so it is saved with the tafel.  Some suggestions:",
        "",
        "     Unknown         Anywhere        Europe          Canada",
        "     Someplace USA   ????            Planet Earth",
        "",
        "Leave the field empty to keep empty places empty."}},
      {2, 22, 2, 21, {"Optional printer string:  (enter in decimal, separated with spaces)"},
       " Printer String ", 9, 17,
       {"Printer codes entered here are sent to the printer before printing.",
        "Enter them in decimal, separated by blanks.  For example, on a 24-pin",
        "printer the codes",
        "     27 120 1       select letter quality,",
        "and on most IBM and Epson compatibles the code",
        "     15             selects compressed print."}},
  };
  return settings;
}

// The yes/no settings of fields 1 to 10, in field order.
std::vector<bool*> YesNoSettings(tafel::SetupOptions& o) {
  // These pointers lead into the caller's options, which must outlive them. The order has to
  // follow Settings(): the fourth pointer, stripUnneeded, belongs to field 4, which asks about
  // stripping characters. Two entries swapped here would still compile, but each question would
  // then change the other's option.
  return {&o.forceNameCase,     &o.forceSurnameUpper,   &o.upperOnLoad,       &o.stripUnneeded,
          &o.spacesUnneeded,    &o.stripSurnameNumbers, &o.highlightSurnames, &o.allowSpecialChars,
          &o.stripHighAscii,    &o.convertAccents};
}

void DrawSetupScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("Program Setup"), "",
                       "F1=Help    CtrlT=Force all options TMS compatible    ESC=Save/Exit");
  for (const Setting& s : Settings()) {
    int row = s.questionRow;
    for (const std::string& line : s.question) tui::WriteAt(tk, s.questionColumn, row++, c.LightGray, c.Blue, line);
  }
}

// Returns a form that works on the given options themselves, so they must live as long as it does.
// The key hook is left to the caller.
tui::InputForm SetupForm(tui::Toolkit& tk, tafel::SetupOptions& options) {
  const auto& c = tk.scheme;
  tui::InputForm form = tui::CreateForm(tk, kFieldCount);
  const std::vector<Setting>& settings = Settings();
  for (int k = 1; k <= kFieldCount; ++k) {
    // Every field needs its entry in the table: with kFieldCount larger than the table, this would
    // read past its end.
    const Setting& s = settings[static_cast<std::size_t>(k - 1)];
    tui::PlaceInCircle(form, k, s.column, s.row);
  }
  const std::vector<bool*> yesNo = YesNoSettings(options);
  // Position 0 of the list becomes field 1, and the last position, 9, becomes field 10, just below
  // the first text field.
  for (std::size_t k = 0; k < yesNo.size(); ++k) tui::BindYesNoField(form, static_cast<int>(k) + 1, *yesNo[k]);
  // The pattern has one star for each character the option has room for, so its length follows the
  // option's capacity if that changes.
  tui::BindTextField(form, kUnknownPlaceField, options.unknownPlace, std::string(options.unknownPlace.capacity, '*'));
  tui::BindTextField(form, kPrinterStringField, options.printerString,
                     std::string(options.printerString.capacity, '*'));
  tui::SetFormColours(form, c.setupFieldFg, c.setupFieldPadFg, c.setupFieldBg, c.fieldFg, c.fieldPadFg, c.fieldBg,
                      c.alertFg, c.alertBg);
  // Esc accepts the form, in keeping with the "ESC=Save/Exit" of the bottom line; no key is set up
  // here to leave and drop the changes.
  form.acceptKey = tui::KeyEsc;
  return form;
}

// The help box of a field, with the cursor hidden while it is shown.
void ShowFieldHelp(tui::Toolkit& tk, int field) {
  const Setting& s = Settings()[static_cast<std::size_t>(field - 1)];
  tui::MessageBox box = tui::MakeErrorBox(tk, s.helpTitle, s.help, s.helpTop);
  // The maker of the box is given the top row alone, so the last row from the table is set
  // afterwards, before the box runs.
  box.bottom = s.helpBottom;
  box.footer.clear();
  // The state has to be read before the cursor is hidden; otherwise the hidden state would be put
  // back and the user would go on typing in the field without a cursor.
  const platform::CursorState cursor = tui::GetCursor(tk);
  tui::CursorHidden(tk);
  box.Run(tk);
  tui::SetCursor(tk, cursor);
}

// Tells the user at once that the settings did not reach the file: they hold for this run.
void ShowNotSaved(tui::Toolkit& tk, int errorCode) {
  tui::CursorHidden(tk);
  tui::MakeErrorBox(tk, " Settings Not Saved ",
                                            {std::string(tafel::kConfigFileName) + " could not be written: " +
                                                 platform::ErrorText(errorCode) + ".",
                                             "The new settings are used for the rest of this run, but a batch run",
                                             "started now would not use them."}).Run(tk);
}

}  // namespace

void RunSetupScreen(InteractiveSession& session) {
  tui::Toolkit& tk = session.tk;
  tafel::SetupOptions& options = session.Options();
  DrawSetupScreen(tk);
  tui::InputForm form = SetupForm(tk, options);
  // The hook captures the toolkit and the options by reference; both come from the session, which
  // outlives this local form.
  form.keyHook = [&tk, &options](tui::InputForm&, tui::KeyCode& key, int& field) {
    if (key == tui::KeyCtrlT) {
      tafel::SetTmsCompatibleOptions(options);
      // The preset changes the options behind the form's back, so the fields must be loaded again
      // to show the new values.
      return tui::HookAction::reloadAll;
    }
    // The form hands over the number of the current field, counted from 1 as ShowFieldHelp
    // expects. The options are untouched, so nothing needs reloading afterwards.
    if (key == tui::KeyF1) ShowFieldHelp(tk, field);
    return tui::HookAction::none;
  };
  // Editing starts in field 1. The result of the run is not looked at: however the form ends, the
  // configuration is written below.
  form.Run(tk, 1);
  tui::CursorHidden(tk);

  // The settings the running program holds have changed at once: the import, the edit screen
  // and the soundex coder read the options themselves.
  const platform::SaveOutcome written = tafel::WriteConfiguration(options, tafel::MissingConfiguration::kSkip);
  if (!written.ok()) ShowNotSaved(tk, written.errorCode);
}

}  // namespace quillet::shell
