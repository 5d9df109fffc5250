// QUILLET.CFG read from any bytes: a file of any length, length bytes beyond their fields'
// capacity, any bytes in the texts.
//
// What must hold: the record holds every setting at the offset the file format gives it, and
// no text longer than its field; encoding the record gives 2048 bytes from which decoding gives
// the same record, and those bytes encode again to themselves; replacing the first record of
// the file keeps every later byte; reading the file as a start-up does gives the record its
// bytes hold; and no text field of the record read holds a byte below 32 (such a byte, a
// Ctrl-Z above all, would reach the lines saved from it).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

namespace {

using namespace quillet;
using fuzz::Check;

std::uint8_t ByteAt(std::string_view bytes, std::size_t offset) {
  return offset < bytes.size() ? static_cast<std::uint8_t>(bytes[offset]) : 0;
}

void CheckLayout(const tafel::SetupOptions& o, std::string_view bytes) {
  const struct {
    std::size_t offset;
    bool value;
  } flags[] = {
      {0, o.forceSurnameUpper},  {1, o.allowSpecialChars},        {2, o.convertAccents},
      {259, o.match.ignoreOwnTafels}, {260, o.upperOnLoad},      {1040, o.stripHighAscii},
      {1139, o.stripUnneeded},   {1140, o.stripSurnameNumbers},   {1141, o.forceNameCase},
      {1142, o.highlightSurnames}, {1143, o.spacesUnneeded},      {1144, o.match.matchBySoundex},
      {1657, o.match.compareYears}, {1658, o.match.comparePlaces}, {1659, o.match.completePlaceMatch},
      {1660, o.match.includeUnprocessed}, {1661, o.match.useEditlist}, {1662, o.match.blankPlacesMatch},
  };
  for (const auto& flag : flags) {
    Check(flag.value == (ByteAt(bytes, flag.offset) != 0), "a setting is not read from its offset",
          std::to_string(flag.offset));
  }
  Check(o.printLeftMargin == ByteAt(bytes, 1663) && o.printLinesPerPage == ByteAt(bytes, 1664) &&
            o.printerPortNumber == ByteAt(bytes, 1665),
        "a printer number is not read from its offset");
  for (std::size_t i = 0; i < tafel::kConfigReservedBytes; ++i) {
    Check(o.reserved[i] == ByteAt(bytes, 1666 + i), "a reserved byte is not kept as read", std::to_string(1666 + i));
  }
}

// A text field read: within its capacity, and (read from a file) free of bytes below 32.
template <std::size_t N>
void CheckText(const names::CountedString<N>& text, std::string_view field) {
  Check(text.size() <= N, "a text longer than its field", field);
  for (const char c : text.str()) {
    Check(static_cast<unsigned char>(c) >= 32, "a text field read from QUILLET.CFG holds a control byte",
          std::string(field) + ": " + std::string(text.str()));
  }
}

void CheckTexts(const tafel::SetupOptions& o) {
  CheckText(o.lastTafelFile, "lastTafelFile");
  for (const auto& line : o.defaultHeader) CheckText(line, "defaultHeader");
  CheckText(o.unknownPlace, "unknownPlace");
  CheckText(o.printerString, "printerString");
  CheckText(o.match.matchFileSpec, "matchFileSpec");
  CheckText(o.match.reportFileName, "reportFileName");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tafel::SetupOptions decoded = tafel::DecodeSetupOptions(bytes);
  CheckLayout(decoded, bytes);

  const std::string encoded = tafel::EncodeSetupOptions(decoded);
  Check(encoded.size() == tafel::kConfigRecordSize, "an encoded record is not 2048 bytes");
  const tafel::SetupOptions again = tafel::DecodeSetupOptions(encoded);
  Check(again == decoded, "decoding an encoded record gives another record");
  Check(tafel::EncodeSetupOptions(again) == encoded, "encoding a record twice gives other bytes");

  const std::string replaced = tafel::ReplaceFirstRecord(bytes, decoded);
  Check(replaced.substr(0, tafel::kConfigRecordSize) == encoded, "the first record is not replaced by the record");
  Check(replaced.size() == std::max(bytes.size(), tafel::kConfigRecordSize) &&
            (bytes.size() <= tafel::kConfigRecordSize || replaced.substr(tafel::kConfigRecordSize) == bytes.substr(tafel::kConfigRecordSize)),
        "the bytes after the first record are not kept");

  fuzz::WriteFile("QUILLET.CFG", bytes);
  const tafel::SetupOptions read = tafel::ReadConfiguration(fuzz::PathOf("QUILLET.CFG"));
  Check(read == decoded, "reading QUILLET.CFG gives another record than its bytes hold");
  CheckTexts(read);
  return 0;
}
