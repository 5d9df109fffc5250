#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "match/collection_reader.h"
#include "match/matching_report.h"
#include "names/high_ascii.h"
#include "tafel/normalise.h"

namespace quillet::match {

namespace {

tafel::NormaliseOptions OtherLineNormalising(bool stripSurnameNumbers, const tafel::SetupOptions* options) {
  tafel::NormaliseOptions normalise;
  normalise.stripSurnameNumbers = stripSurnameNumbers;
  normalise.upperOnLoad = true;  // other people's surnames are always compared in capitals
  if (options != nullptr) {
    normalise.stripUnneeded = options->stripUnneeded;
    normalise.spacesUnneeded = options->spacesUnneeded;
  }
  // unknownPlace stays empty: an empty place of another person's line stays empty.
  return normalise;
}

// True when a character of the text is above 127; eight characters at a time.
bool HasHighAscii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ULL) return true;
  }
  for (; i < text.size(); ++i) {
    if (text[i] & 0x80) return true;
  }
  return false;
}

std::string_view ProcessedText(const OtherLine& other) {
  return other.highAsciiReplaced ? std::string_view(other.replaced.data(), other.replacedLength) : other.asRead;
}

}  // namespace

bool ProcessOtherLineNames(std::string_view asRead, const tafel::SetupOptions& options,
                           const names::NameCoding& coding, OtherLine& other) {
  other.asRead = asRead;
  other.processedBuilt = false;
  // Characters above 127 are replaced in a copy; the working text holds 255.
  other.highAsciiReplaced =
      options.stripHighAscii && HasHighAscii(asRead);
  if (other.highAsciiReplaced) {
    other.replacedLength = std::min(asRead.size(), other.replaced.size());
    for (std::size_t i = 0; i < other.replacedLength; ++i) other.replaced[i] = names::ReplaceHighAscii(asRead[i]);
  }
  tafel::ParseSurnames(ProcessedText(other), OtherLineNormalising(options.stripSurnameNumbers, &options), coding,
                       other.fields, other.layout);
  return other.fields.soundex.str() != "    ";  // no surname: nothing to compare
}

void CompleteOtherLine(OtherLine& other) {
  tafel::ParseYearsAndPlaces(ProcessedText(other), other.layout,
                             OtherLineNormalising(false, nullptr), other.fields);
  other.processedBuilt = false;
}

bool ProcessOtherLine(std::string_view asRead, const tafel::SetupOptions& options,
                      const names::NameCoding& coding, OtherLine& other) {
  if (!ProcessOtherLineNames(asRead, options, coding, other)) return false;
  CompleteOtherLine(other);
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
