#include "screens/shell/edit_tafel.h"

#include <string>
#include <vector>

#include "names/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "screens/editor/edit_screen.h"
#include "screens/editor/gedcom_screen.h"
#include "screens/shell/load_screen.h"
#include "tafel/document.h"
#include "tafel/import.h"
#include "tafel/tafel_progress.h"
#include "tafel/unsaved_tafel.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::shell {
namespace {

using names::IntToStr;

// Import progress drawn under the load screen's text, rows 19 to 21.
class LoadScreenProgress : public tafel::TafelProgress {
 public:
  explicit LoadScreenProgress(tui::Toolkit& tk) : tk_(tk), c_(tk.scheme) {}

  void ImportStarted(const std::string&) override {
    tui::ClearArea(tk_, 1, 24, 80, 25, c_.legendFg, c_.legendBg);
    tui::WriteAt(tk_, 3, 19, c_.White, c_.Blue, "Importing header lines... ");
  }
  void HeaderLineRead(int linesRead) override {
    tui::WriteAt(tk_, 33, 19, c_.LightCyan, c_.Blue, "(reading line " + IntToStr(linesRead) + ")");
    tui::ShowScreenSoon(tk_);
  }
  void HeaderPassDone(int linesRead) override {
    tui::WriteAt(tk_, 33, 19, c_.LightGray, c_.Blue, "(file contains " + IntToStr(linesRead) + " total lines)      ");
  }
  void ReadAsUtf8(const std::string&) override {
    tui::WriteAt(tk_, 33, 21, c_.LightGray, c_.Blue, "(read as UTF-8 and converted to CP437)");
  }
  void SurnamePassStarted() override { tui::WriteAt(tk_, 3, 20, c_.White, c_.Blue, "Importing surname lines..."); }
  void SurnameLineRead(int number, int candidates) override {
    tui::WriteAt(tk_, 33, 20, c_.LightCyan, c_.Blue,
                 "(reading surname " + IntToStr(number) + " of " + IntToStr(candidates) + ")");
    tui::ShowScreenSoon(tk_);
  }
  void SurnamePassDone(int imported, int candidates) override {
    tui::WriteAt(tk_, 33, 20, c_.LightGray, c_.Blue,
                 "(" + IntToStr(imported) + " of " + IntToStr(candidates) + " surname lines imported)       ");
  }
  void SortStarted() override { tui::WriteAt(tk_, 3, 21, c_.White, c_.Blue, "Sorting surname lines..."); }

 private:
  tui::Toolkit& tk_;
  const tui::ColourScheme& c_;
};

// A message on row 22 in white on red, then one key.
void ShowRow22Message(tui::Toolkit& tk, const std::string& text) {
  const auto& c = tk.scheme;
  tui::ClearArea(tk, 3, 22, 78, 22, c.White, c.Red);
  tui::WriteAt(tk, 4, 22, c.White, c.Red, text.substr(0, 74));
  tui::ReadKey(tk);
}

// What saving the loaded file back would lose, told once it is loaded.
const std::vector<std::string> kMoreThanOneTafel = {
    "This file holds more than one tiny tafel, as a collection of tafels does.",
    "The header lines were gathered from all the tafels in the file, and the",
    "surname lines of all of them were loaded.  You may look at it and match it,",
    "but saving it would write this one tafel over the file and lose the others:",
    "you will be asked once more before it is saved."};
const std::vector<std::string> kNoTafel = {
    "This file holds no tiny tafel: a tafel's name ends in .TT or it has a name",
    "line (an N line with a name), and Quillet's own files are never tafels.",
    "You may look at it and match it, but saving it would write it over as a",
    "tafel: you will be asked once more before it is saved."};

// Reads the chosen file into the session's document; false (after telling the user) when it
// cannot be read. What saving the file back would lose goes into edit.
bool ImportChosenTafel(InteractiveSession& s, tafel::TafelDocument& document, editor::EditSession& edit) {
  const std::string& name = document.fileName;
  platform::TextFileReader file;
  const int openError = file.Open(name);
  if (openError != 0) {
    ShowRow22Message(s.tk, name + " cannot be read: " + platform::ErrorText(openError) + ".  Press any key.");
    return false;
  }
  // What the file holds now: a save later first asks whether another program changed it since.
  edit.onDisk = platform::ReadFileState(name);
  LoadScreenProgress progress(s.tk);
  tafel::ImportResult result;
  try {
    result = tafel::ImportTafel(document, file, s.Options(), s.run.coding, platform::CurrentLocalTime(), progress);
  } catch (const platform::FatalFileError& error) {
    // Nothing has been saved yet: the user's file is as it was, so the run goes on.
    ShowRow22Message(s.tk, name + " cannot be read: " + platform::ErrorText(error.errorCode) + ".  Press any key.");
    return false;
  }
  if (result.TableFull())
    ShowRow22Message(s.tk, "This editor cannot process more than " +
                               IntToStr(document.lines.Capacity() - tafel::kFirstSurnameSlot) +
                               " surname lines.  Press any key.");
  edit.surnamesLeftOut = result.surnamesLeftOut;
  edit.holdsMoreThanOneTafel = result.holdsMoreThanOneTafel;
  edit.holdsNoTafel = tafel::HoldsNoTafel(name, result);
  if (edit.holdsNoTafel) {
    tui::MakeErrorBox(s.tk, " No Tiny Tafel ", kNoTafel).Run(s.tk);
  } else if (edit.holdsMoreThanOneTafel) {
    tui::MakeErrorBox(s.tk, " More Than One Tafel ", kMoreThanOneTafel).Run(s.tk);
  }
  return true;
}

}  // namespace

void EditTafel(InteractiveSession& s) {
  const std::optional<LoadChoice> chosen = LoadScreen{.given = s.TakeCommandLineTafel()}.Run(s);
  if (!chosen || chosen->fileName.empty()) return;
  tafel::TafelDocument& document = s.tafel.emplace(s.Flags().lineCapacity);
  struct Release {
    std::optional<tafel::TafelDocument>& tafel;
    ~Release() { tafel.reset(); }
  } release{s.tafel};
  document.fileName = chosen->fileName;
  editor::EditSession edit{s.tk, document, s.Options(), s.run.coding, s.run.editlist, s.viewer, chosen->createNew};
  // A new tafel is only in memory until the user saves it: no file is made for it here.
  if (edit.newTafel) {
    tafel::NewTafel(document, platform::CurrentLocalTime());
  } else if (!ImportChosenTafel(s, document, edit)) {
    return;
  }
  // A GEDCOM file chosen on the load screen makes the surname lines.
  if (!chosen->gedcomFileName.empty()) {
    const std::string& gedcomName = chosen->gedcomFileName;
    if (editor::TakeGedcomFile(s.tk, document, s.Options(), s.run.coding, gedcomName)) {
      edit.newTafel = false;
      edit.gedcomFileName = gedcomName;
      editor::MarkChanged(edit);
    }
  }
  try {
    editor::RunEditScreen(edit);
  } catch (platform::TerminalGone& gone) {
    // The terminal is gone or the program was asked to stop while the tafel was open: what
    // the user did to it is kept in a rescue file before the program ends.
    if (!edit.changed) {
      gone.afterword += tafel::UnchangedTafelReport(document);
    } else {
      // Another program's changes to the file are not in the rescue either.
      const tafel::HeldPart held{edit.holdsMoreThanOneTafel, edit.surnamesLeftOut,
                                 platform::FileChangedSince(edit.onDisk, platform::ReadFileState(document.fileName))};
      gone.afterword += tafel::UnsavedTafelReport(
          document, tafel::KeepUnsavedTafel(document, platform::CurrentLocalTime()), held);
    }
    throw;
  }
}

}  // namespace quillet::shell
