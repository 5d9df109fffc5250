#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "match/collection_reader.h"
#include "match/matching_report.h"
#include "names/byte_scan.h"
#include "names/high_ascii.h"
#include "tafel/normalise.h"

namespace quillet::match {

namespace {

// The repairs made to other people's lines: their surnames are always compared in capitals,
// and an empty place stays empty (no unknown place). One set for each choice of the cleaning
// options (bit 0 surname counts, bit 1 unneeded characters, bit 2 blanks as well) and of
// whether the code waits (bit 3), made once, so that no line builds its own.
const std::array<tafel::NormaliseOptions, 16> kOtherLineNormalising = [] {
  std::array<tafel::NormaliseOptions, 16> choices;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    choices[i].stripSurnameNumbers = (i & 1) != 0;
    choices[i].upperOnLoad = true;
    choices[i].stripUnneeded = (i & 2) != 0;
    choices[i].spacesUnneeded = (i & 4) != 0;
    choices[i].codeLater = (i & 8) != 0;
  }
  return choices;
}();

const tafel::NormaliseOptions& OtherLineNormalising(bool stripSurnameNumbers, bool stripUnneeded, bool spacesUnneeded,
                                                    bool codeLater) {
  return kOtherLineNormalising[(stripSurnameNumbers ? 1 : 0) | (stripUnneeded ? 2 : 0) | (spacesUnneeded ? 4 : 0) |
                               (codeLater ? 8 : 0)];
}

std::string_view ProcessedText(const OtherLine& other) {
  return other.highAsciiReplaced ? std::string_view(other.replaced.data(), other.replacedLength) : other.asRead;
}

// The other line's places into fields.
void ParseOtherPlaces(const OtherLine& other, tafel::SurnameLine& fields) {
  tafel::ParsePlaces(ProcessedText(other), other.layout, OtherLineNormalising(false, false, false, false), fields);
}

}  // namespace

bool ProcessOtherLineNames(std::string_view asRead, const tafel::SetupOptions& options,
                           const names::NameCoding& coding, OtherLine& other, bool plainAscii) {
  other.asRead = asRead;
  other.processedBuilt = false;
  other.placesPending = false;
  // Characters above 127 are replaced in a copy; the working text holds 255.
  other.highAsciiReplaced = options.stripHighAscii && !plainAscii && names::HasHighAscii(asRead);
  if (other.highAsciiReplaced) {
    other.replacedLength = std::min(asRead.size(), other.replaced.size());
    for (std::size_t i = 0; i < other.replacedLength; ++i) other.replaced[i] = names::ReplaceHighAscii(asRead[i]);
  }
  // Looked up by spelling, a line needs its code only when it is compared.
  const bool codeLater = !options.match.matchBySoundex;
  tafel::ParseSurnames(ProcessedText(other),
                       OtherLineNormalising(options.stripSurnameNumbers, options.stripUnneeded,
                                            options.spacesUnneeded, codeLater),
                       coding, other.fields, other.layout);
  other.codePending = nullptr;
  if (other.fields.surnames.empty()) {
    other.fields.soundex = "    ";  // no surname: nothing to compare
    return false;
  }
  if (codeLater) other.codePending = &coding;
  return true;
}

void CompleteOtherLine(OtherLine& other) {
  CompleteOtherLineYears(other);
  CompleteOtherLinePlaces(other);
}

void CompleteOtherLineYears(OtherLine& other) {
  if (other.codePending != nullptr) {
    tafel::CodeSurnames(*other.codePending, other.fields);
    other.codePending = nullptr;
  }
  tafel::ParseYears(ProcessedText(other), other.fields);
  other.placesPending = true;
  other.processedBuilt = false;
}

void CompleteOtherLinePlaces(OtherLine& other) {
  if (!other.placesPending) return;
  ParseOtherPlaces(other, other.fields);
  other.placesPending = false;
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
    if (other.codePending != nullptr || other.placesPending) {
      // Shown before it was completed: with its code and places all the same.
      tafel::SurnameLine fields = other.fields;
      if (other.codePending != nullptr) tafel::CodeSurnames(*other.codePending, fields);
      if (other.placesPending) ParseOtherPlaces(other, fields);
      tafel::RebuildSurnameLine(fields, other.processed);
    } else {
      tafel::RebuildSurnameLine(other.fields, other.processed);
    }
    if (other.processed.size() > kCollectionLineCapacity) other.processed.resize(kCollectionLineCapacity);
    other.processedBuilt = true;
  }
  return other.processed;
}

}  // namespace quillet::match
