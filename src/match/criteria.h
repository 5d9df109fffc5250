#pragma once

// The criteria by which another person's surname line matches one of the user's: the name
// (soundex code or spelling), the years and the places. Each works on the other line's fields
// as the processing left them and on the user's line as it stands in the tafel.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "match/editlist.h"
#include "names/case_table.h"
#include "tafel/setup_options.h"

namespace quillet::match {

// The criteria of a matching run: the record the settings remember (tafel/setup_options.h).
using MatchCriteria = tafel::MatchCriteria;

// ---------------------------------------------------------------------------------------------
// Name

// The surname text of a user line: from column 16, cut before the first "\" or, when it has
// none, before the first "/"; upper-cased.
std::string UserSurnameText(std::string_view userLine, const names::CaseTable& caseTable);

// The comma-ended pieces of a surname text (the text with a comma appended, split after each
// comma): "SMITH, JONES" has the pieces "SMITH" and " JONES", "SMITH,," has "SMITH" and "".
// Without a comma the text is its one piece.
std::vector<std::string_view> SurnamePieces(std::string_view surnames);
void SurnamePieces(std::string_view surnames, std::vector<std::string_view>& pieces);  // reuses pieces

// Spelling match: the two texts share a piece (without commas on either side: they are equal).
bool SpellingMatches(std::string_view userLine, std::string_view otherSurnames,
                     const names::CaseTable& caseTable);

// Soundex match: the other line's code equals the first 4 characters of the user line.
bool SoundexMatches(std::string_view userLine, std::string_view otherSoundex);

// ---------------------------------------------------------------------------------------------
// Years

// A range of birth years, as the comparison reads them: unsigned 16-bit, a missing latest year
// standing for 9999.
struct YearRange {
  std::uint16_t first = 0;
  std::uint16_t last = 9999;
};
YearRange OtherYearRange(std::string_view earliestYear, std::string_view latestYear);
// Columns 6-9 and 11-14 of a user line.
YearRange UserYears(std::string_view userLine);
// The user line passes when at least one of its two years lies within the other range.
inline bool YearsMatch(const YearRange& other, const YearRange& user) {
  return (user.first >= other.first && user.first <= other.last) ||
         (user.last >= other.first && user.last <= other.last);
}

// The year test over many user lines at once: their years as flat arrays (firstYears[k] and
// lastYears[k] the range of line k), the positions k that pass against other written to
// passing in increasing order (room for count of them); returns how many pass. Several lines
// are tested at a time where the processor allows (SSE2); YearFilterPlain is the same one by one.
std::size_t YearFilter(const YearRange& other, const std::uint16_t* firstYears, const std::uint16_t* lastYears,
                       std::size_t count, std::uint32_t* passing);
std::size_t YearFilterPlain(const YearRange& other, const std::uint16_t* firstYears,
                            const std::uint16_t* lastYears, std::size_t count, std::uint32_t* passing);
// The same over arrays that may be read kYearPadding entries past count (whatever they hold),
// so that the last lines are tested as many at a time as the others; passing needs room for
// count + kYearPadding positions (those after the ones returned hold anything).
inline constexpr std::size_t kYearPadding = 8;
std::size_t YearFilterPadded(const YearRange& other, const std::uint16_t* firstYears,
                             const std::uint16_t* lastYears, std::size_t count, std::uint32_t* passing);

// ---------------------------------------------------------------------------------------------
// Places

struct PlacePair {
  PlaceField earliest;
  PlaceField latest;
};

// The two places of a user line (from column 16: the text after "\", split at "/"; or only a
// latest place after a "/" without "\"); each cut to 50 characters.
PlacePair UserPlaces(std::string_view userLine);

// Upper case, ".", "?" and quotation marks removed, ",", "(" and ")" made blanks, trimmed, and
// then the Editlist rules applied (pass no rules when the Editlist is not used).
// Places of plain characters are prepared sixteen characters at a time where the processor
// allows (SSE2); PreparePlacePlain is the same character by character.
void PreparePlace(PlaceField& place, std::span<const EditlistRule> rules,
                  const names::CaseTable& caseTable);
void PreparePlacePlain(PlaceField& place, std::span<const EditlistRule> rules,
                       const names::CaseTable& caseTable);

// Every blank removed, for the complete comparison.
void RemoveBlanks(PlaceField& place);

// Complete comparison of places already prepared and stripped of blanks.
bool CompletePlacesMatch(const PlacePair& user, const PlacePair& other, bool blankPlacesMatch);
// Partial comparison of prepared places: any word of a user place equals a word of an other
// place.
bool PartialPlacesMatch(const PlacePair& user, const PlacePair& other, bool blankPlacesMatch);

// The words of both places, so that a run splits each prepared place only once. The words
// lie in the places they were taken from: valid while those places stay as they are.
struct PlaceWord {
  std::string_view text;
  // The characters of a word of up to 8, a mix of its first and last 8 for a longer one:
  // words with different keys or lengths differ.
  std::uint64_t key = 0;
};
// The words of a line's places, one after another. A user line's room grows as its words come,
// so that it keeps only what they need; an other line's is made once for the most two places
// can hold, and its words are then put in without looking at the room.
class PlaceWordList {
 public:
  // A place has at most one word in two of its characters.
  static constexpr std::size_t kMost = 2 * ((PlaceField::capacity + 1) / 2);

  PlaceWordList() = default;
  PlaceWordList(const PlaceWordList& other) { *this = other; }
  PlaceWordList(PlaceWordList&&) noexcept = default;
  PlaceWordList& operator=(const PlaceWordList& other) {
    if (this != &other) {
      clear();
      if (capacity_ < other.size_) Grow(other.size_);
      std::copy(other.begin(), other.end(), room_.get());
      size_ = other.size_;
    }
    return *this;
  }
  PlaceWordList& operator=(PlaceWordList&&) noexcept = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const PlaceWord* data() const { return room_.get(); }
  const PlaceWord* begin() const { return room_.get(); }
  const PlaceWord* end() const { return room_.get() + size_; }
  const PlaceWord& operator[](std::size_t k) const { return room_[k]; }
  void clear() { size_ = 0; }
  void push_back(const PlaceWord& word) {
    if (size_ == capacity_) Grow(size_ + 1);
    room_[size_++] = word;
  }
  // Room for the most words two places hold, so that PushBackInRoom may follow.
  void MakeRoomForMost() {
    if (capacity_ < kMost) Grow(kMost);
  }
  // A word put in after MakeRoomForMost and clear, at most kMost of them.
  void PushBackInRoom(const PlaceWord& word) { room_[size_++] = word; }

 private:
  void Grow(std::size_t least) {
    const std::size_t capacity = std::max<std::size_t>({least, 2 * std::size_t{capacity_}, 4});
    auto room = std::make_unique<PlaceWord[]>(capacity);
    std::copy(begin(), end(), room.get());
    room_ = std::move(room);
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  std::unique_ptr<PlaceWord[]> room_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};
struct PlaceWords {
  PlaceWordList words;  // the earliest place's, then the latest place's
  std::size_t earliestCount = 0;
  // One bit per word (from its key): places whose masks share no bit share no word, which
  // settles most comparisons without comparing words.
  std::uint64_t mask = 0;

  std::span<const PlaceWord> Earliest() const { return {words.data(), earliestCount}; }
};
PlaceWords WordsOfPlaces(const PlacePair& places);
// The same into words that keep their room, for the many lines of a run.
void WordsOfPlaces(const PlacePair& places, PlaceWords& words);
// The same, word by word along the characters (WordsOfPlaces finds them from their blanks).
void WordsOfPlacesPlain(const PlacePair& places, PlaceWords& words);
bool PartialPlacesMatch(const PlacePair& user, const PlaceWords& userWords, const PlacePair& other,
                        const PlaceWords& otherWords, bool blankPlacesMatch);

// PreparePlace on two places into prepared, without Editlist rules or a case table, and
// WordsOfPlaces of the result, in one pass over each place (SSE2). False, with prepared and
// words left to be made anew, where this pass cannot make them (a character above "z"; a
// processor without SSE2).
bool PrepareOtherPlaces(const PlaceField& earliest, const PlaceField& latest, PlacePair& prepared, PlaceWords& words);

}  // namespace quillet::match
