#include "match/threaded_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "match/match_csv.h"
#include "match/report_text.h"
#include "platform/files.h"
#include "platform/processors.h"

namespace quillet::match {

namespace {

// Memory stays bounded whatever the files hold and however dense the matches are: a few
// pieces in flight for each comparing thread, and the report text they wrote held up to a
// limit (MatchingThreads::textBytes). A comparing thread hands its text over in blocks as it
// grows. The piece being written passes its blocks on as they come; every later piece may
// hold its share of the limit, and its thread then waits for the piece's turn. Where matches
// are dense the pieces are cut smaller, so that each one's text fits its share and the
// threads go on comparing side by side.

// One piece on its way: cut by the calling thread, compared on a comparing thread, written by
// the writing thread, and told to progress by the calling thread.
struct PieceJob;

// The pieces of a chunk after its first, as the calling thread cuts them.
struct Chunk {
  std::condition_variable more;
  std::deque<PieceJob*> pieces;
};

struct PieceJob {
  CollectionPiece piece;
  std::shared_ptr<Chunk> chunk;
  std::string fileName;
  bool firstOfFile = false;
  // The report text of the piece in blocks, handed over as it is written and taken by the
  // writing thread as soon as the piece's turn has come.
  std::deque<std::string> texts;
  std::size_t heldBytes = 0;  // of those blocks
  std::size_t share = 0;      // what it may hold before its turn, set when it was cut
  std::size_t textBytes = 0;  // all of its text so far
  std::condition_variable textRoom;  // where the comparing thread waits for room for its text
  // Once done: what reading the piece added to the counts, and a read failure, reported when
  // the piece's turn comes.
  MatchCounters counts;
  // Set while a block of the piece is being written, by the writing thread or, once the
  // piece's turn has come, by its own comparing thread.
  bool writing = false;
  std::string sample;  // the first line the piece compared with the user's lines, as read
  std::exception_ptr failure;
  bool done = false;
};

class ThreadedRun {
 public:
  ThreadedRun(const RunContext& context, const MatchingThreads& threads, MatchingProgress& progress,
              ReportFile& report, ReportFile* csv)
      : context_(context),
        pieceBytes_(threads.pieceBytes),
        progress_(progress),
        report_(report),
        csv_(csv),
        reportIdentity_(report.Identity()),
        csvIdentity_(csv != nullptr ? csv->Identity() : platform::FileIdentity{}) {
    const int count = std::max(threads.threads, 1);
    fullInFlight_ = static_cast<std::size_t>(count) * 2;
    maxInFlight_ = std::min(fullInFlight_, kStartInFlight);
    textBytes_ = std::max<std::size_t>(threads.textBytes, fullInFlight_);
    pieceShare_ = textBytes_ / maxInFlight_;
    textBlock_ = std::clamp<std::size_t>(textBytes_ / fullInFlight_ / 2, 1, kReportTextBlock);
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
    {
      std::lock_guard lock(mutex_);
      for (const auto& job : inFlight_) job->textRoom.notify_all();
    }
    for (auto& worker : workers_) worker->thread.join();
    if (writer_.joinable()) writer_.join();
  }
  ThreadedRun(const ThreadedRun&) = delete;
  ThreadedRun& operator=(const ThreadedRun&) = delete;

  // What progress was told: all of the run once Finish returned.
  const MatchCounters& Counters() const { return totals_; }
  bool Aborted() const { return aborted_; }

  // Cuts a file into pieces for the comparing threads; returns early when progress asks for an
  // abort.
  void ReadFile(const std::string& fileName) {
    CollectionSplitter splitter(pieceBytes_);
    if (splitter.File().Open(platform::ResolveDosName(fileName), fileName) != 0) return;  // skipped, not counted
    if (!splitter.File().IsPlainFile() || splitter.File().SameFile(reportIdentity_) ||
        splitter.File().SameFile(csvIdentity_)) {
      return;
    }
    bool first = true;
    bool startsChunk = true;
    for (;;) {
      auto job = std::make_unique<PieceJob>();
      std::size_t pieceBytes = 0;
      {
        std::lock_guard lock(mutex_);
        SetInFlight();
        pieceBytes = PieceBytesNow();
      }
      splitter.SetPieceBytes(pieceBytes);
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
        if (!TellUntil(lock, [&] { return inFlight_.size() < maxInFlight_; })) return;
        job->share = pieceShare_;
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

  // Waits until everything is written and told, unless progress asks for an abort meanwhile.
  // A failure to write the report or to read a piece is thrown here, if the reading did not
  // meet it first.
  void Finish() {
    {
      std::unique_lock lock(mutex_);
      noMore_ = true;
      written_.notify_one();
      if (!TellUntil(lock, [&] { return writerEnded_ && writtenJobs_.empty(); })) return;
    }
    writer_.join();
  }

 private:
  struct Worker {
    std::thread thread;
    MatchScratch scratch;
    std::string room;  // the bytes of the last piece, kept for the next
  };

  // Progress is told and asked about an abort on the calling thread, never on the others (a
  // screen draws it): between pieces, and at least this often while it waits.
  static constexpr std::chrono::milliseconds kPollInterval{50};

  // Waits, with the lock held, until ready() holds, telling progress about the pieces written
  // meanwhile. False when progress asked for an abort; a failure of the writing thread is
  // thrown once the pieces before it are told.
  template <typename Ready>
  bool TellUntil(std::unique_lock<std::mutex>& lock, Ready ready) {
    for (;;) {
      if (!writtenJobs_.empty()) {
        std::vector<std::unique_ptr<PieceJob>> written;
        written.swap(writtenJobs_);
        lock.unlock();
        for (const auto& job : written) Tell(*job);
        lock.lock();
        continue;
      }
      if (failure_) std::rethrow_exception(failure_);
      lock.unlock();
      const bool abort = progress_.AbortRequested();
      lock.lock();
      if (abort) {
        aborted_ = true;
        return false;
      }
      if (ready()) return true;
      room_.wait_for(lock, kPollInterval, [&] { return ready() || failure_ || !writtenJobs_.empty(); });
    }
  }

  // Pieces are cut smaller where their text would not fit their share (dense matches write
  // hundreds of bytes of report for each byte read): half the share, after the last piece
  // told, or after the most text a piece wanted to hold beyond its share. Until then nothing
  // is known of the text, so the first pieces are small. With the lock held.
  // Results do not depend on the size of the pieces.
  std::size_t PieceBytesNow() const {
    constexpr std::size_t kSmallest = 256;
    constexpr std::size_t kFirst = 4096;
    const double perByte = std::max(textPerByte_, overflowPerByte_);
    if (!anyTold_ && perByte == 0) return std::min(pieceBytes_, kFirst);
    const double fitting = static_cast<double>(pieceShare_) / 2;
    if (perByte * static_cast<double>(pieceBytes_) <= fitting) return pieceBytes_;
    return std::min(pieceBytes_, std::max(kSmallest, static_cast<std::size_t>(fitting / perByte)));
  }

  void Tell(const PieceJob& job) {
    if (job.piece.size > 0) textPerByte_ = static_cast<double>(job.textBytes) / static_cast<double>(job.piece.size);
    anyTold_ = true;
    if (job.firstOfFile) progress_.FileStarted(job.fileName);
    totals_ += job.counts;
    if (!job.sample.empty()) progress_.LineSampled(job.sample);
    if (job.counts.linesRead > 0) progress_.LineRead(totals_);
    if (job.counts.matchesFound > 0) progress_.MatchWritten(totals_);
    if (job.counts.tafelsCompared > 0) progress_.TafelDone(totals_);
    if (job.piece.end == CollectionPiece::End::FileEnd) {
      ++totals_.filesRead;
      progress_.FileDone(totals_);
      if (job.piece.file->FoundUtf8()) progress_.FileReadAsUtf8(job.fileName);
    }
  }

  // A piece whose text overflows its share (a tafel is never cut, and one may write megabytes
  // of report) keeps its thread waiting for the piece's turn, and every later piece with it:
  // the run goes at the pace of the writing, and more threads only wait on each other. The
  // pieces cut from then on are fewer in flight, each with a larger share of the same limit,
  // so that a waiting piece gets further before its turn. Until a piece is told, a few pieces
  // are in flight, as on two threads, since a whole small file may be cut before the first
  // is written. With the lock held.
  void NoteOverflow(const PieceJob& job, std::size_t more) {
    const std::size_t text = job.textBytes + more;
    overflowText_ = std::max(overflowText_, text);
    if (job.piece.size > 0) {
      overflowPerByte_ = std::max(overflowPerByte_, static_cast<double>(text) / static_cast<double>(job.piece.size));
    }
  }
  void SetInFlight() {
    constexpr std::size_t kFewest = 2;
    if (overflowText_ == 0) {
      if (anyTold_ && maxInFlight_ < fullInFlight_) {
        maxInFlight_ = fullInFlight_;
        pieceShare_ = textBytes_ / maxInFlight_;
      }
      return;
    }
    const std::size_t fitting = std::max<std::size_t>(textBytes_ / overflowText_, kFewest);
    if (fitting >= maxInFlight_) return;
    maxInFlight_ = fitting;
    pieceShare_ = textBytes_ / maxInFlight_;
  }

  // Stops a comparing thread that waits for the rest of a chunk, or for room for its text,
  // when the run ends early.
  struct Stopped {};

  // What a comparing thread's reader sees of the run: the pieces of its chunk, and where its
  // report text goes.
  class WorkerSource : public PieceSource, public ReportTextSink {
   public:
    WorkerSource(ThreadedRun& run, Worker& worker) : run_(run), worker_(worker) {}
    void Attach(TafelReader& reader) { reader_ = &reader; }
    void Begin(PieceJob* job) {
      current_ = job;
      chunk_ = job->chunk;
      before_ = reader_->Counters();
    }
    const CollectionPiece& NextPiece() override {
      End();
      current_ = run_.TakeNext(*chunk_);
      if (current_ == nullptr) throw Stopped{};
      Load();
      return current_->piece;
    }
    void Take(std::string& text) override { run_.HandOver(*current_, text); }
    PieceJob* Current() { return current_; }
    void Load() { current_->piece.Load(worker_.room); }
    // The piece is done: the rest of its text and its counts go to the writing thread, and
    // its bytes are kept as room for the next.
    void End() {
      worker_.room.swap(current_->piece.bytes);
      if (!reader_->Text().empty()) Take(reader_->ReadyText());
      const MatchCounters& now = reader_->Counters();
      current_->counts = now - before_;
      before_ = now;
      run_.Done(current_);
    }

   private:
    ThreadedRun& run_;
    Worker& worker_;
    TafelReader* reader_ = nullptr;
    PieceJob* current_ = nullptr;
    std::shared_ptr<Chunk> chunk_;
    MatchCounters before_;
  };

  // What a comparing thread tells: only the first line each piece compares, kept with the piece.
  class SampleProgress : public MatchingProgress {
   public:
    explicit SampleProgress(WorkerSource& source) : source_(source) {}
    bool FollowsEachLine() const override { return false; }
    void Comparing(const OtherLine& other, const MatchCounters&) override {
      PieceJob* job = source_.Current();
      if (job != nullptr && job->sample.empty()) job->sample = other.asRead;
    }

   private:
    WorkerSource& source_;
  };

  void Work(Worker& worker) {
    WorkerSource source(*this, worker);
    SampleProgress samples(source);
    TafelReader reader(context_, samples, worker.scratch, source, textBlock_);
    source.Attach(reader);
    try {
      while (PieceJob* job = TakeFresh()) {
        source.Begin(job);
        try {
          source.Load();
          reader.ReadChunk(job->piece, source, job->firstOfFile, job->fileName);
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

  // A block of a piece's report text; text is left empty. Once the piece's turn has come, its
  // comparing thread writes the block itself, after any blocks still waiting, while the text
  // is fresh in its cache and without waking the writing thread. Before that the piece may
  // hold its share of blocks for the writing thread, and then waits for its turn.
  void HandOver(PieceJob& job, std::string& text) {
    std::vector<std::string> waiting;
    {
      std::unique_lock lock(mutex_);
      job.textRoom.wait(lock, [&] {
        if (stopping_ || writeFailed_) return true;
        if (inFlight_.front().get() == &job) return !job.writing;
        if (job.heldBytes + text.size() <= job.share) return true;
        NoteOverflow(job, text.size());
        return false;
      });
      if (stopping_) throw Stopped{};
      job.textBytes += text.size();
      if (writeFailed_) {  // the report could not be written: no more text goes to it
        text.clear();
        return;
      }
      if (inFlight_.front().get() != &job) {
        job.heldBytes += text.size();
        job.texts.push_back(std::move(text));
        text.clear();
        if (!spareTexts_.empty()) {
          text.swap(spareTexts_.back());
          spareTexts_.pop_back();
        }
        // The writing thread is not woken: it takes a piece's blocks only once the piece's
        // turn has come, and then looks at them before it waits.
        return;
      }
      job.writing = true;
      while (!job.texts.empty()) {
        job.heldBytes -= job.texts.front().size();
        waiting.push_back(std::move(job.texts.front()));
        job.texts.pop_front();
      }
    }
    try {
      for (const auto& block : waiting) WriteText(block);
      WriteText(text);
    } catch (const platform::FatalFileError&) {
      // The run ends when the writing thread comes to the piece; the rest of its text and
      // of every later piece is dropped meanwhile.
      text.clear();
      std::lock_guard lock(mutex_);
      job.writing = false;
      writeFailed_ = true;
      job.failure = std::current_exception();
      written_.notify_one();
      return;
    }
    text.clear();
    std::lock_guard lock(mutex_);
    job.writing = false;
    KeepSpare(waiting);
    // Nor here: the piece holds no blocks now and is not done, which is all the writing
    // thread waits for.
  }

  // Written blocks of a useful size, kept for the next (with the lock held).
  void KeepSpare(std::vector<std::string>& blocks) {
    for (auto& block : blocks) {
      if (block.capacity() >= textBlock_) {
        block.clear();
        spareTexts_.push_back(std::move(block));
      }
    }
  }

  void Done(PieceJob* job) {
    {
      std::lock_guard lock(mutex_);
      job->done = true;
    }
    written_.notify_one();
  }

  // The writing thread: the pieces in the order of the files, the text of each as it comes,
  // and its counts once it is done.
  void WriteAll() {
    try {
      for (;;) {
        std::unique_lock lock(mutex_);
        written_.wait(lock, [&] {
          return stopping_ ||
                 (inFlight_.empty() ? noMore_
                                    : !inFlight_.front()->writing &&
                                          (inFlight_.front()->done || !inFlight_.front()->texts.empty()));
        });
        if (stopping_ || inFlight_.empty()) break;
        PieceJob& front = *inFlight_.front();
        if (!front.texts.empty()) {
          // Every block waiting, written in one go.
          std::vector<std::string> texts;
          while (!front.texts.empty()) {
            front.heldBytes -= front.texts.front().size();
            texts.push_back(std::move(front.texts.front()));
            front.texts.pop_front();
          }
          front.writing = true;
          lock.unlock();
          try {
            for (const auto& text : texts) WriteText(text);
          } catch (...) {
            lock.lock();
            front.writing = false;
            throw;
          }
          lock.lock();
          front.writing = false;
          KeepSpare(texts);
          lock.unlock();
          front.textRoom.notify_one();  // its thread may now write its next block itself
          continue;
        }
        // The text of a piece that could not be read ends the report.
        if (front.failure) std::rethrow_exception(front.failure);
        writtenJobs_.push_back(std::move(inFlight_.front()));
        inFlight_.pop_front();
        if (!inFlight_.empty()) inFlight_.front()->textRoom.notify_one();  // its turn to be written
        lock.unlock();
        room_.notify_one();
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      writerEnded_ = true;
    }
    room_.notify_one();
  }

  void WriteText(const std::string& text) {
    if (!reportStarted_) {
      std::string header;
      AppendReportHeader(header, context_.options.match.includeUnprocessed);
      report_.Write(header);
      reportStarted_ = true;
    }
    WriteTextBlock(text, report_, csv_);
  }

  const RunContext& context_;
  std::size_t pieceBytes_;
  std::size_t textBytes_ = 0;   // the text all pieces in flight may hold together
  std::size_t pieceShare_ = 0;  // the text a piece cut now may hold before its turn comes
  std::size_t textBlock_ = 0;   // what a comparing thread hands over at a time
  MatchingProgress& progress_;
  ReportFile& report_;
  ReportFile* csv_;
  platform::FileIdentity reportIdentity_;
  platform::FileIdentity csvIdentity_;
  static constexpr std::size_t kStartInFlight = 4;
  std::size_t fullInFlight_ = 0;  // two for each comparing thread
  std::size_t maxInFlight_ = 0;

  std::mutex mutex_;
  std::condition_variable written_;   // a piece is done or has text, or no more will come
  std::condition_variable room_;      // a piece was written, or the writing ended
  std::condition_variable fresh_;     // a chunk is waiting for a thread
  std::deque<PieceJob*> freshChunks_;
  std::shared_ptr<Chunk> chunk_;      // the chunk being cut
  std::deque<std::unique_ptr<PieceJob>> inFlight_;  // in the order of the files
  std::vector<std::unique_ptr<PieceJob>> writtenJobs_;  // for the calling thread to tell
  // Written blocks, kept for the comparing threads to write the next ones into: a block freed
  // on the writing thread would stay with the memory of the thread that made it, and each
  // comparing thread could come to hold as much as the limit.
  std::vector<std::string> spareTexts_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::thread writer_;
  std::exception_ptr failure_;  // of the writing thread, which then ends
  bool writerEnded_ = false;
  bool writeFailed_ = false;  // a comparing thread could not write its text
  bool noMore_ = false;
  bool stopping_ = false;

  bool reportStarted_ = false;  // the writing thread's
  MatchCounters totals_;        // the calling thread's
  double textPerByte_ = 0;      // report text per byte read, in the last piece told
  // The most text a piece was seen to want to hold beyond its share, and per byte of it.
  std::size_t overflowText_ = 0;
  double overflowPerByte_ = 0;
  bool anyTold_ = false;
  bool aborted_ = false;
};

}  // namespace

MatchingOutcome RunOnThreads(const RunContext& context, const std::vector<std::string>& files,
                             const MatchingThreads& threads, MatchingProgress& progress, ReportFile& report,
                             ReportFile* csv) {
  ThreadedRun run(context, threads, progress, report, csv);
  for (const auto& file : files) {
    run.ReadFile(file);
    if (run.Aborted()) break;
  }
  if (!run.Aborted()) run.Finish();
  MatchingOutcome outcome;
  outcome.reportCreated = true;
  outcome.counters = run.Counters();
  outcome.aborted = run.Aborted();
  return outcome;
}

MatchingThreads DefaultMatchingThreads() {
  MatchingThreads threads;
  const std::optional<int> setting = platform::ThreadsSetting();
  threads.threads = setting ? *setting : std::clamp(platform::AllowedProcessors(), 1, 12);
  return threads;
}

}  // namespace quillet::match
