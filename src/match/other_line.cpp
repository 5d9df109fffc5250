#include <algorithm>
#include <array>

#include "match/collection_reader.h"
#include "match/matching_report.h"
#include "names/high_ascii.h"
#include "tafel/normalise.h"

namespace quillet::match {

bool ProcessOtherLine(std::string_view asRead, const tafel::SetupOptions& options,
                      const names::NameCoding& coding, OtherLine& other) {
  tafel::NormaliseOptions normalise;
  normalise.stripSurnameNumbers = options.stripSurnameNumbers;
  normalise.upperOnLoad = true;  // other people's surnames are always compared in capitals
  normalise.stripUnneeded = options.stripUnneeded;
  normalise.spacesUnneeded = options.spacesUnneeded;
  // unknownPlace stays empty: an empty place of another person's line stays empty.
  // Characters above 127 are replaced in a copy on the stack; the working text holds 255.
  std::array<char, kCollectionLineCapacity> replaced;
  if (options.stripHighAscii && std::any_of(asRead.begin(), asRead.end(), [](char c) { return c & 0x80; })) {
    const std::size_t length = std::min(asRead.size(), replaced.size());
    for (std::size_t i = 0; i < length; ++i) replaced[i] = names::ReplaceHighAscii(asRead[i]);
    tafel::ParseSurnameLine(std::string_view(replaced.data(), length), normalise, coding, other.fields);
  } else {
    tafel::ParseSurnameLine(asRead, normalise, coding, other.fields);
  }
  other.processedBuilt = false;
  if (other.fields.soundex.str() == "    ") return false;  // no surname: nothing to compare
  other.asRead = asRead;
  return true;
}

const std::string& ProcessedLine(const OtherLine& other) {
  if (!other.processedBuilt) {
    tafel::RebuildSurnameLine(other.fields, other.processed);
    if (other.processed.size() > kCollectionLineCapacity) other.processed.resize(kCollectionLineCapacity);
    other.processedBuilt = true;
  }
  return other.processed;
}

}  // namespace quillet::match
