#pragma once

// A file written from its start, such as the report of a matching run.

#include <string>
#include <string_view>
#include <thread>

#include "platform/read_only_file.h"

namespace quillet::platform {

// A file written from its start, as a matching report is: created, or an existing file of
// that name overwritten.
//
// Emptying a large file of an earlier run (as opening it to overwrite does) frees its blocks
// while the run waits, and tells the file system to write the new text out at once when the
// file is closed. A large old file (1 MB or more) that is a plain file of the user's own, with
// one name, in a folder the user may write, is instead taken out of the folder and freed on
// another thread while the run goes on; the new file gets its name and permission bits. Any
// other file (a link, another owner's, a small one) is overwritten in place.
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
  // 0, or the errno of a late write failure.
  int Close();
  FileIdentity Identity() const;

 private:
  void CreateInPlaceOfLarge(const std::string& path);

  int fd_ = -1;
  std::thread freeing_;
};

}  // namespace quillet::platform
