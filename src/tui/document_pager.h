#pragma once

// The reading side of the document viewer: a file seen one 9000-byte block at a time, read
// line by line forwards and stepped back line by line, so documents and reports of any size
// are shown without holding them whole.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/read_only_file.h"

namespace quillet::tui {

inline constexpr int documentBlockSize = 9000;
inline constexpr std::size_t documentLineCapacity = 255;

class DocumentPager {
 public:
  DocumentPager() = default;
  ~DocumentPager();
  DocumentPager(const DocumentPager&) = delete;
  DocumentPager& operator=(const DocumentPager&) = delete;

  // Opens the file at path read-only and reads block 0: 0, or the errno when it cannot be
  // opened (EISDIR for a folder, EINVAL for a pipe or device). fileName is the name reported
  // when a later read fails.
  int Open(const std::string& path, const std::string& fileName);
  void Close();

  // Back to the start of the file (block 0).
  void Rewind();
  // To the end of the file: past the last byte, with nothing left to read.
  void SeekEnd();

  // True when the last read ran past the end of the file (or the file is empty): a page drawn
  // now shows no further rows.
  bool AtEnd() const { return atEnd_; }

  // The next line: bytes up to a carriage return, line feeds skipped, cut at 255 characters
  // (the rest up to the carriage return is passed over). A last line without a carriage
  // return ends at the end of the file. Empty at the end of the file.
  std::string NextLine();

  // Steps back to the start of the line before the position: right after a line, to the start
  // of that line; from a line start, to the start of the line before. At the start of the
  // file nothing moves.
  void MoveBackLine();
  void MoveBackLines(int count);

  // The block in memory and the position in the file, for tests.
  int BlockIndex() const { return blockIndex_; }
  std::uint64_t Offset() const { return offset_; }

 private:
  // The byte at offset, loading its block when another one is in memory; -1 past the end.
  int ByteAt(std::uint64_t offset);
  void LoadBlock(int index);

  platform::ReadOnlyFile file_;
  std::vector<std::uint8_t> block_;
  int blockIndex_ = 0;
  int blockCount_ = 0;  // bytes in the block (0 to 9000)
  std::uint64_t offset_ = 0;
  bool atEnd_ = false;
};

}  // namespace quillet::tui
