#pragma once

// Files that the program reads in blocks of its own choosing: other people's collections for
// matching, and documents and reports in the viewer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace quillet::platform {

// Which file an open descriptor is: two names (links, other spellings) of one file have the
// same identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool known = false;  // false when the file is not open or could not be asked
  bool operator==(const FileIdentity&) const = default;
};
// The identity of an open descriptor of the platform's own files.
FileIdentity IdentityOfDescriptor(int fd);

// A file opened for reading only. Read failures are strictly checked: they throw
// FatalFileError naming the file as the program knows it.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { Close(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens a file by its POSIX path: 0, or the errno when it cannot be opened. fileName is the
  // name a failure reports. A pipe without a writer does not hold the opening up; a plain file
  // is then read blocking.
  int Open(const std::string& path, std::string_view fileName);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // What the open file is (false for both when it is not open).
  bool IsPlainFile() const;
  bool IsDirectory() const;
  // Its size in bytes now.
  std::uint64_t Size() const;
  FileIdentity Identity() const;
  // True when this is the file that other identifies.
  bool SameFile(const FileIdentity& other) const { return other.known && Identity() == other; }

  // Up to room bytes from the file's own position, 0 at the end; repeated when a signal
  // interrupts it.
  std::size_t Read(char* into, std::size_t room);
  // Bytes at a position, room of them unless the file ends first; the file's own position is
  // left alone, so threads may share the file.
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t room) const;

  // Whether the whole file looks like UTF-8 (LooksLikeUtf8 of text_encoding.h). The file is
  // looked at the first time this is asked, once, also when threads ask together.
  bool LooksLikeUtf8() const;
  // True when LooksLikeUtf8 was asked and found UTF-8; never looks at the file itself.
  bool FoundUtf8() const { return encoding_.load() == kUtf8; }

 private:
  enum : int { kNotLooked, kNotUtf8, kUtf8 };

  int fd_ = -1;
  std::string fileName_;
  mutable std::mutex looking_;
  mutable std::atomic<int> encoding_{kNotLooked};
};

}  // namespace quillet::platform
