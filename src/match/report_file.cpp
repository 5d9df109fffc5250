#include "match/report_file.h"

#include "platform/files.h"

namespace quillet::match {

ReportFile::ReportFile(std::string name) : name_(std::move(name)), path_(platform::ResolveDosName(name_)) {
  if (const int error = file_.Create(path_); error != 0) {
    throw platform::FatalFileError(name_, error);
  }
}

ReportFile::~ReportFile() {
  if (!closed_) Discard();
}

void ReportFile::Discard() {
  closed_ = true;
  file_.Close();
  platform::RemoveFile(path_);
}

namespace {

// Writes of kDirectBytes or more go to the file as they come; smaller ones are gathered up to
// kGatheredBytes. The system takes writes of 64 KB and more at about three quarters of the cost per
// byte of smaller ones.
constexpr std::size_t kDirectBytes = 128 * 1024;
constexpr std::size_t kGatheredBytes = 256 * 1024;

}  // namespace

void ReportFile::Write(std::string_view bytes) {
  if (bytes.size() >= kDirectBytes) {
    Flush();
    WriteNow(bytes);
    return;
  }
  if (gathered_.size() + bytes.size() > kGatheredBytes) Flush();
  if (gathered_.capacity() < kGatheredBytes) gathered_.reserve(kGatheredBytes);
  gathered_.append(bytes);
}

void ReportFile::WriteNow(std::string_view bytes) {
  if (const int error = file_.Write(bytes); error != 0) {
    Discard();
    throw platform::FatalFileError(name_, error);
  }
}

void ReportFile::Flush() {
  if (gathered_.empty()) return;
  WriteNow(gathered_);
  gathered_.clear();
}

void ReportFile::Close() {
  Flush();
  closed_ = true;
  if (const int error = file_.Close(); error != 0) {
    platform::RemoveFile(path_);
    throw platform::FatalFileError(name_, error);
  }
}

}  // namespace quillet::match
