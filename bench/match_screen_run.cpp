// An AltM run without a terminal: the matching report screen on the memory back end, driven
// as a user who presses ENTER at every question (so the criteria of QUILLET.CFG apply), waits
// for the run and leaves the result with Esc. It starts as the program does (the settings, the
// Editlist, the tafel imported), so that bench/match_screen_bench.sh can time it beside
// `quillet TAFEL /MATCH /NOSAVE` over the same files.
//
//   match_screen_run TAFEL
//
// Prints on standard error how long the screen took, how often the panel reached the screen and
// its final counters.

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>

#include "match/editlist.h"
#include "screens/match/matching_screen.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory_screen.h"
#include "shell/data_files.h"
#include "tafel/import.h"
#include "tafel/tafel_progress.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace {

using namespace quillet;

// Keys that are all typed before the screen asks for them, none of them while the run polls.
class TypedAhead : public platform::KeySource {
 public:
  void Push(std::uint8_t code) { keys_.push_back({false, code}); }
  platform::KeyEvent WaitKey() override {
    ++taken;
    if (keys_.empty()) throw platform::ScriptedKeysExhausted();
    const platform::KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return false; }

  int taken = 0;  // keys waited for: the screen is shown before each

 private:
  std::deque<platform::KeyEvent> keys_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: match_screen_run TAFEL\n");
    return 2;
  }
  try {
    tafel::SetupOptions options = tafel::ReadConfiguration();
    names::NameCoding coding;
    coding.caseTable = names::LoadCaseTable(shell::FindDataFile(names::kCaseTableFileName));
    coding.convertAccents = &options.convertAccents;
    match::Editlist editlist = match::LoadEditlist();
    tafel::TafelDocument document;
    document.fileName = argv[1];
    platform::TextFileReader file;
    file.OpenOrThrow(document.fileName);
    tafel::TafelProgress quiet;
    tafel::ImportTafel(document, file, options, coding, platform::CurrentLocalTime(), quiet);
    file.Close();

    platform::MemoryScreen display;
    TypedAhead keys;
    tui::Toolkit tk(display, keys);
    tui::StartToolkit(tk, false);
    keys.Push(tui::KeyEnter);  // the remembered file specification
    keys.Push(tui::KeyEnter);  // the remembered report
    if (platform::IsPlainFile(options.match.reportFileName.str())) keys.Push('Y');
    const int questions = options.match.comparePlaces ? 8 : 5;
    for (int k = 0; k < questions; ++k) keys.Push(tui::KeyEnter);
    keys.Push(tui::KeyEsc);  // the result

    tui::ViewerState viewer;
    match::MatchingSession session{tk, document, options, coding, editlist, viewer};
    const auto start = std::chrono::steady_clock::now();
    const int shownBefore = display.showCount;
    match::RunMatchingScreen(session);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto value = [&](int row) {
      std::string text = platform::RowText(tk.screen, row).substr(17);
      return text.substr(0, text.find(' '));
    };
    // The screen is shown before each key is waited for; the other times were the panel's.
    std::fprintf(stderr, "screen %.3f s, the panel shown %d times; lines %s, comparisons %s, matches %s\n", took,
                 display.showCount - shownBefore - keys.taken, value(17).c_str(), value(18).c_str(),
                 value(19).c_str());
  } catch (const platform::FatalFileError& error) {
    std::fprintf(stderr, "%s\n", error.Message().c_str());
    return 1;
  }
  return 0;
}
