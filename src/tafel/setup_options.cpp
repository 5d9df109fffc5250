#include "tafel/setup_options.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace quillet::tafel {
namespace {

// Reads the record field by field from the start, zero bytes past the end of the input.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes.substr(0, kConfigRecordSize)) {}

  void Bool(bool& value) { value = Byte() != 0; }
  void Number(std::uint8_t& value) { value = Byte(); }
  template <std::size_t N>
  void Text(names::CountedString<N>& value) {
    const std::size_t length = std::min<std::size_t>(Byte(), N);
    const std::size_t start = offset_;
    offset_ += N;
    // Characters cut off by a short file read as zero bytes, like the rest of the record, and
    // control characters are dropped: a CR, LF or Ctrl-Z in the unknown place or a default
    // header line would go into the tafel lines it fills and end them for the next reader.
    std::string text(start < bytes_.size() ? bytes_.substr(start, length) : std::string_view());
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32; });
    value = text;
  }
  template <std::size_t N>
  void Raw(std::array<std::uint8_t, N>& value) {
    for (auto& b : value) b = Byte();
  }

 private:
  std::uint8_t Byte() {
    const std::size_t at = offset_++;
    return at < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at]) : 0;
  }

  std::string_view bytes_;
  std::size_t offset_ = 0;
};

// Writes the record field by field into 2048 zero bytes.
class RecordWriter {
 public:
  void Bool(bool value) { Byte(value ? 1 : 0); }
  void Number(std::uint8_t value) { Byte(value); }
  template <std::size_t N>
  void Text(const names::CountedString<N>& value) {
    Byte(static_cast<std::uint8_t>(value.size()));
    bytes_.replace(offset_, value.size(), value.str());
    offset_ += N;
  }
  template <std::size_t N>
  void Raw(const std::array<std::uint8_t, N>& value) {
    for (auto b : value) Byte(b);
  }
  std::string Bytes() && { return std::move(bytes_); }

 private:
  void Byte(std::uint8_t b) { bytes_[offset_++] = static_cast<char>(b); }

  std::string bytes_ = std::string(kConfigRecordSize, '\0');
  std::size_t offset_ = 0;
};

// The record's layout, in file order, for reading and writing alike.
template <typename Options, typename Io>
void VisitRecord(Options& o, Io& io) {
  io.Bool(o.forceSurnameUpper);      // 0
  io.Bool(o.allowSpecialChars);      // 1
  io.Bool(o.convertAccents);         // 2
  io.Text(o.lastTafelFile);          // 3
  io.Bool(o.match.ignoreOwnTafels);  // 259
  io.Bool(o.upperOnLoad);            // 260
  for (auto& line : o.defaultHeader) io.Text(line);  // 261, 41 bytes each
  io.Bool(o.stripHighAscii);         // 1040
  io.Text(o.unknownPlace);           // 1041
  io.Text(o.printerString);          // 1062
  io.Bool(o.stripUnneeded);          // 1139
  io.Bool(o.stripSurnameNumbers);    // 1140
  io.Bool(o.forceNameCase);          // 1141
  io.Bool(o.highlightSurnames);      // 1142
  io.Bool(o.spacesUnneeded);         // 1143
  io.Bool(o.match.matchBySoundex);   // 1144
  io.Text(o.match.matchFileSpec);    // 1145
  io.Text(o.match.reportFileName);   // 1401
  io.Bool(o.match.compareYears);     // 1657
  io.Bool(o.match.comparePlaces);
  io.Bool(o.match.completePlaceMatch);
  io.Bool(o.match.includeUnprocessed);
  io.Bool(o.match.useEditlist);
  io.Bool(o.match.blankPlacesMatch);
  io.Number(o.printLeftMargin);      // 1663
  io.Number(o.printLinesPerPage);
  io.Number(o.printerPortNumber);
  io.Raw(o.reserved);                // 1666 to the end
}

}  // namespace

void SetTmsCompatibleOptions(SetupOptions& options) {
  options.forceNameCase = true;
  options.forceSurnameUpper = true;
  options.upperOnLoad = true;
  options.stripUnneeded = true;
  options.spacesUnneeded = true;
  options.stripSurnameNumbers = true;
  options.stripHighAscii = true;
  options.convertAccents = true;
  options.allowSpecialChars = false;
  if (options.unknownPlace.empty()) options.unknownPlace = "UNKNOWN";
}

void SetDefaultOptions(SetupOptions& options) {
  SetTmsCompatibleOptions(options);
  options.highlightSurnames = true;
  options.printLinesPerPage = 58;
}

SetupOptions DefaultSetupOptions() {
  SetupOptions options;
  SetDefaultOptions(options);
  return options;
}

SetupOptions DecodeSetupOptions(std::string_view fileBytes) {
  SetupOptions options;
  RecordReader reader(fileBytes);
  VisitRecord(options, reader);
  return options;
}

std::string EncodeSetupOptions(const SetupOptions& options) {
  RecordWriter writer;
  VisitRecord(options, writer);
  return std::move(writer).Bytes();
}

std::string ReplaceFirstRecord(std::string_view fileBytes, const SetupOptions& options) {
  std::string bytes = EncodeSetupOptions(options);
  if (fileBytes.size() > kConfigRecordSize) bytes.append(fileBytes.substr(kConfigRecordSize));
  return bytes;
}

SetupOptions ReadConfiguration(std::string_view fileName) {
  std::string bytes;
  const int error = platform::ReadWholeFile(fileName, bytes);
  // A read error after the file was opened keeps the bytes read so far, like a short file.
  if (error == 0 || !bytes.empty()) return DecodeSetupOptions(bytes);
  const SetupOptions defaults = DefaultSetupOptions();
  if (error == ENOENT) platform::SaveFileSafely(fileName, EncodeSetupOptions(defaults));
  return defaults;
}

platform::SaveOutcome WriteConfiguration(SetupOptions& options, MissingConfiguration whenMissing,
                                         std::string_view fileName) {
  std::string bytes;
  const int error = platform::ReadWholeFile(fileName, bytes);
  if (error == 0) {
    std::string replaced = ReplaceFirstRecord(bytes, options);
    if (replaced == bytes) return {};  // the file holds the record already: nothing to write
    return platform::SaveFileSafely(fileName, replaced);
  }
  if (error != ENOENT) return {error};
  switch (whenMissing) {
    case MissingConfiguration::kSkip:
      return {error};
    case MissingConfiguration::kCreateWithDefaults:
      options = DefaultSetupOptions();
      break;
    case MissingConfiguration::kCreate:
      break;
  }
  return platform::SaveFileSafely(fileName, EncodeSetupOptions(options));
}

}  // namespace quillet::tafel
