#include "screens/match/matching_screen.h"

#include <optional>
#include <string>

#include "match/match_csv.h"
#include "screens/match/matching_csv_question.h"
#include "screens/match/matching_file_names.h"
#include "screens/match/matching_panel.h"
#include "screens/match/matching_questions.h"
#include "names/text.h"
#include "platform/files.h"
#include "screens/print/printing.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::match {
namespace {

// A failed run ends the screen, not the program: the tafel being edited is still to be saved.
void ShowRunFailure(tui::Toolkit& tk, const platform::FatalFileError& error) {
  const std::string problem = ": " + platform::ErrorText(error.errorCode);
  const std::string file = names::ShortenFromLeft(error.fileName, 77 - static_cast<int>(problem.size()));
  tui::MakeErrorBox(tk, " Error! ", {"The matching report was stopped by a file error:", file + problem}).Run(tk);
}

// Shows a full-screen display over the screen and puts the screen back after, also when the
// display ends with an exception.
template <typename Display>
void OverTheScreen(tui::Toolkit& tk, Display display) {
  const tui::ScopedSnapshot screen(tk);
  display();
}

// The other files that were not read, at most five named.
void ShowNotPlainFiles(tui::Toolkit& tk, const std::vector<std::string>& files) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < files.size() && k < 5; ++k) {
    lines.push_back(names::ShortenFromLeft(NotPlainFileLine(files[k]), 76));
  }
  if (files.size() > 5) lines.push_back("and " + std::to_string(files.size() - 5) + " more of the kind.");
  tui::MakeErrorBox(tk, " Files Skipped ", std::move(lines), 10).Run(tk);
}

// The result: view or print a report with matches until Esc; an empty report is deleted.
void OfferReport(MatchingSession& s, const MatchingOutcome& outcome) {
  tui::Toolkit& tk = s.tk;
  const auto& c = tk.scheme;
  const std::string report(s.options.match.reportFileName.str());
  if (!outcome.notPlainFiles.empty()) ShowNotPlainFiles(tk, outcome.notPlainFiles);
  for (;;) {
    tui::ClearArea(tk, 1, 24, 80, 25, c.legendFg, c.legendBg);
    tui::WriteAt(tk, 2, 25, c.legendFg + tui::colourBlink, c.legendBg, "Done!");
    if (outcome.counters.matchesFound == 0) {
      platform::RemoveFile(report);  // nothing to keep; a file that cannot be removed stays
      if (s.writeCsv) platform::RemoveFile(CsvFileName(report));
      tui::WriteAt(tk, 10, 25, c.legendFg, c.legendBg, "No matches were found.  Press any key.");
      tui::ReadKey(tk);
      return;
    }
    tui::WriteAt(tk, 10, 25, c.legendFg, c.legendBg,
                 "ENTER=View Report   F10=Print Report   ESC=Return to TT Edit Screen");
    switch (tui::ReadKey(tk)) {
      case tui::KeyEnter:
        OverTheScreen(tk, [&] { tui::ViewDocument(tk, s.viewer, report); });
        break;
      case tui::KeyF10:
        OverTheScreen(tk, [&] { print::ReportPrint{s.options, report, s.printers}.Run(tk); });
        break;
      case tui::KeyEsc:
        return;
      default:
        break;
    }
  }
}

}  // namespace

std::optional<std::string> MatchingScreen::Run() const {
  MatchingSession& s = session;
  tafel::MatchOptions& match = s.options.match;
  if (!AskMatchFileSpec(s.tk, match)) return std::nullopt;
  if (!AskReportFileName(s.tk, match, s.tafel.fileName)) return std::nullopt;
  if (!AskMatchingCriteria(s.tk, s.options, s.tafel.fileName, s.editlist)) return std::nullopt;
  if (!AskWriteCsv(s)) return std::nullopt;
  MatchingOutcome outcome;
  try {
    outcome = RunReportWithPanel(s);
  } catch (const platform::FatalFileError& error) {
    ShowRunFailure(s.tk, error);
    return std::nullopt;
  }
  if (!outcome.reportCreated || outcome.aborted) return std::nullopt;  // a wildcard that found no file, or Esc
  OfferReport(s, outcome);
  if (outcome.counters.matchesFound == 0) return std::nullopt;  // the empty report is gone
  return std::string(match.reportFileName.str());
}

}  // namespace quillet::match
