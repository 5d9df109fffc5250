#include "match/matching_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "match/collection_reader.h"
#include "match/report_line.h"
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

std::string Rule(std::string_view title) { return names::PadRight(title, 70, '-'); }

// The report file; every failure is fatal.
class ReportFile {
 public:
  explicit ReportFile(std::string name) : name_(std::move(name)) {
    const std::string path = platform::ResolveDosName(name_);
    CreateInPlaceOfLarge(path);
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw platform::FatalFileError(name_, errno);
  }
  ~ReportFile() {
    if (fd_ >= 0) ::close(fd_);
    if (freeing_.joinable()) freeing_.join();
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  int Fd() const { return fd_; }

  void Write(std::string_view bytes) {
    if (const int error = platform::WriteAll(fd_, bytes); error != 0) throw platform::FatalFileError(name_, error);
  }

  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (freeing_.joinable()) freeing_.join();
    if (::close(fd) != 0) throw platform::FatalFileError(name_, errno);
  }

 private:
  // Emptying a large report of an earlier run (as opening it to overwrite does) frees its
  // blocks while the run waits, and tells the file system to write the new text out at once
  // when the file is closed. A large report that is a plain file of the user's own, with one
  // name, is instead taken out of the folder and freed on another thread while the run goes
  // on; the new report gets its name and permissions. Any other report is overwritten.
  void CreateInPlaceOfLarge(const std::string& path) {
    constexpr off_t kLarge = 1 << 20;
    const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old < 0) return;
    struct stat status {};
    if (::fstat(old, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
        status.st_uid != ::geteuid() || status.st_size < kLarge ||
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 || ::unlink(path.c_str()) != 0) {
      ::close(old);
      return;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::fchmod(fd_, status.st_mode & 07777);
    // The old text is freed when its last descriptor closes.
    freeing_ = std::thread([old] { ::close(old); });
  }

  std::string name_;
  int fd_ = -1;
  std::thread freeing_;
};

void AppendLine(std::string& out, std::string_view text) { AppendReportLine(out, text); }

void AppendReportHeader(std::string& out, bool includeUnprocessed) {
  for (const auto& line : ReportHeaderLines(includeUnprocessed, platform::CurrentLocalTime())) AppendLine(out, line);
}

// What the lines of a run are read, compared and written with. The engine and the settings
// are shared by every thread of a run; each ReportRun has its own reader and scratch.
struct RunContext {
  const tafel::TafelDocument& tafel;
  const tafel::SetupOptions& options;
  const names::NameCoding& coding;
  const MatchEngine* engine;     // the indexed comparison, when the run uses it
  const LineComparer* comparer;  // otherwise
};

// Reading other files tafel by tafel, comparing their surname lines and writing the report
// text into a buffer: line by line from a file (ReadFile), or a chunk of pieces on a comparing
// thread (ReadChunk).
class ReportRun {
 public:
  ReportRun(const RunContext& context, MatchingProgress& progress, MatchScratch& scratch)
      : context_(context), options_(context.options), progress_(progress), scratch_(scratch) {}

  const MatchCounters& Counters() const { return counters_; }
  bool Aborted() const { return aborted_; }
  // The report text written so far and not yet taken.
  std::string& Output() { return out_; }

  // Reads one file, writing to report whenever the text grows large. The report's header is
  // written before the first match.
  void ReadFile(const std::string& fileName, ReportFile& report) {
    const int error = reader_.Open(platform::ResolveDosName(fileName), fileName);
    if (error != 0) return;  // skipped, not counted
    if (!reader_.IsPlainFile() || reader_.SameFile(report.Fd())) {
      reader_.Close();
      return;
    }
    report_ = &report;
    progress_.FileStarted(fileName);
    line_ = {};
    while (!reader_.AtEnd() && !aborted_) ReadTafel();
    reader_.Close();
    ++counters_.filesRead;
    progress_.FileDone(counters_);
    report_ = nullptr;
  }

  // Reads a chunk: first, a file's first piece or one whose first line starts a tafel, and the
  // pieces source gives after it. The report's header is left to the caller.
  void ReadChunk(const CollectionPiece& first, PieceSource& source, bool firstOfFile) {
    reportStarted_ = true;
    reader_.Open(first, source);
    line_ = {};
    // The line was counted where the chunk before it ended.
    if (!firstOfFile) line_ = TrimBlanks(reader_.ReadLine());
    while (!reader_.AtEnd() && !reader_.AtBoundary()) ReadTafel();
    reader_.Close();
  }

 private:
  void ReadCountedLine() {
    // Trimmed in place: the line stays where the reader holds it until the next one is read.
    line_ = TrimBlanks(reader_.ReadLine());
    ++counters_.linesRead;
    progress_.LineRead(counters_);
  }

  void ReadTafel() {
    header_.clear();
    if (!IsTafelStartLine(line_)) {
      do {
        ReadCountedLine();
      } while (!IsTafelStartLine(line_) && !reader_.AtEnd());
      if (reader_.AtEnd() || reader_.AtBoundary()) return;
    }
    do {
      if (header_.size() < kStoredHeaderLines) header_.emplace_back(line_);
      ReadCountedLine();
    } while (!IsTafelStartLine(line_) && !StartsWith(line_, "Z ") && !reader_.AtEnd());
    if (!StartsWith(line_, "Z ") || reader_.AtEnd()) return;  // no Z line: the tafel is dropped

    const bool own = options_.match.ignoreOwnTafels && header_.size() >= 2 &&
                     IsOwnTafel(header_, context_.tafel.lines[1].str(), context_.tafel.lines[2].str(),
                                context_.coding.caseTable);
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
      Line(Rule("End of Matches for this TT "));
      Line("");
      Line("");
    }
  }

  void CompareLine() {
    if (context_.engine != nullptr && !progress_.ShowsEachLine()) {
      // Most lines share no code or spelling with the user's: they are not processed further.
      if (!ProcessOtherLineNames(line_, options_, context_.coding, other_)) return;
      const std::span<const int> candidates = NameCandidates(*context_.engine, scratch_, other_);
      if (!candidates.empty()) {
        CompleteOtherLine(other_);
        progress_.Comparing(other_, counters_);
      }
      CompareCandidates(*context_.engine, scratch_, other_, candidates, counters_, onMatch_);
      return;
    }
    if (!ProcessOtherLine(line_, options_, context_.coding, other_)) return;
    progress_.Comparing(other_, counters_);
    if (context_.engine != nullptr) {
      CompareOtherLine(*context_.engine, scratch_, other_, counters_, onMatch_);
    } else {
      (*context_.comparer)(other_, counters_, onMatch_);
    }
  }

  void WriteMatch(const OtherLine& other, int userIndex) {
    if (!tafelStarted_) {
      if (!reportStarted_) {
        AppendReportHeader(out_, options_.match.includeUnprocessed);
        reportStarted_ = true;
      }
      for (const auto& line : header_) Line(line.str());
      Line("");
      Line(Rule("Matches for this TT "));
      Line("");
      tafelStarted_ = true;
    }
    if (options_.match.includeUnprocessed) Line(other.asRead);
    // The processed line, the user's line and an empty line.
    AppendReportLine(out_, ProcessedLine(other));
    AppendReportLine(out_, context_.tafel.lines[tafel::kFirstSurnameSlot + userIndex].str());
    out_.append("\r\n", 2);
    FlushWhenLarge();
    ++counters_.matchesFound;
    progress_.MatchWritten(counters_);
  }

  void Line(std::string_view text) {
    AppendLine(out_, text);
    FlushWhenLarge();
  }

  void FlushWhenLarge() {
    if (report_ != nullptr && out_.size() >= 64 * 1024) {
      report_->Write(out_);
      out_.clear();
    }
  }

  const RunContext& context_;
  const tafel::SetupOptions& options_;
  MatchingProgress& progress_;
  MatchScratch& scratch_;
  const MatchHandler onMatch_ = [this](const OtherLine& other, int userIndex) { WriteMatch(other, userIndex); };

  CollectionReader reader_;
  ReportFile* report_ = nullptr;  // reading a file: where the text goes when it grows large
  std::string out_;
  std::string_view line_;  // the current line, trimmed; valid until the next is read
  std::vector<ReportHeaderLine> header_;
  OtherLine other_;
  MatchCounters counters_;
  bool reportStarted_ = false;
  bool tafelStarted_ = false;
  bool aborted_ = false;
};

// ---------------------------------------------------------------------------------------------
// Comparing on several threads. The reading thread cuts each file into pieces; each chunk is
// taken, in the order of the files, by the first comparing thread that is free, and the
// further pieces of a chunk go to the thread that took it. A writing thread writes each
// piece's report text, adds up its counts and tells the progress, in the order of the pieces,
// so the report and the console lines are those of one thread.

// One piece on its way: cut by the reading thread, compared on a comparing thread, written by
// the writing thread.
struct PieceJob;

// The pieces of a chunk after its first, as the reading thread cuts them.
struct Chunk {
  std::condition_variable more;
  std::deque<PieceJob*> pieces;
};

struct PieceJob {
  CollectionPiece piece;
  std::shared_ptr<Chunk> chunk;
  std::string fileName;
  bool firstOfFile = false;
  // The result, once done.
  std::string output;
  MatchCounters counts;  // what reading the piece added
  std::exception_ptr failure;  // a read failure, reported when the piece's turn comes
  bool done = false;
};

class ThreadedRun {
 public:
  ThreadedRun(const RunContext& context, const MatchingThreads& threads, MatchingProgress& progress,
              ReportFile& report)
      : context_(context), pieceBytes_(threads.pieceBytes), progress_(progress), report_(report) {
    const int count = std::max(threads.threads, 1);
    // Memory stays bounded: a few pieces in flight for each thread.
    maxInFlight_ = static_cast<std::size_t>(count) * 2;
    for (int i = 0; i < count; ++i) workers_.push_back(std::make_unique<Worker>());
    for (auto& worker : workers_) {
      worker->thread = std::thread([this, w = worker.get()] { Work(*w); });
    }
    writer_ = std::thread([this] { WriteAll(); });
  }

  ~ThreadedRun() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    fresh_.notify_all();
    if (chunk_) chunk_->more.notify_all();  // only the chunk being cut can be waited for
    written_.notify_all();
    for (auto& worker : workers_) worker->thread.join();
    if (writer_.joinable()) writer_.join();
  }
  ThreadedRun(const ThreadedRun&) = delete;
  ThreadedRun& operator=(const ThreadedRun&) = delete;

  const MatchCounters& Counters() const { return totals_; }

  void ReadFile(const std::string& fileName) {
    CollectionSplitter splitter(pieceBytes_);
    if (splitter.File().Open(platform::ResolveDosName(fileName), fileName) != 0) return;  // skipped, not counted
    if (!splitter.File().IsPlainFile() || splitter.File().SameFile(report_.Fd())) return;
    bool first = true;
    bool startsChunk = true;
    for (;;) {
      auto job = std::make_unique<PieceJob>();
      splitter.NextPiece(job->piece);
      job->fileName = fileName;
      job->firstOfFile = first;
      const bool starts = startsChunk;
      const bool last = job->piece.end == CollectionPiece::End::FileEnd;
      startsChunk = job->piece.end != CollectionPiece::End::Continues;
      first = false;
      PieceJob* handed = job.get();  // may be written and gone once the lock is let go
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return inFlight_.size() < maxInFlight_ || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        inFlight_.push_back(std::move(job));
        if (starts) {
          chunk_ = std::make_shared<Chunk>();
          handed->chunk = chunk_;
          freshChunks_.push_back(handed);
        } else {
          chunk_->pieces.push_back(handed);
        }
      }
      if (starts) {
        fresh_.notify_one();
      } else {
        chunk_->more.notify_one();
      }
      if (last) break;
    }
  }

  // Waits until everything is written; the totals are then complete. A failure to write the
  // report or to read a piece is thrown here, if the reading did not meet it first.
  void Finish() {
    {
      std::lock_guard lock(mutex_);
      noMore_ = true;
    }
    written_.notify_one();
    writer_.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Worker {
    std::thread thread;
    MatchScratch scratch;
    std::string room;  // the bytes of the last piece, kept for the next
  };

  // Stops a comparing thread that waits for the rest of a chunk when the run ends early.
  struct Stopped {};

  class WorkerSource : public PieceSource {
   public:
    WorkerSource(ThreadedRun& run, Worker& worker, ReportRun& reader)
        : run_(run), worker_(worker), reader_(reader) {}
    void Begin(PieceJob* job) {
      current_ = job;
      chunk_ = job->chunk;
      before_ = reader_.Counters();
    }
    const CollectionPiece& NextPiece() override {
      End();
      current_ = run_.TakeNext(*chunk_);
      if (current_ == nullptr) throw Stopped{};
      Load();
      return current_->piece;
    }
    PieceJob* Current() { return current_; }
    void Load() { current_->piece.Load(worker_.room); }
    // The piece is done: its text and counts go to the writing thread, and its bytes
    // are kept as room for the next.
    void End() {
      worker_.room.swap(current_->piece.bytes);
      current_->output.swap(reader_.Output());
      reader_.Output().clear();
      const MatchCounters& now = reader_.Counters();
      current_->counts.linesRead = now.linesRead - before_.linesRead;
      current_->counts.tafelsCompared = now.tafelsCompared - before_.tafelsCompared;
      current_->counts.comparisons = now.comparisons - before_.comparisons;
      current_->counts.matchesFound = now.matchesFound - before_.matchesFound;
      before_ = now;
      run_.Done(current_);
    }

   private:
    ThreadedRun& run_;
    Worker& worker_;
    ReportRun& reader_;
    PieceJob* current_ = nullptr;
    std::shared_ptr<Chunk> chunk_;
    MatchCounters before_;
  };

  void Work(Worker& worker) {
    MatchingProgress quiet;
    ReportRun reader(context_, quiet, worker.scratch);
    WorkerSource source(*this, worker, reader);
    try {
      while (PieceJob* job = TakeFresh()) {
        source.Begin(job);
        try {
          source.Load();
          reader.ReadChunk(job->piece, source, job->firstOfFile);
        } catch (const platform::FatalFileError&) {
          // The run ends when the writing thread comes to this piece.
          source.Current()->failure = std::current_exception();
        }
        source.End();
      }
    } catch (const Stopped&) {
    }
  }

  // The first piece of the oldest chunk no thread has taken.
  PieceJob* TakeFresh() {
    std::unique_lock lock(mutex_);
    fresh_.wait(lock, [&] { return stopping_ || !freshChunks_.empty(); });
    if (stopping_) return nullptr;
    PieceJob* job = freshChunks_.front();
    freshChunks_.pop_front();
    return job;
  }

  // The next piece of a chunk being compared.
  PieceJob* TakeNext(Chunk& chunk) {
    std::unique_lock lock(mutex_);
    chunk.more.wait(lock, [&] { return stopping_ || !chunk.pieces.empty(); });
    if (stopping_) return nullptr;
    PieceJob* job = chunk.pieces.front();
    chunk.pieces.pop_front();
    return job;
  }

  void Done(PieceJob* job) {
    {
      std::lock_guard lock(mutex_);
      job->done = true;
    }
    written_.notify_one();
  }

  // The writing thread: the pieces in the order of the files, each once it is done.
  void WriteAll() {
    try {
      for (;;) {
        std::unique_ptr<PieceJob> job;
        {
          std::unique_lock lock(mutex_);
          written_.wait(lock, [&] {
            return stopping_ || (inFlight_.empty() ? noMore_ : inFlight_.front()->done);
          });
          if (stopping_ || inFlight_.empty()) return;
          job = std::move(inFlight_.front());
          inFlight_.pop_front();
        }
        room_.notify_one();
        Write(*job);
      }
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
      }
      room_.notify_one();
    }
  }

  void Write(const PieceJob& job) {
    if (job.failure) std::rethrow_exception(job.failure);
    if (job.firstOfFile) progress_.FileStarted(job.fileName);
    if (!job.output.empty()) {
      if (!reportStarted_) {
        std::string header;
        AppendReportHeader(header, context_.options.match.includeUnprocessed);
        report_.Write(header);
        reportStarted_ = true;
      }
      report_.Write(job.output);
    }
    totals_.linesRead += job.counts.linesRead;
    totals_.tafelsCompared += job.counts.tafelsCompared;
    totals_.comparisons += job.counts.comparisons;
    totals_.matchesFound += job.counts.matchesFound;
    if (job.counts.linesRead > 0) progress_.LineRead(totals_);
    if (job.counts.matchesFound > 0) progress_.MatchWritten(totals_);
    if (job.counts.tafelsCompared > 0) progress_.TafelDone(totals_);
    if (job.piece.end == CollectionPiece::End::FileEnd) {
      ++totals_.filesRead;
      progress_.FileDone(totals_);
    }
  }

  const RunContext& context_;
  std::size_t pieceBytes_;
  MatchingProgress& progress_;
  ReportFile& report_;
  std::size_t maxInFlight_ = 0;

  std::mutex mutex_;
  std::condition_variable written_;  // a piece is done, or no more will come
  std::condition_variable room_;     // a piece was written, or writing failed
  std::condition_variable fresh_;    // a chunk is waiting for a thread
  std::deque<PieceJob*> freshChunks_;
  std::shared_ptr<Chunk> chunk_;     // the chunk being cut
  std::deque<std::unique_ptr<PieceJob>> inFlight_;  // in the order of the files
  std::vector<std::unique_ptr<Worker>> workers_;
  std::thread writer_;
  std::exception_ptr failure_;
  bool noMore_ = false;
  bool stopping_ = false;

  MatchCounters totals_;
  bool reportStarted_ = false;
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

MatchingThreads DefaultMatchingThreads() {
  MatchingThreads threads;
  threads.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 12u));
  return threads;
}

MatchingOutcome RunMatchingReport(const tafel::TafelDocument& tafel,
                                  const tafel::SetupOptions& options,
                                  const names::NameCoding& coding, const Editlist& editlist,
                                  MatchingProgress& progress, const LineComparer& comparer,
                                  const MatchingThreads& threads) {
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
  if (!comparer) engine = BuildMatchEngine(userLines, CriteriaOf(options.match), coding.caseTable, editlist);
  const RunContext context{tafel, options, coding, comparer ? nullptr : &engine, &comparer};

  if (threads.threads > 1 && !comparer && !progress.ShowsEachLine()) {
    ThreadedRun run(context, threads, progress, report);
    for (const auto& file : files) run.ReadFile(file);
    run.Finish();
    outcome.counters = run.Counters();
  } else {
    ReportRun run(context, progress, engine.scratch);
    for (const auto& file : files) {
      run.ReadFile(file, report);
      if (run.Aborted()) break;
    }
    report.Write(run.Output());
    outcome.counters = run.Counters();
    outcome.aborted = run.Aborted();
  }
  report.Close();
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
