/*
 * Carries a fuzz run from raw bytes to verdict: the input is cut front to back into settings and
 * file contents, files go into one folder per process, and a failed check prints its message and
 * aborts. The file helpers all reach the disk through Folder(), whose first call also fixes the
 * clock. Today() gives the same moment, so the two literals must stay equal or dates computed here
 * and dates taken from the environment would part.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

namespace quillet::fuzz {

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n*** fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
  // The detail may hold raw file bytes, so it is escaped before it reaches the terminal.
  if (!detail.empty()) std::fprintf(stderr, "    %s\n", Escaped(detail).c_str());
  std::abort();
}

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // Without the unsigned cast a byte such as 0xE9 could be negative and index kHex out of
    // bounds; here it gives "\xe9". The backslash is escaped too, so that an escape in the output
    // can't be mistaken for literal text.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127 && b != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::uint8_t InputBytes::Byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }

std::string_view InputBytes::Text() {
  const std::size_t length = Byte();
  const std::string_view text = bytes_.substr(at_, length);
  // Advances by what was really taken: a length byte of 200 with 3 bytes left moves at_ by 3.
  // Keeping at_ within the size is what stops substr from throwing.
  at_ += text.size();
  return text;
}

std::string_view InputBytes::Until(char end) {
  const std::string_view rest = Rest();
  const std::size_t found = rest.find(end);
  if (found == std::string_view::npos) return rest;
  // Rest() has already moved at_ to the end, so this steps back to just after the delimiter: for
  // "ab;cd" read from 0, 5 - (5 - 2 - 1) = 3.
  at_ -= rest.size() - found - 1;
  return rest.substr(0, found);
}

std::string_view InputBytes::Rest() {
  const std::string_view rest = bytes_.substr(at_);
  at_ = bytes_.size();
  return rest;
}

const std::filesystem::path& Folder() {
  static const testing::TempDir folder = [] {
    setenv("QUILLET_NOW", "1994-01-05T10:00", 1);
    return testing::TempDir();
  }();
  return folder.Path();
}

std::string PathOf(std::string_view name) { return (Folder() / std::string(name)).string(); }

void WriteFile(std::string_view name, std::string_view bytes) {
  testing::WriteFileBytes(Folder() / std::string(name), std::string(bytes));
}

std::string ReadFile(std::string_view name) { return testing::ReadFileBytes(Folder() / std::string(name)); }

platform::LocalTime Today() { return *platform::ParseLocalTime("1994-01-05T10:00"); }

names::CaseTable SampleCaseTable() {
  const std::vector<std::string> lines = {"Sample pairs", "\x81\x82\x84\x86\x87\x91\x94\xa4",
                                          "\x9a\x90\x8e\x8f\x80\x92\x99\xa5"};
  return names::CaseTableFromLines(lines);
}

void SetCleaningBits(tafel::SetupOptions& options, std::uint8_t flags) {
  options.stripHighAscii = InputBytes::Bit(flags, 0);
  options.forceNameCase = InputBytes::Bit(flags, 1);
  options.upperOnLoad = InputBytes::Bit(flags, 2);
  options.stripUnneeded = InputBytes::Bit(flags, 3);
  options.spacesUnneeded = InputBytes::Bit(flags, 4);
  options.stripSurnameNumbers = InputBytes::Bit(flags, 5);
}

tafel::ImportResult ImportBytes(tafel::TafelDocument& document, std::string_view bytes,
                                const tafel::SetupOptions& options, const names::NameCoding& coding) {
  WriteFile("TAFEL.TT", bytes);
  platform::TextFileReader file;
  Check(file.Open(PathOf("TAFEL.TT")) == 0, "the tafel file cannot be opened");
  tafel::TafelProgress quiet;
  return tafel::ImportTafel(document, file, options, coding, Today(), quiet);
}

std::string Cp437Twin(std::string_view text, std::size_t lineBytesKept) {
  std::size_t lineStart = 0;
  // Runs one past the last byte so that a final line without a line end is measured too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    if (i - lineStart > lineBytesKept) return {};
    lineStart = i + 1;
  }
  if (text.find("\xEF\xBB\xBF", 1) != std::string_view::npos) return {};
  std::string twin = platform::Utf8ToCp437Nearest(text);
  return platform::LooksLikeUtf8(twin) ? std::string() : twin;
}

std::vector<std::string> WrittenLines(std::string_view bytes, std::string_view what) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    Check(end != std::string_view::npos, std::string(what) + ": the last line does not end in CR LF",
          bytes.substr(start));
    const std::string_view line = bytes.substr(start, end - start);
    // The search for CR LF steps over a lone CR or LF, which therefore shows up here, inside the
    // line.
    Check(line.find_first_of("\r\n\x1a") == std::string_view::npos,
          std::string(what) + ": a line holds a CR, a LF or a Ctrl-Z", line);
    lines.emplace_back(line);
    start = end + 2;
  }
  return lines;
}

}  // namespace quillet::fuzz
