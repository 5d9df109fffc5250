#pragma once

// Reading other people's tafel files and collections for matching: in blocks of 9000 bytes
// through an own buffer, because collections are large and each line should cost one pass over
// its bytes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillet::match {

inline constexpr std::size_t kCollectionBlockSize = 9000;
inline constexpr std::size_t kCollectionLineCapacity = 255;

class CollectionReader {
 public:
  CollectionReader() = default;
  ~CollectionReader();
  CollectionReader(const CollectionReader&) = delete;
  CollectionReader& operator=(const CollectionReader&) = delete;

  // Opens a file by its POSIX path and reads the first block (nothing for a file that is not a
  // plain file): 0, or the errno when it cannot be opened. A read failure throws platform::FatalFileError naming fileName.
  int Open(const std::string& path, std::string_view fileName);
  void Close();

  // The next line, its bytes beyond 255 dropped. A line ends at a CR, and at a LF that does
  // not follow a CR (files from Unix systems); the LF of a CR LF belongs to its CR. The end of
  // the file also ends the line read so far, after which AtEnd() is true. The text stays valid
  // until the next call: it lies in the block buffer unless the line runs over a block's end.
  std::string_view ReadLine();
  // True once a block read brought no more bytes.
  bool AtEnd() const { return filled_ == 0; }

  // True when the open file is a plain file (not a folder, pipe or device).
  bool IsPlainFile() const;
  // The device and inode of the open file, to recognise the report being written.
  bool SameFile(int otherFd) const;

 private:
  bool Refill();
  // Position of the next c at or after position_, filled_ when the block holds no more; kept
  // until passed, so that a block is searched once for each kind of line end.
  std::size_t Next(char c, std::size_t& known);

  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

  int fd_ = -1;
  std::string fileName_;
  std::array<char, kCollectionBlockSize> buffer_{};
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool afterCarriageReturn_ = false;
  std::size_t nextCarriageReturn_ = kUnknown;
  std::size_t nextLineFeed_ = kUnknown;
  std::string carried_;  // a line that runs over the end of a block
};

}  // namespace quillet::match
