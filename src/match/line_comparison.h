#pragma once

// Comparing another person's surname line with every surname line of the user's tafel.
//
// Each pair passes the name criterion (soundex code or spelling), then the years, then the
// places. Pairs are not examined one by one: the user's lines are indexed once per run by
// soundex code and by spelling piece, so only the lines that can pass the name criterion are
// looked at. Results, counters and their order are those of the pair-by-pair definition: the
// comparison counter grows by the number of user lines for every other line compared, matches
// are handed over in slot order, and the other line's places are prepared again for each pair
// that reaches the place test, from the result of the previous preparation.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "match/criteria.h"
#include "match/editlist.h"
#include "names/case_table.h"
#include "tafel/document.h"
#include "tafel/normalise.h"

namespace quillet::match {

// The other person's line after processing (the normal form the user's own lines get on
// import): the parts that are compared and the processed line the report shows.
struct OtherLine {
  // The line as read, trimmed: it stays where the run read it, valid while the line is
  // compared (a match that shows it writes it out at once).
  std::string_view asRead;
  // With stripHighAscii, what the processing reads is a copy of the line with the characters
  // above 127 replaced (the first replacedLength characters of replaced).
  std::array<char, 255> replaced{};
  std::size_t replacedLength = 0;
  bool highAsciiReplaced = false;
  tafel::SurnameLineLayout layout;   // where the parts lie, for the second step
  // The fields as the processing left them; the comparison reads the soundex code, surnames,
  // years and places, and the processed line is rebuilt from them only when it is shown
  // (ProcessedLine), as most lines never match.
  tafel::SurnameLine fields;
  // Set while the soundex field is still to be coded, with what to code it by: a run that
  // matches by spelling has it coded only for the lines it compares (CompleteOtherLine).
  const names::NameCoding* codePending = nullptr;
  // Set while the places are still to be parsed (CompleteOtherLineYears): the comparison
  // parses them once a user line's years allow the line, and ProcessedLine shows them anyway.
  bool placesPending = false;
  mutable std::string processed;        // ProcessedLine's result, once built
  mutable bool processedBuilt = false;  // cleared whenever the fields change
};

// The other line rebuilt in the fixed columns from its processed fields.
const std::string& ProcessedLine(const OtherLine& other);

// The run's counters. Comparisons reach billions on large collections, so the counts are
// 64-bit (the files-read count is shown as a 16-bit figure).
struct MatchCounters {
  std::uint16_t filesRead = 0;
  std::int64_t linesRead = 0;
  std::int64_t tafelsCompared = 0;
  std::int64_t comparisons = 0;
  std::int64_t matchesFound = 0;

  // Counts of parts of a run add up to the counts of the whole.
  MatchCounters& operator+=(const MatchCounters& more) {
    filesRead = static_cast<std::uint16_t>(filesRead + more.filesRead);
    linesRead += more.linesRead;
    tafelsCompared += more.tafelsCompared;
    comparisons += more.comparisons;
    matchesFound += more.matchesFound;
    return *this;
  }
  // What was counted since the earlier counts.
  MatchCounters operator-(const MatchCounters& earlier) const {
    return {static_cast<std::uint16_t>(filesRead - earlier.filesRead), linesRead - earlier.linesRead,
            tafelsCompared - earlier.tafelsCompared, comparisons - earlier.comparisons,
            matchesFound - earlier.matchesFound};
  }
};

// The room after the texts a report copies sixteen bytes at a time.
inline constexpr std::size_t kMatchTextPadding = 16;

// Receives each match: the other line and the index of the user's line (0 for slot 21).
using MatchHandler = std::function<void(const OtherLine& other, int userIndex)>;

// A hash of short texts (codes, spellings, places), eight bytes at a time: several times
// cheaper than the standard library's for texts of a few dozen bytes, and as good for tables.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ text.size();
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
      std::uint64_t word;
      std::memcpy(&word, at, 8);
      hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
      hash ^= hash >> 31;
    }
    std::uint64_t rest = 0;
    for (std::size_t k = 0; k < left; ++k) rest |= std::uint64_t{static_cast<unsigned char>(at[k])} << (8 * k);
    hash = (hash ^ rest) * 0x94D049BB133111EBULL;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
};

// Place preparation depends on nothing but the text, and collections repeat their places
// ("Barnwell Co., SC") thousands of times: with Editlist rules, which may take many rounds,
// each text is prepared once and looked up after. The comparing threads of a run share the
// texts, in parts that each have their own lock; a part is emptied when it holds its share of
// kLimit texts, so memory stays bounded.
class PreparedPlaces {
 public:
  static constexpr std::size_t kLimit = 16384;
  // The prepared form of text into prepared, and whether preparing that again changes it no
  // more (settled): false when text is not known yet.
  bool Find(std::string_view text, PlaceField& prepared, bool& settled);
  void Add(std::string_view text, std::string_view prepared, bool settled);

 private:
  static constexpr std::size_t kParts = 64;
  struct Prepared {
    std::string text;
    bool settled = false;
  };
  struct alignas(64) Part {
    std::mutex lock;
    std::unordered_map<std::string, Prepared, TextHash, std::equal_to<>> texts;
  };
  Part& PartOf(std::string_view text) { return parts_[TextHash{}(text) % kParts]; }
  std::array<Part, kParts> parts_;
};

// What one comparing thread reuses from line to line: the other line's places and their
// words, the merged candidate lists of several spelling pieces with their years, and the
// candidates that pass the year test.
struct MatchScratch {
  PlacePair otherPlaces;
  PlaceWords otherWords;
  std::vector<std::string_view> pieces;
  std::vector<int> merged;
  std::vector<std::uint16_t> mergedFirstYears;
  std::vector<std::uint16_t> mergedLastYears;
  // The years of the candidates NameCandidates gave last (candidates is their list), beside
  // them in the same order, for the year filter.
  const int* candidates = nullptr;
  const std::uint16_t* candidateFirstYears = nullptr;
  const std::uint16_t* candidateLastYears = nullptr;
  std::vector<std::uint32_t> passing;
  std::vector<int> matches;  // MatchingCandidates' result
};

// The user's surname lines with what the comparison needs of them, worked out once per run;
// it does not change while lines are compared, so several threads may share it, each with its
// own MatchScratch.
struct MatchEngine {
  MatchCriteria criteria;
  const names::CaseTable* caseTable = nullptr;
  std::vector<EditlistRule> rules;  // empty unless the criteria use the Editlist
  // Without Editlist rules and without a case table, preparing a prepared place again changes
  // nothing (capitals, removals and trimming are done once and for all): a place is then
  // prepared once for each other line. A case table may chain its pairs, and rules may grow a
  // place, so with either the preparation is repeated until it changes nothing.
  bool preparationSettlesAtOnce = false;
  std::vector<std::string> userLines;

  std::vector<YearRange> userYears;
  // The user's places, prepared (and stripped of blanks for the complete comparison) when the
  // criteria compare places: the same every time a pair reaches the place test, since they
  // start from the line.
  std::vector<PlacePair> userPlaces;
  std::vector<PlaceWords> userPlaceWords;  // for the partial comparison

  // Every candidate list lies in listSlots (the user lines of the list in slot order), with
  // the years of those lines beside it in listFirstYears and listLastYears, so that the year
  // test runs over flat arrays.
  struct SlotRange {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
  };
  std::vector<int> listSlots;
  std::vector<std::uint16_t> listFirstYears;
  std::vector<std::uint16_t> listLastYears;  // both with kYearPadding entries after the last list
  using Index = std::unordered_map<std::string, SlotRange, TextHash, std::equal_to<>>;
  Index bySoundex;  // first 4 characters of each user line, where they are no code
  // The lists of the keys that are codes (a capital and three digits 0-6, as every code worked
  // out is), by the code's number (CodeNumber), so that a code is looked up without hashing it.
  std::vector<SlotRange> bySoundexCode;
  Index byPiece;    // each spelling piece of each user line

  // What a match shows of each user line (AppendMatchUserPart), one after another: line i's
  // runs from userMatchTextStart[i] to userMatchTextStart[i + 1]. The text ends in
  // kMatchTextPadding bytes more, so that the last line's may be copied sixteen at a time.
  std::string userMatchText;
  std::vector<std::uint32_t> userMatchTextStart;
  std::string_view UserMatchText(int i) const {
    const std::uint32_t start = userMatchTextStart[static_cast<std::size_t>(i)];
    return std::string_view(userMatchText).substr(start, userMatchTextStart[static_cast<std::size_t>(i) + 1] - start);
  }

  // Shared by the threads of a run (used only with Editlist rules).
  std::unique_ptr<PreparedPlaces> preparedPlaces = std::make_unique<PreparedPlaces>();
  MatchScratch scratch;  // for a run on one thread
};

MatchEngine BuildMatchEngine(std::vector<std::string> userLines, const MatchCriteria& criteria,
                             const names::CaseTable& caseTable, const Editlist& editlist);

// The user lines that can pass the name criterion for the other line, in slot order (only its
// surnames and code are read): a line without candidates matches nothing. Valid until the
// next look-up.
std::span<const int> NameCandidates(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other);
// The candidates that match the other line, in slot order (the user lines' indexes); adds the
// pairs to the comparison counter. Valid until the next comparison with the same scratch.
// An other line whose places are pending has them parsed here, once a candidate passes the
// years; the const one must have them.
std::span<const int> MatchingCandidates(const MatchEngine& engine, MatchScratch& scratch, OtherLine& other,
                                        std::span<const int> candidates, MatchCounters& counters);
std::span<const int> MatchingCandidates(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other,
                                        std::span<const int> candidates, MatchCounters& counters);

// Compares one processed other line with the user's lines: adds the pairs to the comparison
// counter and hands every match to onMatch, in slot order.
void CompareOtherLine(MatchEngine& engine, const OtherLine& other, MatchCounters& counters,
                      const MatchHandler& onMatch);
void CompareOtherLine(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other,
                      MatchCounters& counters, const MatchHandler& onMatch);

// The place test of one pair: prepares the other line's places again (in place) and compares
// them with the user's prepared places.
bool PlacesMatch(const MatchCriteria& criteria, const PlacePair& userPrepared, PlacePair& other,
                 std::span<const EditlistRule> rules, const names::CaseTable& caseTable);

// One preparation of a pair of places: PreparePlace on both, then, for the complete
// comparison, every blank removed.
void PreparePlaces(PlacePair& places, const MatchCriteria& criteria,
                   std::span<const EditlistRule> rules, const names::CaseTable& caseTable);

}  // namespace quillet::match
