#include "match/matching_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "match/collection_reader.h"
#include "names/text.h"
#include "platform/files.h"

namespace quillet::match {

namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednsday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

struct HeaderLabel {
  char letter;
  const char* label;
};
constexpr std::array<HeaderLabel, 9> kHeaderLabels = {{
    {'N', "Name         : "},
    {'A', "Address      : "},
    {'T', "Telephone    : "},
    {'S', "Comm Service : "},
    {'B', "BBS Info     : "},
    {'C', "Comm Params  : "},
    {'D', "Disk Type    : "},
    {'F', "Software     : "},
    {'R', "Remarks      : "},
}};
constexpr const char* kContinuationLabel = "             : ";

// Compared byte by byte: a call of memcmp for two bytes costs more than the comparison.
template <std::size_t N>
bool StartsWith(std::string_view line, const char (&start)[N]) {
  if (line.size() < N - 1) return false;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (line[i] != start[i]) return false;
  }
  return true;
}
// An "N " line with a name after it starts a tafel.
bool IsTafelStart(std::string_view line) { return StartsWith(line, "N ") && line.size() > 2; }

std::string Rule(std::string_view title) { return names::PadRight(title, 70, '-'); }

// The report file, written through a buffer; every failure is fatal.
class ReportFile {
 public:
  explicit ReportFile(std::string name) : name_(std::move(name)) {
    fd_ = ::open(platform::ResolveDosName(name_).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                 0666);
    if (fd_ < 0) throw platform::FatalFileError(name_, errno);
  }
  ~ReportFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  int Fd() const { return fd_; }

  void Line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    if (buffer_.size() >= 64 * 1024) Flush();
  }

  void Close() {
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw platform::FatalFileError(name_, errno);
  }

 private:
  void Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t wrote = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) throw platform::FatalFileError(name_, wrote < 0 ? errno : EIO);
      done += static_cast<std::size_t>(wrote);
    }
    buffer_.clear();
  }

  std::string name_;
  int fd_ = -1;
  std::string buffer_;
};

// One run over the other files.
class ReportRun {
 public:
  ReportRun(const tafel::TafelDocument& tafel, const tafel::SetupOptions& options,
            const names::NameCoding& coding, const std::vector<std::string>& userLines,
            MatchingProgress& progress, ReportFile& report, const LineComparer& comparer,
            MatchEngine* engine)
      : tafel_(tafel), options_(options), coding_(coding), userLines_(userLines),
        progress_(progress), report_(report), comparer_(comparer), engine_(engine) {}

  const MatchCounters& Counters() const { return counters_; }
  bool Aborted() const { return aborted_; }

  void ReadFile(const std::string& fileName) {
    const int error = reader_.Open(platform::ResolveDosName(fileName), fileName);
    if (error != 0) return;  // skipped, not counted
    if (!reader_.IsPlainFile() || reader_.SameFile(report_.Fd())) {
      reader_.Close();
      return;
    }
    progress_.FileStarted(fileName);
    line_ = {};
    while (!reader_.AtEnd() && !aborted_) ReadTafel();
    reader_.Close();
    ++counters_.filesRead;
    progress_.FileDone(counters_);
  }

 private:
  void ReadCountedLine() {
    line_ = reader_.ReadLine();
    ++counters_.linesRead;
    progress_.LineRead(counters_);
    // Trimmed in place: the line stays where the reader holds it until the next one is read.
    while (!line_.empty() && line_.front() == ' ') line_.remove_prefix(1);
    while (!line_.empty() && line_.back() == ' ') line_.remove_suffix(1);
  }

  void ReadTafel() {
    header_.clear();
    if (!IsTafelStart(line_)) {
      do {
        ReadCountedLine();
      } while (!IsTafelStart(line_) && !reader_.AtEnd());
      if (reader_.AtEnd()) return;
    }
    do {
      if (header_.size() < kStoredHeaderLines) header_.emplace_back(line_);
      ReadCountedLine();
    } while (!IsTafelStart(line_) && !StartsWith(line_, "Z ") && !reader_.AtEnd());
    if (!StartsWith(line_, "Z ") || reader_.AtEnd()) return;  // no Z line: the tafel is dropped

    const bool own = options_.match.ignoreOwnTafels && header_.size() >= 2 &&
                     IsOwnTafel(header_, tafel_.lines[1].str(), tafel_.lines[2].str(),
                                coding_.caseTable);
    if (!own) RelabelHeaderLines(header_);
    tafelStarted_ = false;

    do {
      ReadCountedLine();
      if (!own && !StartsWith(line_, "N ") && !StartsWith(line_, "W ") && line_.size() >= 5 &&
          line_[4] == ' ') {
        CompareLine();
      }
      if (progress_.AbortRequested()) {
        aborted_ = true;
        return;
      }
    } while (!StartsWith(line_, "N ") && !StartsWith(line_, "W ") && !StartsWith(line_, "--- ") &&
             !reader_.AtEnd());

    ++counters_.tafelsCompared;
    progress_.TafelDone(counters_);
    if (tafelStarted_) {
      report_.Line(Rule("End of Matches for this TT "));
      report_.Line("");
      report_.Line("");
    }
  }

  void CompareLine() {
    if (engine_ != nullptr && !progress_.ShowsEachLine()) {
      // Most lines share no code or spelling with the user's: they are not processed further.
      if (!ProcessOtherLineNames(line_, options_, coding_, other_)) return;
      const std::span<const int> candidates = NameCandidates(*engine_, other_);
      if (!candidates.empty()) {
        CompleteOtherLine(other_);
        progress_.Comparing(other_, counters_);
      }
      CompareCandidates(*engine_, other_, candidates, counters_, onMatch_);
      return;
    }
    if (!ProcessOtherLine(line_, options_, coding_, other_)) return;
    progress_.Comparing(other_, counters_);
    comparer_(other_, counters_, onMatch_);
  }

  void WriteMatch(const OtherLine& other, int userIndex) {
    if (!tafelStarted_) {
      if (!reportStarted_) {
        for (const auto& line :
             ReportHeaderLines(options_.match.includeUnprocessed, platform::CurrentLocalTime())) {
          report_.Line(line);
        }
        reportStarted_ = true;
      }
      for (const auto& line : header_) report_.Line(line.str());
      report_.Line("");
      report_.Line(Rule("Matches for this TT "));
      report_.Line("");
      tafelStarted_ = true;
    }
    if (options_.match.includeUnprocessed) report_.Line(other.asRead);
    report_.Line(ProcessedLine(other));
    report_.Line(userLines_[static_cast<std::size_t>(userIndex)]);
    report_.Line("");
    ++counters_.matchesFound;
    progress_.MatchWritten(counters_);
  }

  const tafel::TafelDocument& tafel_;
  const tafel::SetupOptions& options_;
  const names::NameCoding& coding_;
  const std::vector<std::string>& userLines_;
  MatchingProgress& progress_;
  ReportFile& report_;
  const LineComparer& comparer_;
  MatchEngine* engine_;  // the indexed comparison, when the run uses it
  const MatchHandler onMatch_ = [this](const OtherLine& other, int userIndex) { WriteMatch(other, userIndex); };

  CollectionReader reader_;
  std::string_view line_;  // the current line, trimmed; valid until the next is read
  std::vector<ReportHeaderLine> header_;
  OtherLine other_;
  MatchCounters counters_;
  bool reportStarted_ = false;
  bool tafelStarted_ = false;
  bool aborted_ = false;
};

}  // namespace

MatchCriteria CriteriaOf(const tafel::MatchOptions& options) {
  MatchCriteria criteria;
  criteria.matchBySoundex = options.matchBySoundex;
  criteria.compareYears = options.compareYears;
  criteria.comparePlaces = options.comparePlaces;
  criteria.completePlaceMatch = options.completePlaceMatch;
  criteria.useEditlist = options.useEditlist;
  criteria.blankPlacesMatch = options.blankPlacesMatch;
  return criteria;
}

std::vector<std::string> ReportHeaderLines(bool includeUnprocessed, const platform::LocalTime& now) {
  std::vector<std::string> lines = {
      Rule("Tiny Tafel Matching Report "),
      "",
      "   Generated by : Quillet v2.00",
      std::string("           Date : ") + kDayNames[static_cast<std::size_t>(now.weekday % 7)] +
          " " + kMonthNames[static_cast<std::size_t>((now.month + 11) % 12)] + " " +
          names::IntToStr(now.day) + ", " + names::IntToStr(now.year),
      "           Time : " + names::PadLeft(names::IntToStr(now.hour), 2, '0') + ":" +
          names::PadLeft(names::IntToStr(now.minute), 2, '0'),
  };
  if (includeUnprocessed) {
    lines.insert(lines.end(),
                 {"          Notes : Each match consists of three lines.  The first line",
                  "                  is an unprocessed surname line from another person's",
                  "                  tiny tafel.  The second line is the result of the",
                  "                  editor processing the first line.  The third line is",
                  "                  from your tiny tafel.  Lines two and three are the",
                  "                  ones actually compared."});
  } else {
    lines.insert(lines.end(),
                 {"          Notes : Each match consists of two lines.  The first line is",
                  "                  from another person's tiny tafel.  The editor has",
                  "                  processed this line and made any needed adjustments",
                  "                  before doing a comparison.  The second line is from",
                  "                  your tiny tafel."});
  }
  lines.insert(lines.end(), {"", std::string(70, '-'), "", ""});
  return lines;
}

void RelabelHeaderLines(std::vector<ReportHeaderLine>& lines) {
  std::string lettersSeen;
  for (auto& line : lines) {
    if (line.size() < 2 || line[1] != ' ') continue;
    for (const auto& kind : kHeaderLabels) {
      if (line[0] != kind.letter) continue;
      const bool first = lettersSeen.find(kind.letter) == std::string::npos;
      lettersSeen += kind.letter;
      line = std::string(first ? kind.label : kContinuationLabel).append(line.str().substr(2));
      break;
    }
  }
}

bool IsOwnTafel(const std::vector<ReportHeaderLine>& header, std::string_view userSlot1,
                std::string_view userSlot2, const names::CaseTable& caseTable) {
  const auto normal = [&](std::string_view text) {
    return names::StripChar('B', ' ', names::UpperCase(text, caseTable));
  };
  return header.size() >= 2 && normal(header[0].str()) == normal(userSlot1) &&
         normal(header[1].str()) == normal(userSlot2);
}

std::vector<std::string> OtherFileNames(std::string_view matchFileSpec) {
  if (!platform::HasWildcard(matchFileSpec)) return {std::string(matchFileSpec)};
  const std::string directory = platform::FileNamePart(matchFileSpec, platform::kDirectoryPart);
  std::vector<std::string> names;
  for (const auto& entry : platform::ListDirectory(matchFileSpec, platform::kAttrAnyFile)) {
    if (entry.attribute == platform::kAttrDirectory ||
        entry.attribute == platform::kAttrVolumeLabel) {
      continue;
    }
    names.push_back(directory + entry.name);
  }
  return names;
}

MatchingOutcome RunMatchingReport(const tafel::TafelDocument& tafel,
                                  const tafel::SetupOptions& options,
                                  const names::NameCoding& coding, const Editlist& editlist,
                                  MatchingProgress& progress, const LineComparer& comparer) {
  MatchingOutcome outcome;
  const std::string spec(options.match.matchFileSpec.str());
  const std::vector<std::string> files = OtherFileNames(spec);
  if (platform::HasWildcard(spec) && files.empty()) return outcome;

  ReportFile report{std::string(options.match.reportFileName.str())};
  outcome.reportCreated = true;

  std::vector<std::string> userLines;
  for (int slot = tafel::kFirstSurnameSlot; slot < tafel.lineCount; ++slot) {
    userLines.emplace_back(tafel.lines[slot].str());
  }
  MatchEngine engine;
  LineComparer indexed;
  const LineComparer* compare = &comparer;
  if (!comparer) {
    engine = BuildMatchEngine(userLines, CriteriaOf(options.match), coding.caseTable, editlist);
    indexed = [&engine](const OtherLine& other, MatchCounters& counters, const MatchHandler& onMatch) {
      CompareOtherLine(engine, other, counters, onMatch);
    };
    compare = &indexed;
  }

  ReportRun run(tafel, options, coding, userLines, progress, report, *compare, comparer ? nullptr : &engine);
  for (const auto& file : files) {
    run.ReadFile(file);
    if (run.Aborted()) break;
  }
  report.Close();
  outcome.counters = run.Counters();
  outcome.aborted = run.Aborted();
  return outcome;
}

void PrepareBatchMatching(tafel::SetupOptions& options, Editlist& editlist,
                          std::string_view wildcardPattern, std::string_view reportDirectory,
                          std::string_view tafelFileName) {
  auto& match = options.match;
  if (match.matchFileSpec.empty()) match.matchFileSpec = kDefaultMatchFileSpec;
  if (!wildcardPattern.empty()) {
    match.reportFileName = std::string(reportDirectory) +
                           platform::FileNamePart(tafelFileName, platform::kNamePart) + ".REP";
  }
  if (match.reportFileName.empty()) match.reportFileName = kDefaultReportFileName;
  if (match.useEditlist) UseEditlistForMatching(editlist);
}

}  // namespace quillet::match
