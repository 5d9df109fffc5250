/*
 * Reads a file through one block held in memory, so moving either way costs a read only when the
 * position enters another block. NextLine and MoveBackLine both fetch bytes through ByteAt and
 * share one position and one end flag. Open has to succeed first, because it sizes the block
 * buffer and sets the position.
 */
#include "tui/document_pager.h"

#include <algorithm>
#include <cerrno>

namespace quillet::tui {

DocumentPager::~DocumentPager() { Close(); }

int DocumentPager::Open(const std::string& path, const std::string& fileName) {
  Close();
  if (const int error = file_.Open(path, fileName); error != 0) return error;
  // A pipe or device would never end, or would wait for a writer: only plain files are shown.
  if (!file_.IsPlainFile()) {
    const int error = file_.IsDirectory() ? EISDIR : EINVAL;
    file_.Close();
    return error;
  }
  block_.assign(documentBlockSize, 0);
  Rewind();
  return 0;
}

void DocumentPager::Close() {
  file_.Close();
  block_.clear();
  blockCount_ = 0;
}

void DocumentPager::LoadBlock(int index) {
  std::fill(block_.begin(), block_.end(), 0);
  blockIndex_ = index;
  const std::uint64_t start = static_cast<std::uint64_t>(index) * documentBlockSize;
  blockCount_ = static_cast<int>(
      file_.ReadAt(start, reinterpret_cast<char*>(block_.data()), static_cast<std::size_t>(documentBlockSize)));
}

// Offset 9005 is byte 5 of block 1. A short last block leaves blockCount_ below 9000, so offsets
// past it give -1 and not the zero fill.
int DocumentPager::ByteAt(std::uint64_t offset) {
  const int index = static_cast<int>(offset / documentBlockSize);
  if (index != blockIndex_) LoadBlock(index);
  const int at = static_cast<int>(offset % documentBlockSize);
  return at < blockCount_ ? block_[at] : -1;
}

void DocumentPager::Rewind() {
  LoadBlock(0);
  offset_ = 0;
  atEnd_ = blockCount_ == 0;
}

void DocumentPager::SeekEnd() {
  offset_ = file_.Size();
  // A file that grew or shrank since: walk to its real end from the block of the old one.
  while (ByteAt(offset_) >= 0) ++offset_;
  while (offset_ > 0 && ByteAt(offset_ - 1) < 0) --offset_;
  atEnd_ = true;
}

std::string DocumentPager::NextLine() {
  std::string line;
  if (atEnd_) return line;
  for (;;) {
    const int byte = ByteAt(offset_);
    if (byte < 0) {
      atEnd_ = true;
      break;
    }
    ++offset_;
    if (byte == '\r') break;
    if (byte == '\n') continue;
    if (line.size() < documentLineCapacity) line.push_back(static_cast<char>(byte));
  }
  return line;
}

void DocumentPager::MoveBackLine() {
  // Leaves atEnd_ as it is, so an empty file still counts as ended.
  if (offset_ == 0) return;
  atEnd_ = false;
  // Steps at least one byte, so a position just after a line feed reaches the line before it: in
  // "ab\r\ncd", 4 goes to 0.
  do {
    --offset_;
  } while (offset_ > 0 && ByteAt(offset_ - 1) != '\n');
}

void DocumentPager::MoveBackLines(int count) {
  for (int i = 0; i < count; ++i) MoveBackLine();
}

}  // namespace quillet::tui
