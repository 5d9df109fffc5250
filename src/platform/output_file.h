#pragma once

// A file written from its start, such as the report of a matching run.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/read_only_file.h"

namespace quillet::platform {

// A file written from its start, as a matching report is: created, or an existing file of
// that name overwritten.
//
// An existing plain file is written over where it lies and cut to the new text's length when
// it is closed, instead of being emptied when it is opened: the new text takes over the pages
// and blocks of the old one, which the system would otherwise free while the run waits and
// then make anew, at more cost than the writing itself. Its name, permission bits and links
// stay as they were. Until Finished, the file is unfinished: an ending signal removes it (see
// RegisterUnfinishedFile), so a run cut short leaves no report that looks whole.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // 0, or the errno when the file cannot be created.
  int Create(const std::string& path);
  // All of bytes, going on after interrupted and partial writes: 0, or the errno.
  int Write(std::string_view bytes);
  // Several texts one after another, in as few system calls as may be.
  int WriteGathered(std::span<const std::string_view> texts);
  // Cuts a plain file to what was written and closes it: 0, or the errno of a late write
  // failure.
  int Close();
  // The file was closed whole (or removed): a signal leaves it be.
  void Finished();
  FileIdentity Identity() const;

 private:
  int fd_ = -1;
  bool plainFile_ = false;
  std::uint64_t written_ = 0;
  int unfinishedSlot_ = -1;
};

}  // namespace quillet::platform
