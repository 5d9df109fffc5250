#pragma once

#include <sys/resource.h>

namespace quillet::testing {

// Makes every write beyond `bytes` bytes of a file fail for the lifetime of the object, as on a
// full disk; it binds root too, unlike read-only folders. Such a write raises SIGXFSZ, whose
// default action ends the process: the signal is left alone here, so that what is tested is
// the program's own handling of it (platform::ScopedSaveSignals, which a batch run sets up and
// a test of the layers below sets up as the batch run does). A child process started meanwhile
// inherits the limit, and the signal's default action, as under `ulimit -f`.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
};

}  // namespace quillet::testing
