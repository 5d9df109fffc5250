// The normalisation of surname lines works in buffers and fills reused fields, for speed. Here
// it is checked against a plain transcription of the steps, on string copies, for random and
// awkward lines under every combination of the cleaning options, and line after line into the
// same reused fields, as import and matching runs use it.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "match/matching_report.h"
#include "names/high_ascii.h"
#include "names/text.h"
#include "tafel/normalise.h"

namespace quillet::match {
namespace {

using tafel::NormaliseOptions;
using tafel::SurnameLine;

void RemoveEvery(std::string& text, char c) { std::erase(text, c); }

void BlanksForSeparators(std::string& text) {
  for (char& c : text) {
    if (c == '/' || c == '\\') c = ' ';
  }
}

std::string Trimmed(std::string_view text) { return names::StripChar('B', ' ', text); }

std::string ReferenceStripNumber(const std::string& text) {
  std::string lastWord;
  const std::size_t end = text.find_last_not_of(' ');
  if (end != std::string::npos) {
    const std::size_t blank = text.find_last_of(' ', end);
    const std::size_t start = blank == std::string::npos ? 0 : blank + 1;
    lastWord = text.substr(start, end - start + 1);
  }
  RemoveEvery(lastWord, '(');
  RemoveEvery(lastWord, ')');
  if (tafel::IsPositiveNumber(lastWord)) {
    const std::size_t blank = text.find_last_of(' ');
    return text.substr(0, blank == std::string::npos ? 0 : blank);
  }
  const std::size_t dash = text.find_last_of('-');
  if (dash == std::string::npos) return text;
  const bool endsInZero = text.size() >= 2 && text.substr(text.size() - 2) == "-0";
  if (tafel::IsPositiveNumber(text.substr(dash + 1)) || endsInZero) return text.substr(0, dash);
  return text;
}

// Every trailing count, one after the other.
std::string ReferenceStripNumbers(std::string text) {
  for (std::string stripped = ReferenceStripNumber(text); stripped != text; stripped = ReferenceStripNumber(text)) {
    text = stripped;
  }
  return text;
}

// The steps one by one: pad, fixed columns, cut, surname numbers, split, trim, upper case,
// separators, unneeded characters, trim again, soundex, years, marks, places (separators,
// trim, unknown place).
SurnameLine ReferenceParse(std::string line, const NormaliseOptions& options, const names::NameCoding& coding) {
  SurnameLine fields;
  line = line.substr(0, 255);
  if (line.size() < 16) line += std::string(16, ' ');
  fields.earliestYear = line.substr(5, 4);
  fields.earliestMark = line.substr(9, 1);
  fields.latestYear = line.substr(10, 4);
  fields.latestMark = line.substr(14, 1);
  if (fields.earliestYear.str() == "    ") fields.earliestYear.clear();
  if (fields.latestYear.str() == "    ") fields.latestYear.clear();
  std::string rest = line.substr(15);
  if (options.stripSurnameNumbers) rest = ReferenceStripNumbers(rest);
  if (rest.find('\\') == std::string::npos && rest.find('/') == std::string::npos) {
    fields.surnames = rest;
  } else {
    const std::size_t p = rest.find('\\') != std::string::npos ? rest.find('\\') : rest.find('/');
    fields.surnames = rest.substr(0, p);
    rest.erase(0, p);
    if (rest[0] == '\\') {
      rest.erase(0, 1);
      const std::size_t slash = rest.find('/');
      if (slash == std::string::npos) {
        fields.earliestPlace = rest;
      } else {
        fields.earliestPlace = rest.substr(0, slash);
        fields.latestPlace = rest.substr(slash + 1);
      }
    } else {
      fields.latestPlace = rest.substr(1);
    }
  }
  std::string surnames = Trimmed(fields.surnames.str());
  if (options.upperOnLoad) surnames = names::UpperCase(surnames, coding.caseTable);
  BlanksForSeparators(surnames);
  if (options.stripUnneeded) {
    for (const char c : {'(', ')', '"', '?'}) RemoveEvery(surnames, c);
    if (options.spacesUnneeded) RemoveEvery(surnames, ' ');
  }
  surnames = Trimmed(surnames);
  fields.surnames = surnames;
  fields.soundex = surnames.empty() ? std::string("    ")
                                    : names::SoundexCode(surnames.substr(0, surnames.find(',')), coding);
  if (fields.earliestYear.empty() && !fields.latestYear.empty()) fields.earliestYear = fields.latestYear;
  if (fields.latestYear.empty() && !fields.earliestYear.empty()) fields.latestYear = fields.earliestYear;
  if (fields.earliestYear.empty()) fields.earliestYear = "    ";
  if (fields.latestYear.empty()) fields.latestYear = "    ";
  for (auto* mark : {&fields.earliestMark, &fields.latestMark}) {
    if (mark->str() != " " && mark->str() != "." && mark->str() != ":" && mark->str() != "*") *mark = " ";
  }
  for (auto* place : {&fields.earliestPlace, &fields.latestPlace}) {
    std::string value(place->str());
    BlanksForSeparators(value);
    value = Trimmed(value);
    if (value.empty()) {
      value = options.unknownPlace.substr(0, 50);
      BlanksForSeparators(value);
      value = Trimmed(value);
    }
    *place = value;
  }
  return fields;
}

std::string ReferenceRebuild(const SurnameLine& fields) {
  const auto text = [](const auto& field) { return std::string(field.str()); };
  std::string line = (fields.soundex.empty() ? std::string("    ") : text(fields.soundex)) + " " +
                     text(fields.earliestYear) + text(fields.earliestMark) + text(fields.latestYear) +
                     text(fields.latestMark) + text(fields.surnames);
  if (!fields.earliestPlace.empty()) line += "\\" + text(fields.earliestPlace);
  if (!fields.latestPlace.empty()) line += "/" + text(fields.latestPlace);
  return line;
}

// Lines as people write them, broken in every way the fields can be: wrong codes, blank or
// odd years and marks, surname counts, separators in surnames and places, long texts, accented
// letters, and plain random bytes.
std::string RandomLine(std::mt19937& random) {
  const auto pick = [&random](std::initializer_list<const char*> items) {
    return std::string(items.begin()[random() % items.size()]);
  };
  if (random() % 8 == 0) {
    std::string noise(random() % 300, ' ');
    const std::string bytes = "AZaz0159 +\\/()\"?-,.:*_'{~\x7F\x81\x82\x9A\xE1\xFF";
    for (char& c : noise) c = bytes[random() % bytes.size()];
    return noise;
  }
  std::string line = pick({"S530 ", "XXXX ", "     ", "", "S5", "s530 "});
  line += pick({"1850", "    ", "18 0", "", "0000", "1"}) + pick({" ", ".", ":", "*", "x", ""}) +
          pick({"1900", "    ", "9999", ""}) + pick({" ", "*", "?", ""});
  line += pick({"SMITH", "smith, Jones", " (SMITH)? ", "VAN DYKE", "\"O'BRIEN\"", "M\x81LLER", "",
                ",SMITH", "SMITH 12", "SMITH (12)", "SMITH-12", "SMITH-0", "SMITH 0", "12", "(12)",
                "-SMITH", "SMITH-JONES 40000", "SM{TH", "SMITH +(1)2", "SMITH -3", "SMITH 1-2",
                "SMITH\\/", "A/B", "\xE1\x82LISE",
                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ",
                // the usual surname texts, which take the quick road, and their edges
                "O'BRIEN", "MC DONALD,SMITH", " SMITH ", "SMITH ,JONES", "-", "'", ",", "SM  ITH", "SMITH-JONES",
                "PFISTER,TYMCZAK,ASHCRAFT", "AEIOUAEIOUAEIOUBBCD",
                "ABCDEFGHIJKLMNOP QRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTU"});
  line += pick({"", "\\", "/", "\\Barnwell Co., SC", "\\ Boston /Salem ", "/Salem", "\\/", "\\A\\B/C/D",
                "\\Salem/Boston 01970", "\\ ", "/ (12)", "/A\\B", "\\Salem/", "\\Barnwell County, South Carolina/Salem",
                "\\A/B/C", "/Salem (2)"});
  if (random() % 10 == 0) line += std::string(random() % 200, 'X');
  if (random() % 6 == 0) line.resize(random() % (line.size() + 1));  // cut anywhere
  return line;
}

TEST(LineProcessing, NormalisationEqualsTheStepsOneByOne) {
  names::NameCoding withTable;
  withTable.caseTable =
      names::CaseTableFromLines(std::vector<std::string>{"table", "\x81\x82\xE1{", "\x9A(/?"});
  const bool convert = true;
  withTable.convertAccents = &convert;
  const std::string unknownPlaces[] = {"", "UNKNOWN", "A/B\\C", std::string(60, 'U')};
  std::mt19937 random(1994);
  SurnameLine reused;  // filled line after line, as a run does
  std::string rebuilt;
  for (int round = 0; round < 40000; ++round) {
    NormaliseOptions options;
    options.stripSurnameNumbers = random() % 2;
    options.upperOnLoad = random() % 2;
    options.stripUnneeded = random() % 2;
    options.spacesUnneeded = random() % 2;
    options.unknownPlace = unknownPlaces[random() % 4];
    const names::NameCoding coding = random() % 2 ? withTable : names::NameCoding{};
    const std::string line = RandomLine(random);
    const std::string expected = ReferenceRebuild(ReferenceParse(line, options, coding));
    tafel::ParseSurnameLine(line, options, coding, reused);
    tafel::RebuildSurnameLine(reused, rebuilt);
    ASSERT_EQ(rebuilt, expected) << "line \"" << line << "\" round " << round;
    ASSERT_EQ(tafel::RebuildSurnameLine(tafel::ParseSurnameLine(line, options, coding)), expected);
    // The soundex field may be empty (no letter) where the rebuilt line shows four blanks.
    ASSERT_EQ(reused.soundex.str(), ReferenceParse(line, options, coding).soundex.str()) << line;

    // In the two steps of a matching run (which take a quicker road for the usual line), with
    // the code made at once or left for later.
    NormaliseOptions inSteps = options;
    inSteps.codeLater = random() % 2;
    SurnameLine stepped;
    stepped.soundex = "KEPT";
    tafel::SurnameLineLayout layout;
    tafel::ParseSurnames(line, inSteps, coding, stepped, layout);
    ASSERT_EQ(stepped.soundex.str(), inSteps.codeLater ? "KEPT" : reused.soundex.str()) << line;
    ASSERT_EQ(stepped.surnames.str(), reused.surnames.str()) << line;
    if (inSteps.codeLater) tafel::CodeSurnames(coding, stepped);
    tafel::ParseYearsAndPlaces(line, layout, inSteps, stepped);
    tafel::RebuildSurnameLine(stepped, rebuilt);
    ASSERT_EQ(rebuilt, expected) << "line \"" << line << "\" in two steps, round " << round;
  }
}

TEST(LineProcessing, OtherLinesEqualTheStepsOneByOne) {
  // The other person's line: accented letters replaced first when asked, surnames always in
  // capitals, no unknown place, and no comparison without a surname.
  std::mt19937 random(2026);
  OtherLine reused;
  OtherLine inTwoSteps;
  const names::NameCoding coding;  // held by a line until it is completed
  for (int round = 0; round < 20000; ++round) {
    tafel::SetupOptions options = tafel::DefaultSetupOptions();
    options.match.matchBySoundex = random() % 2;  // a spelling run codes a line when it compares it
    options.stripHighAscii = random() % 2;
    options.stripSurnameNumbers = random() % 2;
    options.stripUnneeded = random() % 2;
    options.spacesUnneeded = random() % 2;
    options.unknownPlace = "UNKNOWN";
    const std::string asRead = Trimmed(RandomLine(random)).substr(0, 255);
    NormaliseOptions normalise;
    normalise.stripSurnameNumbers = options.stripSurnameNumbers;
    normalise.upperOnLoad = true;
    normalise.stripUnneeded = options.stripUnneeded;
    normalise.spacesUnneeded = options.spacesUnneeded;
    const SurnameLine expected = ReferenceParse(
        options.stripHighAscii ? names::ReplaceHighAscii(asRead) : asRead, normalise, names::NameCoding{});
    const bool compared = ProcessOtherLine(asRead, options, names::NameCoding{}, reused);
    ASSERT_EQ(compared, expected.soundex.str() != "    ") << asRead;
    if (!compared) continue;
    ASSERT_EQ(ProcessedLine(reused), ReferenceRebuild(expected)) << asRead;
    EXPECT_EQ(reused.asRead, asRead);
    EXPECT_EQ(reused.fields.soundex, expected.soundex);
    EXPECT_EQ(reused.fields.surnames, expected.surnames);

    // The two steps of a run: the code is there for the lookup when the run matches by soundex.
    ASSERT_TRUE(ProcessOtherLineNames(asRead, options, coding, inTwoSteps)) << asRead;
    if (options.match.matchBySoundex) {
      EXPECT_EQ(inTwoSteps.fields.soundex, expected.soundex) << asRead;
    }
    CompleteOtherLine(inTwoSteps);
    ASSERT_EQ(ProcessedLine(inTwoSteps), ReferenceRebuild(expected)) << asRead;
  }
}

TEST(LineProcessing, PlacePreparationEqualsTheStepsOneByOne) {
  // Upper case, ". ? and quotation marks out, "," "(" ")" blanks, trimmed, the Editlist; then
  // for the complete comparison every blank out, and for the partial one the words one by one.
  const names::CaseTable table =
      names::CaseTableFromLines(std::vector<std::string>{"table", "\x81\x82{", "\x9A.,"});
  Editlist list = EditlistFromLines(std::vector<std::string>{"CO", "COUNTY", "CO=COUNTY", "ST=SAINT", "A B=C"});
  UseEditlistForMatching(list);
  const auto rules = EditlistRules(list);
  const std::string bytes = "ABCOSTUNYaco ,.()?\"{~\x81\x82\x9A";
  std::mt19937 random(50);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 60, ' ');
    for (char& c : text) c = bytes[random() % bytes.size()];
    const bool withRules = random() % 2;
    const std::span<const EditlistRule> applied = withRules ? std::span<const EditlistRule>(rules) : std::span<const EditlistRule>();

    std::string cleaned;
    for (const char c : names::UpperCase(PlaceField(text).str(), table)) {
      if (c == '.' || c == '?' || c == '"') continue;
      cleaned += c == ',' || c == '(' || c == ')' ? ' ' : c;
    }
    PlaceField expected = Trimmed(cleaned);
    if (!expected.empty()) ApplyEditlist(expected, applied);

    PlaceField place = text;
    PreparePlace(place, applied, table);
    ASSERT_EQ(place, expected) << "place \"" << text << "\"";

    PlaceField withoutBlanks = place;
    RemoveBlanks(withoutBlanks);
    EXPECT_EQ(withoutBlanks.str(), names::StripChar('A', ' ', place.str()));
    const std::string cut(PlaceField(text).str());  // words of the raw text: blanks at its ends
    const PlacePair places{cut, place};
    const PlaceWords words = WordsOfPlaces(places);
    std::vector<std::string> expectedWords;
    for (int k = 1; k <= names::WordCount(cut); ++k) expectedWords.push_back(names::Words(cut, k, 1));
    std::vector<std::string> earliestWords;
    for (const PlaceWord& word : words.Earliest()) earliestWords.emplace_back(word.text);
    EXPECT_EQ(earliestWords, expectedWords) << "place \"" << text << "\"";
  }
}

}  // namespace
}  // namespace quillet::match
