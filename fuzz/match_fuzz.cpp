// A collection of other people's tafels read and matched against a small tafel of the user's.
//
// Input: a byte of matching criteria, a byte of cleaning settings (and the size of the pieces a
// threaded run cuts), the case table's small and capital letters when the settings ask for one
// (each a length byte and the letters), the user's tafel up to the first Ctrl-Z, then the
// collection's bytes. Without a Ctrl-Z the user's tafel is a fixed one and every byte after the
// settings belongs to the collection.
//
// What must hold: the indexed comparison writes the report of the pair-by-pair definition,
// byte for byte, with the same counters, whether it looks lines up by name first (a batch run)
// or processes each line whole (the screen); a run on several threads writes the report, the
// counters and the console lines of one thread, also when it may hold little report text in
// flight; the year filter over many lines gives the one-pair results; a line's surnames and
// code in the first step of a run give the whole parsing's, and so does the quick coder; and
// the report's lines end in CR LF and hold no CR, LF or Ctrl-Z, and it is empty exactly when
// nothing matched. A
// collection in UTF-8 gives the report of its CP437 twin (the whole file converted). Every run
// also writes the CSV of its matches, the same from every run: valid UTF-8, strict RFC 4180
// with CR LF row ends, a header row and one row of 24 fields per match.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/console_log.h"
#include "match/collection_reader.h"
#include "match/matching_report.h"
#include "match/reference_comparison.h"
#include "platform/progress.h"
#include "platform/text_encoding.h"
#include "tafel/normalise.h"

namespace {

using namespace quillet;
using fuzz::Check;

constexpr int kUserTafelCapacity = tafel::kMinLineCapacity + 15;  // up to 16 surname lines
constexpr const char* kFixedUserTafel =
    "N Mary Smith\r\nA 1 Oak Lane\r\nZ 4\r\n"
    "H325 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC\r\n"
    "J520 1800 1900 JONES,JONAS\r\n"
    "S530 1850 1850 SMITH\\Boston\r\n"
    "     1700 1750 ,X/Salem\r\n";

using quillet::testing::ConsoleLog;

// The matching screen's progress: every line is processed whole before it is compared.
class EachLineProgress : public match::MatchingProgress {
 public:
  bool ShowsEachLine() const override { return true; }
};

struct Run {
  match::MatchingOutcome outcome;
  std::string report;
  std::string csv;
  std::string console;
};

// The number of fields of each row of strict RFC 4180 text, whose rows all end in CR LF; empty
// when a row is not ended so, a quoted field is not closed or is followed by anything but a
// comma or the row's end, or an unquoted field holds a quotation mark, a CR or a LF.
std::vector<std::size_t> CsvRowWidths(std::string_view text) {
  std::vector<std::size_t> widths;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t fields = 0;
    for (;;) {
      ++fields;
      if (i < text.size() && text[i] == '"') {
        for (++i;; ++i) {
          if (i >= text.size()) return {};
          if (text[i] != '"') continue;
          if (i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
            continue;
          }
          ++i;
          break;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r') {
          if (text[i] == '"' || text[i] == '\n') return {};
          ++i;
        }
      }
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (text.substr(i, 2) != "\r\n") return {};
      i += 2;
      break;
    }
    widths.push_back(fields);
  }
  return widths;
}

void CheckSameRun(const Run& run, const Run& reference, std::string_view what) {
  const std::string how(what);
  Check(run.report == reference.report, how + ": another report");
  Check(run.csv == reference.csv, how + ": another CSV");
  const match::MatchCounters& a = run.outcome.counters;
  const match::MatchCounters& b = reference.outcome.counters;
  Check(a.filesRead == b.filesRead && a.linesRead == b.linesRead && a.tafelsCompared == b.tafelsCompared &&
            a.comparisons == b.comparisons && a.matchesFound == b.matchesFound,
        how + ": other counters");
}

void CheckReport(const Run& run) {
  fuzz::WrittenLines(run.report, "the report");
  Check(run.report.empty() == (run.outcome.counters.matchesFound == 0),
        "a report that is empty though lines matched, or holds text though none did");
  Check(run.outcome.reportCreated && !run.outcome.aborted, "a run that made no report or stopped");
  Check(platform::ScanUtf8(run.csv).valid, "a CSV that is not UTF-8");
  const std::vector<std::size_t> widths = CsvRowWidths(run.csv);
  Check(widths.size() == static_cast<std::size_t>(run.outcome.counters.matchesFound) + 1,
        "a CSV that is not strict CSV, or holds a row more or less than the header and the matches", run.csv);
  for (const std::size_t width : widths) Check(width == 24, "a CSV row without its 24 fields", run.csv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  const std::uint8_t criteria = input.Byte();
  const std::uint8_t cleaning = input.Byte();
  tafel::SetupOptions options = tafel::DefaultSetupOptions();
  auto& m = options.match;
  m.matchBySoundex = input.Bit(criteria, 0);
  m.compareYears = input.Bit(criteria, 1);
  m.comparePlaces = input.Bit(criteria, 2);
  m.completePlaceMatch = input.Bit(criteria, 3);
  m.useEditlist = input.Bit(criteria, 4);
  m.blankPlacesMatch = input.Bit(criteria, 5);
  m.includeUnprocessed = input.Bit(criteria, 6);
  m.ignoreOwnTafels = input.Bit(criteria, 7);
  options.stripHighAscii = input.Bit(cleaning, 0);
  options.stripSurnameNumbers = input.Bit(cleaning, 1);
  options.stripUnneeded = input.Bit(cleaning, 2);
  options.spacesUnneeded = input.Bit(cleaning, 3);
  options.convertAccents = input.Bit(cleaning, 4);
  names::NameCoding coding;
  coding.convertAccents = &options.convertAccents;
  if (input.Bit(cleaning, 5)) {
    const std::vector<std::string> lines = {"Case table", std::string(input.Text()), std::string(input.Text())};
    coding.caseTable = names::CaseTableFromLines(lines);
  }
  static constexpr std::size_t kPieceBytes[] = {2, 7, 100, 4096};
  const std::size_t pieceBytes = kPieceBytes[(cleaning >> 6) & 3];

  const std::string_view rest = input.Rest();
  const std::size_t end = rest.find('\x1a');
  const std::string_view userBytes = end == std::string_view::npos ? std::string_view(kFixedUserTafel) : rest.substr(0, end);
  const std::string_view collection = end == std::string_view::npos ? rest : rest.substr(end + 1);

  tafel::TafelDocument user(kUserTafelCapacity);
  fuzz::ImportBytes(user, userBytes, options, coding);
  fuzz::WriteFile("COLL.TXT", collection);
  m.matchFileSpec = fuzz::PathOf("COLL.TXT");
  m.reportFileName = fuzz::PathOf("MATCH.REP");

  match::Editlist editlist = match::EditlistFromLines(std::vector<std::string>{
      "CO", "COUNTY", "CO=COUNTY", "UNKNOWN", "SC=SOUTH CAROLINA", "ST=SAINT", "A=AA"});
  match::UseEditlistForMatching(editlist);

  const auto run = [&](match::MatchingProgress* progress, const match::LineComparer& comparer,
                       const match::MatchingThreads& threads) {
    Run result;
    ConsoleLog log;
    result.outcome = match::RunMatchingReport(user, options, coding, editlist, progress ? *progress : log.Progress(),
                                              comparer, threads, true);
    result.report = fuzz::ReadFile("MATCH.REP");
    result.csv = fuzz::ReadFile("MATCH.CSV");
    result.console = log.Text();
    return result;
  };

  // The year filter over many lines at once gives the one-pair test's results: the collection's
  // bytes read as pairs of 16-bit years, against a range made of the first four.
  {
    const std::size_t count = collection.size() / 4;
    std::vector<std::uint16_t> first(count), last(count);
    const auto year = [&](std::size_t at) {
      return static_cast<std::uint16_t>(static_cast<unsigned char>(collection[at]) |
                                        static_cast<unsigned char>(collection[at + 1]) << 8);
    };
    for (std::size_t k = 0; k < count; ++k) {
      first[k] = year(4 * k);
      last[k] = year(4 * k + 2);
    }
    const match::YearRange range = count > 0 ? match::YearRange{first[0], last[0]} : match::YearRange{};
    std::vector<std::uint32_t> fast(count), plain(count);
    fast.resize(match::YearFilter(range, first.data(), last.data(), count, fast.data()));
    plain.resize(match::YearFilterPlain(range, first.data(), last.data(), count, plain.data()));
    Check(fast == plain, "the year filter passes other lines than the one-pair test");
    first.resize(count + match::kYearPadding, range.first);
    last.resize(count + match::kYearPadding, range.first);
    std::vector<std::uint32_t> padded(count + match::kYearPadding);
    padded.resize(match::YearFilterPadded(range, first.data(), last.data(), count, padded.data()));
    Check(padded == plain, "the year filter over padded years passes other lines than the one-pair test");
  }

  // Places prepared sixteen characters at a time and split at their blanks by a mask give what
  // the character-by-character paths give: the collection's lines (cut to a field) as places,
  // with the run's case table, with and without the Editlist.
  {
    const std::vector<match::EditlistRule> placeRules = match::EditlistRules(editlist);
    std::string_view lines = collection;
    while (!lines.empty()) {
      const std::size_t cut = std::min(lines.find('\n'), lines.size());
      const match::PlaceField text = lines.substr(0, cut);
      lines.remove_prefix(std::min(cut + 1, lines.size()));
      for (const bool useRules : {false, true}) {
        const std::span<const match::EditlistRule> rules =
            useRules ? std::span<const match::EditlistRule>(placeRules) : std::span<const match::EditlistRule>();
        match::PlaceField fast = text;
        match::PlaceField plain = text;
        match::PreparePlace(fast, rules, coding.caseTable);
        match::PreparePlacePlain(plain, rules, coding.caseTable);
        Check(fast.str() == plain.str(), "a place prepared at once differs from one prepared character by character",
              std::string(text.str()));
      }
      const match::PlacePair places{text, match::PlaceField(text.str().substr(text.size() / 2))};
      match::PlaceWords fast;
      match::PlaceWords plain;
      match::WordsOfPlaces(places, fast);
      match::WordsOfPlacesPlain(places, plain);
      const auto sameWords = [](const match::PlaceWords& a, const match::PlaceWords& b) {
        bool same = a.words.size() == b.words.size() && a.mask == b.mask && a.earliestCount == b.earliestCount;
        for (std::size_t k = 0; same && k < a.words.size(); ++k) {
          same = a.words[k].text == b.words[k].text && a.words[k].key == b.words[k].key;
        }
        return same;
      };
      Check(sameWords(fast, plain), "the words of places found from their blanks differ from those found word by word",
            std::string(text.str()));
      // An other line's places prepared and split in one pass, where that pass takes them.
      match::PlacePair stepByStep = places;
      match::PreparePlace(stepByStep.earliest, {}, names::CaseTable{});
      match::PreparePlace(stepByStep.latest, {}, names::CaseTable{});
      match::PlacePair inOnePass;
      match::PlaceWords onePassWords;
      if (match::PrepareOtherPlaces(places.earliest, places.latest, inOnePass, onePassWords)) {
        match::WordsOfPlacesPlain(stepByStep, plain);
        Check(inOnePass.earliest == stepByStep.earliest && inOnePass.latest == stepByStep.latest &&
                  sameWords(onePassWords, plain),
              "places prepared and split in one pass differ from those prepared, then split", std::string(text.str()));
      }
    }
  }

  // A line's surnames in the first of the two steps of a run (which takes a quicker road for
  // the usual line) give the fields of the whole parsing, with the code made at once or left for
  // later; a usual surname field codes alike on the quick coder. Each line of
  // the collection, under the run's cleaning settings and case table.
  {
    tafel::NormaliseOptions normalise = tafel::ImportNormaliseOptions(options);
    normalise.upperOnLoad = input.Bit(criteria, 0) || input.Bit(cleaning, 0);
    std::string_view lines = collection;
    tafel::SurnameLine whole;
    tafel::SurnameLine stepped;
    std::string wholeLine;
    std::string steppedLine;
    while (!lines.empty()) {
      const std::size_t cut = std::min(lines.find_first_of("\r\n"), lines.size());
      const std::string_view line = lines.substr(0, cut);
      lines.remove_prefix(std::min(cut + 1, lines.size()));
      for (const bool codeLater : {false, true}) {
        normalise.codeLater = codeLater;
        tafel::ParseSurnameLine(line, normalise, coding, whole);
        stepped.soundex = "KEPT";
        tafel::SurnameLineLayout layout;
        tafel::ParseSurnames(line, normalise, coding, stepped, layout);
        Check(stepped.surnames.str() == whole.surnames.str() &&
                  stepped.soundex.str() == (codeLater ? std::string_view("KEPT") : whole.soundex.str()),
              "the first step of a run gives other surnames or another code than the whole parsing",
              std::string(line));
        if (codeLater) break;
        tafel::ParseYearsAndPlaces(line, layout, normalise, stepped);
        tafel::RebuildSurnameLine(whole, wholeLine);
        tafel::RebuildSurnameLine(stepped, steppedLine);
        Check(steppedLine == wholeLine, "a line parsed in two steps differs from the whole parsing", std::string(line));
      }
      const std::string_view surnames = whole.surnames.str();
      const auto usual = [](char c) { return (c >= 'A' && c <= 'Z') || c == ',' || c == '\'' || c == '-' || c == ' '; };
      if (std::all_of(surnames.begin(), surnames.end(), usual)) {
        names::CountedString<4> quick;
        names::UsualSurnameSoundex(surnames, decltype(whole.surnames)::capacity + 1, quick);
        const std::string expected = names::SurnameSoundex(surnames, coding);
        Check(quick.str() == expected, "a usual surname field codes otherwise on the quick coder",
              std::string(surnames));
        names::UsualSurnameSoundexByComparing(surnames, decltype(whole.surnames)::capacity + 1, quick);
        Check(quick.str() == expected, "a usual surname field codes otherwise by comparing", std::string(surnames));
        if (names::UsualSurnameSoundexByShuffle(surnames, decltype(whole.surnames)::capacity + 1, quick)) {
          Check(quick.str() == expected, "a usual surname field codes otherwise by shuffling", std::string(surnames));
        }
      }
    }
  }

  const Run indexed = run(nullptr, {}, {});
  CheckReport(indexed);

  if (platform::LooksLikeUtf8(collection)) {
    // A line keeps four bytes for each of its 255 characters before it is converted.
    if (const std::string twin = fuzz::Cp437Twin(collection, 4 * match::kCollectionLineCapacity); !twin.empty()) {
      fuzz::WriteFile("COLL.TXT", twin);
      CheckSameRun(run(nullptr, {}, {}), indexed, "the collection's CP437 twin");
      fuzz::WriteFile("COLL.TXT", collection);
    }
  }

  std::vector<std::string> userLines;
  for (int slot = tafel::kFirstSurnameSlot; slot < user.lineCount; ++slot) userLines.emplace_back(user.lines[slot].str());
  const match::MatchCriteria& matchCriteria = m;
  const std::vector<match::EditlistRule> rules = m.useEditlist ? match::EditlistRules(editlist) : std::vector<match::EditlistRule>{};
  const match::LineComparer pairByPair = [&](const match::OtherLine& other, match::MatchCounters& counters,
                                             const match::MatchHandler& onMatch) {
    match::CompareOtherLinePairByPair(userLines, matchCriteria, rules, coding.caseTable, other, counters, onMatch);
  };
  CheckSameRun(run(nullptr, pairByPair, {}), indexed, "the pair-by-pair comparison");

  EachLineProgress eachLine;
  CheckSameRun(run(&eachLine, {}, {}), indexed, "the comparison of lines processed whole");

  const Run threaded = run(nullptr, {}, match::MatchingThreads{2 + (criteria & 1), pieceBytes});
  CheckSameRun(threaded, indexed, "the run on several threads");
  Check(threaded.console == indexed.console, "the run on several threads writes other console lines",
        threaded.console + " | one thread: " + indexed.console);
  // With little room for report text, the comparing threads wait for their turn to write.
  CheckSameRun(run(nullptr, {}, match::MatchingThreads{3 - (criteria & 1), pieceBytes, 64}), indexed,
               "the run on several threads with little room for report text");
  return 0;
}
