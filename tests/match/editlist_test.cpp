#include "match/editlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quillet::match {
namespace {

// A list holding the given entries in slots 1, 2, ... and applied in full.
Editlist ListOf(const std::vector<std::string>& entries) {
  return EditlistFromLines(entries);
}

std::string Applied(const std::string& place, const std::vector<std::string>& entries) {
  PlaceField field = place;
  ApplyEditlist(field, ListOf(entries));
  return std::string(field.str());
}

TEST(EditlistValidity, RefusesReplacementsThatFindThemselvesAsAWord) {
  const struct {
    const char* entry;
    bool valid;
  } cases[] = {
      {"USA=USA", false},         {"USA=SOMEPLACE USA", false}, {"AMERICA=NORTH AMERICA", false},
      {"GA=GEORGIA", true},       {"USA=US", true},             {"CO=COUNTY", true},
      {"COUNTY", true},           {"=", false},                 {"X=", true},
      {"=X", true},               {"A=B=A", true},              {"ST=SAINT ST.", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidEditlistEntry(c.entry), c.valid) << c.entry;
}

TEST(EditlistApply, DeletesAndReplacesAsTheEntriesSay) {
  const struct {
    const char* place;
    std::vector<std::string> entries;
    const char* expected;
  } cases[] = {
      // Deleting CO and COUNTY: the blanks around the deleted word stay inside the place.
      {"BARNWELL CO SC", {"CO", "COUNTY"}, "BARNWELL  SC"},
      {"BARNWELL COUNTY SC", {"CO", "COUNTY"}, "BARNWELL  SC"},
      {"WAKE COUNTY NORTH CAROLINA", {"NORTH CAROLINA=NC"}, "WAKE COUNTY NC"},
      // Replacement works on substrings, not words.
      {"WESTON", {"ST=SAINT"}, "WESAINTON"},
      {"ST JOHNS ST", {"ST=SAINT"}, "SAINT JOHNS SAINT"},
      // An empty NEW removes OLD everywhere, also inside longer words.
      {"COCONUT CO", {"CO="}, "NUT"},
      // An empty OLD is never found.
      {"ABC", {"=X"}, "ABC"},
      // A deletion with a blank in it never equals one word.
      {"NEW YORK", {"NEW YORK"}, "NEW YORK"},
      // A place emptied by a deletion stops the rest of the list.
      {"UNKNOWN", {"UNKNOWN", "=X"}, ""},
      // Invalid replacements read from the file delete their whole text as a word.
      {"USA=USA TEXAS", {"USA=USA"}, "TEXAS"},
      {"TEXAS USA", {"USA=USA"}, "TEXAS USA"},
      // Entries apply in order, each to the result of the ones before.
      {"BARNWELL COUNTY SC", {"COUNTY=CO", "CO"}, "BARNWELL  SC"},
      {"BARNWELL CO SC", {"CO", "COUNTY=CO"}, "BARNWELL  SC"},
      // Text is compared exactly: lower-case entries from the file do not match capitals.
      {"BARNWELL CO", {"co"}, "BARNWELL CO"},
      // A deletion repeats while any word still equals the entry; trims after each.
      {"CO CO X CO", {"CO"}, "X"},
      // A replacement that empties the front is trimmed each round.
      {"AB ABX", {"AB="}, "X"},
  };
  for (const auto& c : cases) EXPECT_EQ(Applied(c.place, c.entries), c.expected) << c.place;
  // An entry keeps its first 40 characters; growth of the place is cut at 50.
  EXPECT_EQ(Applied("X", {"X=" + std::string(45, 'Y')}), std::string(38, 'Y'));
  EXPECT_EQ(Applied("XX", {"X=" + std::string(30, 'Y')}), std::string(50, 'Y'));
}

// Entries that pass the validity rule but whose plain repetition would run for ever: the
// replacement is then done once per occurrence, without searching the text it put in.
TEST(EditlistApply, EndsForEntriesWhoseRepetitionNeverEnds) {
  const struct {
    const char* place;
    const char* entry;
    const char* expected;
  } cases[] = {
      {"BARNWELL CO SC", "CO=COUNTY", "BARNWELL COUNTY SC"},
      // A COUNTY already there is left as it is, so preparing the place again changes nothing.
      {"BARNWELL COUNTY SC", "CO=COUNTY", "BARNWELL COUNTY SC"},
      {"CO CO", "CO=COUNTY", "COUNTY COUNTY"},
      // OLD spanning words of NEW.
      {"WAKE NORTH CAROLINA", "NORTH CAROLINA=NORTH CAROLINA USA", "WAKE NORTH CAROLINA USA"},
      {"X A B", "A B=A B C", "X A B C"},
      // NEW grows the place past 50 characters.
      {"AB", "A=AAAAAAAAAA", "AAAAAAAAAAB"},
      {"MOROCCO", "CO=COUNTY", "MOROCCOUNTY"},
  };
  for (const auto& c : cases) EXPECT_EQ(Applied(c.place, {c.entry}), c.expected) << c.entry;
  // Growth that pushes OLD out past the 50th character ends by itself, and keeps its result.
  std::string pushedOut;
  for (int i = 0; i < 24; ++i) pushedOut += "X ";
  EXPECT_EQ(Applied("A B", {"A B=X A B Y"}), pushedOut + "A");
  // Every place of up to 50 characters ends, even one already at the capacity.
  EXPECT_EQ(Applied(std::string(48, 'X') + "CO", {"CO=COUNTY"}).size(), 50u);
}

// Entries that end by themselves keep exactly the result of plain repetition, even when the
// replacement brings OLD back for a later round.
TEST(EditlistApply, KeepsTheResultOfRepetitionsThatEnd) {
  const struct {
    const char* place;
    const char* entry;
    const char* expected;
  } cases[] = {
      {"AABB", "AB=A", "AA"},    // AAB brings AB back for one more round
      {"ABB", "AB=BA", "BBA"},    // BAB, BBA
      {"AAAB", "AB=BA", "BAAA"},  // the B walks to the front
      {"XAB", "AB=B", "XB"},
      {"AAA", "AA=A", "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Applied(c.place, {c.entry}), c.expected) << c.entry;
}

TEST(EditlistSort, PutsEntriesInByteOrderAndFreeSlotsLast) {
  Editlist list;
  list.entries[2] = "USA=US";
  list.entries[5] = "CO";
  list.entries[6] = "COUNTY";
  list.entries[40] = "CO";
  list.entries[59] = "abc";
  list.entries[10] = "\x90LISE";  // above 127: after the lower-case letters
  UseEditlistForMatching(list);
  const std::vector<std::string> expected = {"CO", "CO", "COUNTY", "USA=US", "abc", "\x90LISE"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.entries[i].str(), expected[i]);
  for (std::size_t i = expected.size(); i < kEditlistSlots; ++i) EXPECT_TRUE(list.entries[i].empty());
  EXPECT_EQ(EditlistRules(list).size(), 6u);
}

// A run applies the entries in the order of the sorted list: "CO" deletes the word before the
// replacement of "CO=COUNTY" could see it.
TEST(EditlistSort, TheSortedListAppliesInOrder) {
  Editlist list = EditlistFromLines(std::vector<std::string>{"CO=COUNTY", "", "CO"});
  UseEditlistForMatching(list);
  PlaceField place = "BARNWELL CO";
  ApplyEditlist(place, list);
  EXPECT_EQ(place.str(), "BARNWELL");
}

TEST(EditlistFile, ReadsSixtyNonEmptyLinesCutToFortyCharacters) {
  testing::TempDir dir;
  testing::ScopedChdir here(dir.Path());
  std::string bytes = "\r\n";
  for (int i = 1; i <= 70; ++i) bytes += "E" + std::to_string(i) + "\r\n\r\n";
  bytes.replace(0, 0, std::string(55, 'L') + "\r\n");
  dir.Write("EDITLIST.TXT", bytes);
  const Editlist list = LoadEditlist();
  EXPECT_EQ(list.entries[0].str(), std::string(40, 'L'));
  EXPECT_EQ(list.entries[1].str(), "E1");
  EXPECT_EQ(list.entries[59].str(), "E59");

  SaveEditlist(list, "COPY.TXT");
  EXPECT_EQ(dir.Read("COPY.TXT").substr(0, 48), std::string(40, 'L') + "\r\nE1\r\nE2");
  EXPECT_EQ(LoadEditlist("COPY.TXT").entries, list.entries);
}

// An Editlist typed in UTF-8 holds CP437 entries, cut at 40 characters, and is written back in
// CP437.
TEST(EditlistFile, Utf8FilesAreReadIntoCp437AndWrittenBackInCp437) {
  testing::TempDir dir;
  testing::ScopedChdir here(dir.Path());
  std::string long40;
  for (int i = 0; i < 45; ++i) long40 += "\xC3\x89";
  dir.Write("EDITLIST.TXT", "M\xC3\x9CNCHEN=MUNICH\r\n\xC5\x81\xC3\x93""D\xC5\xB9\r\n" + long40 + "\r\n");
  bool utf8 = false;
  const Editlist list = LoadEditlist(kEditlistFileName, &utf8);
  EXPECT_TRUE(utf8);
  EXPECT_EQ(list.entries[0].str(), "M\x9aNCHEN=MUNICH");
  EXPECT_EQ(list.entries[1].str(), "LODZ");
  EXPECT_EQ(list.entries[2].str(), std::string(40, '\x90'));
  SaveEditlist(list, kEditlistFileName);
  EXPECT_EQ(dir.Read("EDITLIST.TXT"), "M\x9aNCHEN=MUNICH\r\nLODZ\r\n" + std::string(40, '\x90') + "\r\n");
  LoadEditlist(kEditlistFileName, &utf8);
  EXPECT_FALSE(utf8);
}

TEST(EditlistFile, MissingFileGivesAnEmptyListAndBinaryBytesDoNotHurt) {
  testing::TempDir dir;
  testing::ScopedChdir here(dir.Path());
  for (const auto& entry : LoadEditlist().entries) EXPECT_TRUE(entry.empty());
  dir.Write("EDITLIST.TXT", std::string("CO\nA") + '\0' + "B\rLF ONLY\n");
  const Editlist list = LoadEditlist();
  EXPECT_EQ(list.entries[0].str(), "CO");
  EXPECT_EQ(list.entries[1].str(), std::string("A\0B", 3));
  EXPECT_EQ(list.entries[2].str(), "LF ONLY");
}

// An entry that holds a CR, a LF or a Ctrl-Z is never written into EDITLIST.TXT, where it would
// become two entries or end the list: a path that let one in stops at the save, in builds with
// assertions.
TEST(EditlistFile, AnEntryWithALineEndStopsTheSaveInCheckedBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the line check is made in builds with assertions (Debug, sanitizers)";
#else
  testing::TempDir dir;
  testing::ScopedChdir here(dir.Path());
  Editlist list = EditlistFromLines(std::vector<std::string>{"CO", "ST=SAINT"});
  list.entries[1] = "ST\r\nSAINT";
  EXPECT_DEATH(SaveEditlist(list), "a line about to be written to the Editlist holds a CR, LF or Ctrl-Z");
  EXPECT_FALSE(dir.Exists("EDITLIST.TXT"));
#endif
}

}  // namespace
}  // namespace quillet::match
