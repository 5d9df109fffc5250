#include "screens/match/matching_panel.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "names/text.h"
#include "platform/progress.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::match {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kDrawInterval = std::chrono::milliseconds(50);
// Keys are looked for more often than the panel is drawn: a run on several threads asks about
// an abort at least every 50 ms, so Esc is seen within a tenth of a second.
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr int kValueColumn = 18;
constexpr int kLineWidth = 62;  // the lines of rows 12 to 14 reach column 79

// The progress of one run on the panel. A run on one thread tells it about every line it reads;
// the clock is looked at only every `stride` calls, as reading it costs more than most lines.
class PanelProgress final : public MatchingProgress {
 public:
  PanelProgress(MatchingSession& session, int stride) : s_(session), stride_(stride) {}

  void RunStarted(const MatchEngine& engine) override { engine_ = &engine; }
  void LineRead(const MatchCounters& counters) override {
    counters_ = counters;
    Tick();
  }
  void Comparing(const OtherLine& other, const MatchCounters& counters) override {
    counters_ = counters;
    if (capture_) Capture(other);
  }
  // On several threads: a line of the last piece, processed here as the run processed it.
  void LineSampled(std::string_view asRead) override {
    if (!capture_ || !ProcessOtherLine(asRead, s_.options, s_.coding, sampled_)) return;
    Capture(sampled_);
  }
  void MatchWritten(const MatchCounters& counters) override { counters_ = counters; }
  void TafelDone(const MatchCounters& counters) override { counters_ = counters; }
  void FileDone(const MatchCounters& counters) override { counters_ = counters; }
  // Row 21 names the file, or the first of several and how many more.
  void FileReadAsUtf8(std::string_view fileName) override {
    if (utf8Files_++ == 0) utf8First_ = fileName;
    const std::string line =
        utf8Files_ == 1 ? platform::ReadAsUtf8Line(utf8First_)
                        : platform::ReadAsUtf8Line(utf8First_ + " and " + std::to_string(utf8Files_ - 1) +
                                                   (utf8Files_ == 2 ? " other file" : " other files"));
    const auto& c = s_.tk.scheme;
    tui::WriteAt(s_.tk, 2, 21, c.LightGray, c.Blue, names::PadRight(names::ShortenFromLeft(line, 78), 78, ' '));
  }
  bool AbortRequested() override {
    Tick();
    return abortConfirmed_;
  }

  bool AbortConfirmed() const { return abortConfirmed_; }

  // The last drawing, with the run's final counters.
  void Finish(const MatchCounters& counters) {
    counters_ = counters;
    Draw();
    tui::ShowScreen(s_.tk);
  }

 private:
  void Tick() {
    if (calls_++ % stride_ != 0) return;
    const Clock::time_point now = Clock::now();
    if (now - lastDrawn_ >= kDrawInterval) {
      lastDrawn_ = now;
      Draw();
      tui::ShowScreen(s_.tk);
    }
    if (now - lastPolled_ >= kPollInterval) {
      lastPolled_ = now;
      if (tui::KeyPressed(s_.tk)) AnswerKey();
    }
  }

  // The lines of the next line compared are kept for the next drawing. The user's line shown is
  // the first that shares the other line's code or spelling: the first it is compared with in
  // earnest.
  void Capture(const OtherLine& other) {
    capture_ = false;
    asRead_ = other.asRead;
    processed_ = ProcessedLine(other);
    if (engine_ == nullptr) {
      userLine_.clear();
      return;
    }
    // The run's own engine, looked up with room of the panel's own.
    const auto candidates = NameCandidates(*engine_, scratch_, other);
    userLine_ = candidates.empty() ? std::string()
                                   : std::string(s_.tafel.lines[tafel::kFirstSurnameSlot + candidates.front()].str());
  }

  void Draw() {
    tui::Toolkit& tk = s_.tk;
    const auto& c = tk.scheme;
    if (!capture_) {
      tui::WriteAt(tk, kValueColumn, 12, c.LightCyan, c.Blue, names::PadRight(asRead_, kLineWidth, ' '));
      tui::WriteAt(tk, kValueColumn, 13, c.LightCyan, c.Blue, names::PadRight(processed_, kLineWidth, ' '));
      tui::WriteAt(tk, kValueColumn, 14, c.Yellow, c.Blue, names::PadRight(userLine_, kLineWidth, ' '));
      capture_ = true;
    }
    tui::WriteAt(tk, kValueColumn, 15, c.White, c.Blue, std::to_string(counters_.tafelsCompared));
    tui::WriteAt(tk, kValueColumn, 16, c.LightMagenta, c.Blue, std::to_string(counters_.filesRead));
    tui::WriteAt(tk, kValueColumn, 17, c.LightRed, c.Blue, std::to_string(counters_.linesRead));
    tui::WriteAt(tk, kValueColumn, 18, c.LightGreen, c.Blue, std::to_string(counters_.comparisons));
    tui::WriteAt(tk, kValueColumn, 19, c.White, c.Blue, std::to_string(counters_.matchesFound));
  }

  // Esc asks whether to stop; any other key is dropped. The run waits for the answer.
  void AnswerKey() {
    tui::Toolkit& tk = s_.tk;
    const auto& c = tk.scheme;
    if (tui::ReadKey(tk) != tui::KeyEsc) return;
    const tui::ScopedWindow question(tk, 1, 24, 80, 25, c.White, c.Red, tui::kFrameBlank);
    tui::WriteCentred(tk, 25, c.White, c.Red, "Do you want to abort this matching report?  (Y/N)");
    if (tui::UpperKey(tui::ReadKey(tk)) == 'Y') abortConfirmed_ = true;
  }

  OtherLine sampled_;  // the line a run on several threads sampled, as processed here
  MatchingSession& s_;
  const int stride_;
  long long calls_ = 0;
  Clock::time_point lastDrawn_{};  // long ago: the first call draws and polls
  Clock::time_point lastPolled_{};
  MatchCounters counters_;
  bool abortConfirmed_ = false;

  int utf8Files_ = 0;  // read as UTF-8 so far, the first of them named
  std::string utf8First_;

  bool capture_ = true;  // the next line compared is to be shown
  std::string asRead_, processed_, userLine_;
  const MatchEngine* engine_ = nullptr;  // the run's, from RunStarted
  MatchScratch scratch_;
};

void DrawPanel(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::CursorHidden(tk);
  tui::ClearArea(tk, 1, 12, 80, 23, c.LightGray, c.Blue);
  tui::ClearArea(tk, 1, 24, 80, 25, c.legendFg, c.legendBg);
  tui::WriteAt(tk, 2, 25, c.legendFg, c.legendBg, "Working...  Please wait.");
  const char* const labels[] = {"Unprocessed   :", "Processed     :", "From your TT  :", "TT's compared :",
                                "Files read    :", "Lines read    :", "Comparisons   :", "Matches found :"};
  for (int k = 0; k < 8; ++k) tui::WriteAt(tk, 2, 12 + k, c.LightGray, c.Blue, labels[k]);
  tui::WriteAt(tk, kValueColumn, 16, c.LightMagenta, c.Blue, "0");
}

}  // namespace

MatchingOutcome RunReportWithPanel(MatchingSession& session) {
  DrawPanel(session.tk);
  // On several threads the run tells its progress once per piece, a few hundred times a second
  // at most: every call may look at the clock.
  PanelProgress panel(session, session.threads.threads > 1 ? 1 : 16);
  MatchingOutcome outcome = RunMatchingReport(session.tafel, session.options, session.coding, session.editlist,
                                              panel, {}, session.threads, session.writeCsv);
  panel.Finish(outcome.counters);
  if (panel.AbortConfirmed()) outcome.aborted = true;
  return outcome;
}

}  // namespace quillet::match
