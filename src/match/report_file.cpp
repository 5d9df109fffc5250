#include "match/report_file.h"

#include "platform/files.h"

namespace quillet::match {

namespace {

// Writes of kDirectBytes or more go to the file as they come; smaller ones are gathered up to
// kGatheredBytes. The system takes writes of 64 KB and more at about three quarters of the cost
// per byte of smaller ones, and copying such a block into a larger write would cost more than
// the system saves on it (a dense report is hundreds of megabytes of them).
constexpr std::size_t kDirectBytes = 64 * 1024;
constexpr std::size_t kGatheredBytes = 256 * 1024;
// What a file that writes behind may have handed on and not yet written.
constexpr std::size_t kHandedBlocks = 2;

}  // namespace

ReportFile::ReportFile(std::string name, bool writeBehind)
    : name_(std::move(name)), path_(platform::ResolveDosName(name_)) {
  if (const int error = file_.Create(path_); error != 0) {
    throw platform::FatalFileError(name_, error);
  }
  if (writeBehind) writer_ = std::thread([this] { WriteBehind(); });
}

ReportFile::~ReportFile() {
  if (!closed_) Discard();
}

void ReportFile::StopWriting() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void ReportFile::Discard() {
  closed_ = true;
  StopWriting();
  file_.Close();
  platform::RemoveFile(path_);
  file_.Finished();
}

void ReportFile::Write(std::string_view bytes) {
  if (bytes.size() >= kDirectBytes) {
    Flush();
    WriteNow(bytes);
    return;
  }
  if (gathered_.size() + bytes.size() > kGatheredBytes) HandOn();
  if (gathered_.capacity() < kGatheredBytes) gathered_.reserve(kGatheredBytes);
  gathered_.append(bytes);
}

void ReportFile::WriteBlocks(std::span<const std::string_view> blocks) {
  if (writer_.joinable() || blocks.size() == 1) {
    for (const std::string_view block : blocks) Write(block);
    return;
  }
  HandOn();  // what is gathered comes first
  if (const int error = file_.WriteGathered(blocks); error != 0) {
    Discard();
    throw platform::FatalFileError(name_, error);
  }
}

void ReportFile::WriteNow(std::string_view bytes) {
  if (const int error = file_.Write(bytes); error != 0) {
    Discard();
    throw platform::FatalFileError(name_, error);
  }
}

void ReportFile::HandOn() {
  if (gathered_.empty()) return;
  if (!writer_.joinable()) {
    WriteNow(gathered_);
    gathered_.clear();
    return;
  }
  int error = 0;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return handed_.size() < kHandedBlocks || error_ != 0; });
    error = error_;
    if (error == 0) {
      handed_.push_back(std::move(gathered_));
      gathered_.clear();
      if (!spare_.empty()) {
        gathered_.swap(spare_.back());
        spare_.pop_back();
      }
    }
  }
  if (error != 0) {
    Discard();
    throw platform::FatalFileError(name_, error);
  }
  changed_.notify_all();
}

void ReportFile::WaitWritten() {
  if (!writer_.joinable()) return;
  int error = 0;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return handed_.empty() || error_ != 0; });
    error = error_;
  }
  if (error != 0) {
    Discard();
    throw platform::FatalFileError(name_, error);
  }
}

void ReportFile::WriteBehind() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !handed_.empty() || stopping_; });
    if (handed_.empty()) return;  // stopping, with nothing left to write
    const std::string& bytes = handed_.front();  // stays where it is while it is written
    lock.unlock();
    const int error = file_.Write(bytes);
    lock.lock();
    if (error != 0) {
      error_ = error;  // nothing more is written
      handed_.clear();
    } else {
      spare_.push_back(std::move(handed_.front()));
      spare_.back().clear();
      handed_.pop_front();
    }
    changed_.notify_all();
  }
}

void ReportFile::Flush() {
  HandOn();
  WaitWritten();
}

void ReportFile::Close() {
  Flush();
  closed_ = true;
  StopWriting();
  if (const int error = file_.Close(); error != 0) {
    platform::RemoveFile(path_);
    file_.Finished();
    throw platform::FatalFileError(name_, error);
  }
  file_.Finished();
}

}  // namespace quillet::match
