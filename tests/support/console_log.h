#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "match/matching_progress.h"
#include "platform/progress.h"

namespace quillet::testing {

// The console lines of a batch matching run, as they stand in a log file (no rewriting in place).
class ConsoleLog {
 public:
  ConsoleLog() : file_(open_memstream(&data_, &size_)), console_(file_, false), progress_(console_) {}
  ~ConsoleLog() {
    std::fclose(file_);
    std::free(data_);
  }
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

  match::MatchingProgress& Progress() { return progress_; }
  std::string Text() {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
  platform::ConsoleProgress console_;
  match::BatchMatchingProgress progress_;
};

}  // namespace quillet::testing
