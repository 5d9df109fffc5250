#include "match/threaded_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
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
//
// There is no thread for the writing: the report is written by the comparing threads, one at
// a time, in the order of the pieces. The thread of the piece whose turn has come writes its
// text as it grows, and the thread that finishes that piece goes on with the text of the
// later pieces that are done, up to the first that is not: that one's own thread writes what
// it holds, from its own cache. So every thread of the run compares, and on few cores none of
// them is put aside for another that only hands text on; a thread waits or wakes another only
// where a piece's text outgrows its share. The calling thread cuts the pieces ahead in batches
// and is woken once a batch is taken.

// One piece on its way: cut by the calling thread, compared on a comparing thread, written by
// one of them in its turn, and told to progress by the calling thread.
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
  // The report text of the piece in blocks, handed over as it is written and written as soon
  // as the piece's turn has come.
  std::deque<std::string> texts;
  std::size_t heldBytes = 0;  // of those blocks
  std::size_t share = 0;      // what it may hold before its turn, set when it was cut
  std::size_t textBytes = 0;  // all of its text so far
  std::condition_variable textRoom;  // where the comparing thread waits for room for its text
  // Once done: what reading the piece added to the counts, and a read failure, reported when
  // the piece's turn comes.
  MatchCounters counts;
  std::string sample;  // the first line the piece compared with the user's lines, as read
  std::exception_ptr failure;
  bool done = false;
  std::size_t worker = 0;  // the index of the thread that compares it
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
    fullInFlight_ = static_cast<std::size_t>(count) * 2 + kQueuedBeyond;
    maxInFlight_ = std::min(fullInFlight_, kStartInFlight);
    textBytes_ = std::max<std::size_t>(threads.textBytes, fullInFlight_);
    pieceShare_ = textBytes_ / maxInFlight_;
    // Half of what a piece may hold when all are in flight, at most kReportTextBlock: larger
    // blocks fall out of the processor's cache before they are written, and the thread whose
    // piece's turn has come gathers small ones into large writes anyway.
    const std::size_t half = std::max<std::size_t>(textBytes_ / fullInFlight_ / 2, 1);
    textBlock_ = std::min(half, kReportTextBlock);
    for (int i = 0; i < count; ++i) {
      workers_.push_back(std::make_unique<Worker>());
      workers_.back()->index = static_cast<std::size_t>(i);
    }
    active_ = workers_.size();
    for (auto& worker : workers_) {
      worker->thread = std::thread([this, w = worker.get()] { Work(*w); });
    }
  }

  ~ThreadedRun() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    fresh_.notify_all();
    parked_.notify_all();
    if (chunk_) chunk_->more.notify_all();  // only the chunk being cut can be waited for
    {
      std::lock_guard lock(mutex_);
      for (const auto& job : inFlight_) job->textRoom.notify_all();
    }
    for (auto& worker : workers_) worker->thread.join();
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
        if (inFlight_.size() >= maxInFlight_) {
          // Full: woken once the comparing threads have taken most of the pieces cut, to cut
          // a batch of them in one go while those left keep the threads busy.
          wakeUntaken_ = std::max<std::size_t>(workers_.size() / 2, 1);
          if (!TellUntil(lock, [&] { return CallerReady(); })) return;
        }
        job->share = pieceShare_;
        inFlight_.push_back(std::move(job));
        ++untaken_;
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
    std::unique_lock lock(mutex_);
    finishing_ = true;
    // Every piece written is told before TellUntil returns.
    TellUntil(lock, [&] { return CallerReady(); });
  }

 private:
  struct Worker {
    std::size_t index = 0;
    std::thread thread;
    // Written blocks of this thread's, kept for it to write into again: their memory is still
    // in its processor's cache, where another thread would have to fetch each line of them.
    // A thread that has none takes another's, so that no block is made while one lies unused.
    std::vector<std::string> spareTexts;
    MatchScratch scratch;
    std::string room;  // the bytes of the last piece, kept for the next
  };

  // Progress is told and asked about an abort on the calling thread, never on the others (a
  // screen draws it): between pieces, and at least this often while it waits.
  static constexpr std::chrono::milliseconds kPollInterval{50};

  // Waits, with the lock held, until ready() holds, telling progress about the pieces written
  // meanwhile. False when progress asked for an abort; a failure to write the report or to
  // read a piece is thrown once the pieces before it are told.
  template <typename Ready>
  bool TellUntil(std::unique_lock<std::mutex>& lock, Ready ready) {
    for (;;) {
      if (!writtenJobs_.empty()) {
        std::vector<std::unique_ptr<PieceJob>> written;
        written.swap(writtenJobs_);
        lock.unlock();
        for (const auto& job : written) Tell(*job);
        lock.lock();
        SetActive();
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
      // Pieces written while progress was asked are told first.
      if (ready() && writtenJobs_.empty()) return true;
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
    if (job.piece.size > 0) {
      textPerByte_ = static_cast<double>(job.textBytes) / static_cast<double>(job.piece.size);
      textDensity_ = anyTold_ ? 0.75 * textDensity_ + 0.25 * textPerByte_ : textPerByte_;
    }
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

  // Where the report grows hundreds of times faster than the files are read (a one-name study),
  // the run goes at the pace of the writing: more comparing threads only hand their text on to
  // the one that writes, across caches, and make the run slower. The denser the text (over the
  // last few pieces told), the fewer threads take new chunks, down to two, with fewer pieces in
  // flight; the others wait until it thins out again. With the lock held.
  void SetActive() {
    constexpr double kDenseText = 400;  // report bytes per byte read that one thread can write
    const std::size_t all = workers_.size();
    const double wanted = textDensity_ > 0 ? kDenseText / textDensity_ : static_cast<double>(all);
    const std::size_t active = wanted >= static_cast<double>(all) ? all : std::max<std::size_t>(static_cast<std::size_t>(wanted), 2);
    if (active > active_) parked_.notify_all();
    if (active < active_) fresh_.notify_all();  // the threads parked now stop waiting for chunks
    active_ = active;
    fullInFlight_ = active * 2 + kQueuedBeyond;
    if (maxInFlight_ > fullInFlight_) {
      maxInFlight_ = fullInFlight_;
      pieceShare_ = textBytes_ / maxInFlight_;
    }
  }

  // A piece whose text overflows its share (a tafel is never cut, and one may write megabytes
  // of report) keeps its thread waiting for the piece's turn, and every later piece with it:
  // the run goes at the pace of the writing, and more threads only wait on each other. The
  // pieces cut from then on are fewer in flight, each with a larger share of the same limit,
  // so that a waiting piece gets further before its turn. Until a piece is told, two pieces
  // are in flight, since a whole small file may be cut before the first is written, and the
  // text of the first pieces may be the densest of the run. With the lock held.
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

  // What the calling thread waits for: room for pieces and few left to take, or, once every
  // piece is cut, all of them written. With the lock held.
  bool CallerReady() const {
    if (finishing_) return inFlight_.empty() && !writing_;
    return inFlight_.size() < maxInFlight_ && untaken_ <= wakeUntaken_;
  }
  void WakeCaller() {
    if (CallerReady()) room_.notify_one();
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
      job->worker = worker_.index;
      sample_ = &job->sample;
      chunk_ = job->chunk;
      before_ = reader_->Counters();
    }
    const CollectionPiece& NextPiece() override {
      End();
      current_ = run_.TakeNext(*chunk_);
      if (current_ == nullptr) throw Stopped{};
      sample_ = &current_->sample;
      current_->worker = worker_.index;
      Load();
      return current_->piece;
    }
    void Take(std::string& text) override { run_.HandOver(*current_, text); }
    PieceJob* Current() { return current_; }
    // The first line compared in the piece is kept with it, as read.
    void Sample(std::string_view asRead) {
      if (sample_ == nullptr) return;
      sample_->assign(asRead);
      sample_ = nullptr;
    }
    void Load() { current_->piece.Load(worker_.room); }
    // The piece is done: the rest of its text and its counts are handed over, and its bytes
    // are kept as room for the next.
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
    std::string* sample_ = nullptr;  // the current piece's, until a line is compared
    std::shared_ptr<Chunk> chunk_;
    MatchCounters before_;
  };

  // What a comparing thread tells: only the first line each piece compares, kept with the piece.
  class SampleProgress : public MatchingProgress {
   public:
    explicit SampleProgress(WorkerSource& source) : source_(source) {}
    bool FollowsEachLine() const override { return false; }
    void Comparing(const OtherLine& other, const MatchCounters&) override { source_.Sample(other.asRead); }

   private:
    WorkerSource& source_;
  };

  void Work(Worker& worker) {
    // A thread for each processor the run may use: each keeps to one of its own. Fewer are left
    // to the scheduler, which then has idle processors to put them on (and another program
    // may be busy on some), more share them anyway. The calling thread, which mostly waits,
    // may run anywhere.
    if (workers_.size() == static_cast<std::size_t>(platform::AllowedProcessors())) {
      platform::KeepToProcessor(static_cast<int>(worker.index));
    }
    WorkerSource source(*this, worker);
    SampleProgress samples(source);
    TafelReader reader(context_, samples, worker.scratch, source, textBlock_);
    source.Attach(reader);
    try {
      while (PieceJob* job = TakeFresh(worker.index)) {
        source.Begin(job);
        try {
          source.Load();
          reader.ReadChunk(job->piece, source, job->firstOfFile, job->fileName);
        } catch (const platform::FatalFileError&) {
          // The run ends when the writing comes to this piece.
          source.Current()->failure = std::current_exception();
        }
        source.End();
      }
    } catch (const Stopped&) {
    }
  }

  // The first piece of the oldest chunk no thread has taken, for a thread among the active ones.
  PieceJob* TakeFresh(std::size_t index) {
    std::unique_lock lock(mutex_);
    for (;;) {
      parked_.wait(lock, [&] { return stopping_ || index < active_; });
      fresh_.wait(lock, [&] { return stopping_ || !freshChunks_.empty() || index >= active_; });
      if (stopping_) return nullptr;
      if (index < active_) break;
      // Parked while it waited: a chunk it was woken for goes to another thread.
      if (!freshChunks_.empty()) fresh_.notify_one();
    }
    PieceJob* job = freshChunks_.front();
    freshChunks_.pop_front();
    --untaken_;
    WakeCaller();
    return job;
  }

  // The next piece of a chunk being compared.
  PieceJob* TakeNext(Chunk& chunk) {
    std::unique_lock lock(mutex_);
    chunk.more.wait(lock, [&] { return stopping_ || !chunk.pieces.empty(); });
    if (stopping_) return nullptr;
    PieceJob* job = chunk.pieces.front();
    chunk.pieces.pop_front();
    --untaken_;
    WakeCaller();
    return job;
  }

  // A block of a piece's report text; text is left empty. Once the piece's turn has come, its
  // comparing thread writes the block itself, after any blocks still waiting, while the text
  // is fresh in its cache (small blocks gathered up to kWrittenAtOnce first). Before that the
  // piece may hold its share of blocks, and its thread then waits for its turn.
  void HandOver(PieceJob& job, std::string& text) {
    std::vector<std::string> waiting;
    {
      std::unique_lock lock(mutex_);
      job.textRoom.wait(lock, [&] {
        if (stopping_ || failure_) return true;
        // The piece whose turn has come is not held to its share: its thread goes on once the
        // blocks another thread writes for it are written.
        if (IsNext(job)) return !writing_;
        if (job.heldBytes + text.size() <= job.share) return true;
        NoteOverflow(job, text.size());
        return false;
      });
      if (stopping_) throw Stopped{};
      job.textBytes += text.size();
      if (failure_) {  // the report ended: no more text goes to it
        text.clear();
        return;
      }
      // The piece whose turn has come gathers small blocks, to write them in one go while they
      // are still in the processor's cache.
      if (!Writable(job) || job.heldBytes + text.size() < kWrittenAtOnce) {
        job.heldBytes += text.size();
        job.texts.push_back(std::move(text));
        text.clear();
        TakeSpare(job.worker, text);
        return;
      }
      writing_ = true;
      TakeTexts(job, waiting);
    }
    // The thread's own block is written where it lies and keeps its room.
    const bool written = WriteTexts(waiting, &text);
    text.clear();
    std::lock_guard lock(mutex_);
    writing_ = false;
    if (written) KeepSpare(waiting, job.worker);
  }

  // Whether the piece's turn to be written has come, and whether its thread may write its text
  // now: no other thread writes. With the lock held.
  bool IsNext(const PieceJob& job) const { return inFlight_.front().get() == &job; }
  bool Writable(const PieceJob& job) const { return !writing_ && IsNext(job); }

  // Moves the blocks a piece holds to texts (with the lock held).
  static void TakeTexts(PieceJob& job, std::vector<std::string>& texts) {
    while (!job.texts.empty()) {
      texts.push_back(std::move(job.texts.front()));
      job.texts.pop_front();
    }
    job.heldBytes = 0;
  }

  // Writes the blocks, and last after them, without the lock, by the thread that set writing_:
  // the report's part in one gathered write where no CSV is written. False when the report
  // could not be written (or no room was left to gather its text), which ends the run.
  bool WriteTexts(std::span<const std::string> texts, const std::string* last = nullptr) {
    try {
      if (!reportStarted_) {
        std::string header;
        AppendReportHeader(header, context_.options.match.includeUnprocessed);
        report_.Write(header);
        reportStarted_ = true;
      }
      if (csv_ != nullptr) {
        for (const auto& text : texts) WriteTextBlock(text, report_, csv_);
        if (last != nullptr) WriteTextBlock(*last, report_, csv_);
        return true;
      }
      std::vector<std::string_view> blocks(texts.begin(), texts.end());
      if (last != nullptr) blocks.emplace_back(*last);
      std::erase_if(blocks, [](std::string_view block) { return block.empty(); });
      if (!blocks.empty()) report_.WriteBlocks(blocks);
      return true;
    } catch (...) {
      std::lock_guard lock(mutex_);
      Fail(std::current_exception());
      return false;
    }
  }

  // The report ends with this failure: the rest of the text is dropped, and the calling thread
  // throws it once the pieces written before it are told (with the lock held).
  void Fail(std::exception_ptr failure) {
    if (!failure_) failure_ = std::move(failure);
    room_.notify_one();
  }

  // Written blocks of a useful size, kept for the thread that wrote them into (with the lock
  // held). A block freed instead would stay with the memory of the thread that made it, and
  // each comparing thread could come to hold as much as the limit.
  void KeepSpare(std::vector<std::string>& blocks, std::size_t worker) {
    std::vector<std::string>& own = workers_[worker]->spareTexts;
    for (auto& block : blocks) {
      if (block.capacity() >= textBlock_) {
        block.clear();
        own.push_back(std::move(block));
      }
    }
  }

  // A spare block for the thread to write into: its own, or else another's; text is left as it
  // is when there is none (with the lock held).
  void TakeSpare(std::size_t worker, std::string& text) {
    std::vector<std::string>* spares = &workers_[worker]->spareTexts;
    for (std::size_t other = 0; spares->empty() && other < workers_.size(); ++other) {
      spares = &workers_[other]->spareTexts;
    }
    if (spares->empty()) return;
    text.swap(spares->back());
    spares->pop_back();
  }

  // The piece's comparing thread is done with it: once its turn has come, the thread writes
  // what it and the pieces after it hold.
  void Done(PieceJob* job) {
    std::unique_lock lock(mutex_);
    job->done = true;
    if (!failure_ && Writable(*job)) WriteInTurn(lock);
  }

  // Writes the pieces in the order of the files, from the one whose turn has come, while they
  // are done: the text each holds, after which it goes to the calling thread to be told. A
  // piece still being compared writes what it holds itself, from its own thread's cache, once
  // its thread is woken. With the lock held and no other thread writing.
  void WriteInTurn(std::unique_lock<std::mutex>& lock) {
    writing_ = true;
    std::vector<std::string> texts;
    while (!stopping_ && !failure_ && !inFlight_.empty()) {
      PieceJob& front = *inFlight_.front();
      if (!front.done) break;
      if (!front.texts.empty()) {
        TakeTexts(front, texts);
        lock.unlock();
        const bool written = WriteTexts(texts);
        lock.lock();
        if (written) KeepSpare(texts, front.worker);
        texts.clear();
        continue;
      }
      // The text of a piece that could not be read ends the report.
      if (front.failure) {
        Fail(front.failure);
        break;
      }
      writtenJobs_.push_back(std::move(inFlight_.front()));
      inFlight_.pop_front();
      WakeCaller();
    }
    writing_ = false;
    WakeCaller();
    // The piece whose turn has come may be waiting to write its text itself.
    if (!inFlight_.empty()) inFlight_.front()->textRoom.notify_one();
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
  static constexpr std::size_t kStartInFlight = 2;
  std::size_t fullInFlight_ = 0;  // two for each thread that takes chunks, and kQueuedBeyond
  std::size_t maxInFlight_ = 0;

  // Beyond two pieces for each comparing thread, the pieces cut ahead for them.
  static constexpr std::size_t kQueuedBeyond = 4;
  // What the thread of the piece whose turn has come writes in one call, at least.
  static constexpr std::size_t kWrittenAtOnce = 4 * kReportTextBlock;

  std::mutex mutex_;
  std::condition_variable room_;      // the calling thread's: a batch was written, or the run failed
  std::condition_variable fresh_;     // a chunk is waiting for a thread
  std::condition_variable parked_;    // more threads may take chunks
  std::size_t active_ = 0;            // the threads that may: those of the first indices
  std::deque<PieceJob*> freshChunks_;
  std::shared_ptr<Chunk> chunk_;      // the chunk being cut
  std::deque<std::unique_ptr<PieceJob>> inFlight_;  // in the order of the files
  std::vector<std::unique_ptr<PieceJob>> writtenJobs_;  // for the calling thread to tell
  std::vector<std::unique_ptr<Worker>> workers_;
  std::exception_ptr failure_;  // that ended the report: nothing more is written
  bool writing_ = false;        // a comparing thread writes the report
  std::size_t untaken_ = 0;     // pieces cut that no comparing thread has taken yet
  std::size_t wakeUntaken_ = 0; // the calling thread is woken when no more are left
  bool finishing_ = false;      // every piece is cut
  bool stopping_ = false;

  bool reportStarted_ = false;  // of the thread that writes
  MatchCounters totals_;        // the calling thread's
  double textPerByte_ = 0;      // report text per byte read, in the last piece told
  double textDensity_ = 0;      // and over the last few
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
