#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "tafel/import.h"
#include "tafel/sort_save.h"
#include "support/program_mark.h"

namespace quillet::tafel {
namespace {

using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

// A fixed day, so that the expected W line is the same whenever the tests run.
platform::LocalTime Today() { return *platform::ParseLocalTime("1994-01-05T10:00"); }

// Records the progress calls as text, to check what import reports and in which order.
struct RecordingProgress : TafelProgress {
  std::string log;
  void ImportStarted(const std::string& name) override { log += "start " + name + ";"; }
  void HeaderLineRead(int n) override { log += "h" + std::to_string(n) + ";"; }
  void HeaderPassDone(int n) override { log += "lines " + std::to_string(n) + ";"; }
  void ReadAsUtf8(const std::string& name) override { log += "utf8 " + name + ";"; }
  void SurnamePassStarted() override { log += "surnames;"; }
  void SurnameLineRead(int n, int of) override { log += std::to_string(n) + "/" + std::to_string(of) + ";"; }
  void SurnamePassDone(int n, int of) override { log += "done " + std::to_string(n) + "/" + std::to_string(of) + ";"; }
  void SortStarted() override { log += "sort;"; }
  void SortDone() override { log += "sorted;"; }
};

struct Imported {
  TafelDocument document;
  ImportResult result;
  std::string progress;
};

// Returns all that a test looks at by value, since the file and its folder are gone by then. The
// locals end in reverse order: the reader first, then the folder change, and the folder itself
// last.
Imported Import(const std::string& bytes, const SetupOptions& options = DefaultSetupOptions(), int capacity = kMaxLineCapacity) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  dir.Write("SMITH.TT", bytes);
  platform::TextFileReader file;
  // ASSERT_EQ returns without a value, so it cannot be used in a function that returns one.
  EXPECT_EQ(file.Open("SMITH.TT"), 0);
  Imported imported{TafelDocument(capacity), {}, {}};
  RecordingProgress progress;
  imported.result = ImportTafel(imported.document, file, options, names::NameCoding{}, Today(), progress);
  imported.progress = progress.log;
  return imported;
}

// Both ends are included; to leave out the date line, pass lineCount - 1.
std::vector<std::string> Slots(const TafelDocument& document, int from, int to) {
  std::vector<std::string> lines;
  for (int slot = from; slot <= to; ++slot) lines.emplace_back(document.lines[slot].str());
  return lines;
}

TEST(ImportTafel, HeaderLinesGoToTheirSlots) {
  const std::string tafel =
      "N john SMITH\r\n"
      "N Second Name\r\n"
      "A 1\r\nA 2\r\nA 3\r\nA 4\r\nA 5\r\nA 6 dropped\r\n"
      "R r1\r\nR r2\r\nR r3\r\nR r4 dropped\r\n"
      "n lower-case kind\r\n"
      "  S indented service\r\n"
      "T " + std::string(45, 't') + "\r\n"
      "Z 99 Old Program\r\n"
      "S530 1850 1900 SMITH\\Boston/Salem\r\n"
      "W 01 Jan 1980\r\n";
  Imported imported = Import(tafel);
  const TafelDocument& d = imported.document;
  EXPECT_EQ(Slots(d, 1, 19), (std::vector<std::string>{
                                 "N John Smith", "A 1", "A 2", "A 3", "A 4", "A 5", "T " + std::string(38, 't'),
                                 "S indented service", "S", "S", "S", "S", "B", "C", "D", "F", "R r1", "R r2", "R r3"}));
  EXPECT_EQ(imported.result.linesRead, 18);
  EXPECT_EQ(imported.result.surnameCandidates, 1);
  // The indented S line is a surname line for the second pass as well, taken apart by columns.
  EXPECT_EQ(imported.result.surnamesImported, 2);
  EXPECT_EQ(Slots(d, 20, d.lineCount), (std::vector<std::string>{"Z 2 " + kMark,
                                                                 "R120 nden ed s RVICE\\UNKNOWN/UNKNOWN",
                                                                 "S530 1850 1900 SMITH\\Boston/Salem",
                                                                 "W 05 Jan 1994"}));
  EXPECT_FALSE(imported.result.TableFull());
}

TEST(ImportTafel, EmptyAndCounterOnlyFilesGiveAnEmptyTafel) {
  for (const std::string& bytes : std::vector<std::string>{"", "Z 12 " + kMark + "\r\nW 01 Feb 1993\r\n", "\r\n\r\n   \r\n", "\x1a"}) {
    Imported imported = Import(bytes);
    EXPECT_EQ(imported.document.lineCount, 21);
    EXPECT_EQ(imported.document.lines[1].str(), "N");
    EXPECT_EQ(imported.document.lines[20].str(), "Z 0 " + kMark);
    EXPECT_EQ(imported.document.lines[21].str(), "W 05 Jan 1994");
  }
}

TEST(ImportTafel, HighCharactersAreReplacedOnlyWhenSet) {
  const std::string tafel = "R caf\x91 r\x82sum\x82\r\nS530 1850 1900 M\x9aLLER\\K\x94ln\r\n";
  Imported cleaned = Import(tafel);
  // \x82, \x9a and \x94 become the plain letters e, U and o, while \x91 becomes an asterisk. The
  // surname line's code is worked out from the cleaned name, so S530 turns into M460.
  EXPECT_EQ(cleaned.document.lines[17].str(), "R caf* resume");
  EXPECT_EQ(cleaned.document.lines[21].str(), "M460 1850 1900 MULLER\\Koln/UNKNOWN");

  SetupOptions keep = DefaultSetupOptions();
  keep.stripHighAscii = false;
  Imported kept = Import(tafel, keep);
  EXPECT_EQ(kept.document.lines[17].str(), "R caf\x91 r\x82sum\x82");
  // Only the text from the surname on is compared; the code in front of it is left open here.
  EXPECT_EQ(kept.document.lines[21].str().substr(15), "M\x9aLLER\\K\x94ln/UNKNOWN");
}

// A tafel in UTF-8 (with or without a byte-order mark) is read into CP437 before any line is
// looked at, so it imports as its CP437 twin does: header lines cut at 40 characters, surname
// lines at 100, columns counted in characters. Characters CP437 lacks become plain letters. A
// CP437 file whose accents happen to be followed by bytes that would continue a UTF-8 character
// is still CP437, as a single byte that is not UTF-8 shows.
TEST(ImportTafel, Utf8TafelsAreReadIntoCp437) {
  const std::string utf8Surname = "M460 1850*1900*M\xC3\x9CLLER,M\xC3\x96LLER\\M\xC3\xBCnchen/\xC5\x81\xC3\xB3""d\xC5\xBA";
  const std::string cp437Surname = "M460 1850*1900*M\x9aLLER,M\x99LLER\\M\x81nchen/L\xA2""dz";
  std::string utf8Remark = "R ", cp437Remark = "R ";
  for (int i = 0; i < 45; ++i) utf8Remark += "\xC3\xA9", cp437Remark += "\x82";
  std::string utf8Long = "S530 1850 1900 SMITH\\", cp437Long = utf8Long;
  for (int i = 0; i < 90; ++i) utf8Long += "\xC3\xA8", cp437Long += "\x8A";
  const std::string utf8 = "N J\xC3\xBCrgen M\xC3\xBCller\r\nA Stra\xC3\x9F""e 5\r\n" + utf8Remark + "\r\n" + utf8Surname + "\r\n" + utf8Long + "\r\n";
  const std::string cp437 = "N J\x81rgen M\x81ller\r\nA Stra\xE1""e 5\r\n" + cp437Remark + "\r\n" + cp437Surname + "\r\n" + cp437Long + "\r\n";

  for (const bool strip : {true, false}) {
    SetupOptions options = DefaultSetupOptions();
    options.stripHighAscii = strip;
    const Imported twin = Import(cp437, options);
    EXPECT_FALSE(twin.result.readAsUtf8);
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
      const Imported read = Import(bytes, options);
      EXPECT_TRUE(read.result.readAsUtf8);
      EXPECT_EQ(Slots(read.document, 1, read.document.lineCount), Slots(twin.document, 1, twin.document.lineCount));
      EXPECT_NE(read.progress.find("lines 5;utf8 SMITH.TT;surnames;"), std::string::npos) << read.progress;
    }
  }
  SetupOptions keep = DefaultSetupOptions();
  keep.stripHighAscii = false;
  const Imported read = Import(utf8, keep);
  EXPECT_EQ(read.document.lines[1].str(), "N J\x81rgen M\x81ller");
  EXPECT_EQ(read.document.lines[17].str(), "R " + std::string(38, '\x82'));

  // DOS-era tafels: accents, box characters, and one accent after a byte that could start a
  // UTF-8 character.
  for (const std::string& bytes : {std::string("N Fran\x87ois Lef\x8Avre\r\nR \xDA\xC4\xC4\xBF \xB3 \xC0\xC4\xD9\r\n"
                                               "L160 1820 1880 LEF\x90VRE\\Qu\x82""bec/Montr\x82""al\r\n"),
                                   std::string("N M\x81ller \xC3\xA9\r\nR box \xC9\xCD\xBB\r\n")}) {
    const Imported dos = Import(bytes, keep);
    EXPECT_FALSE(dos.result.readAsUtf8) << bytes;
    EXPECT_EQ(dos.document.lines[1].str(), bytes.substr(0, bytes.find('\r')));
    EXPECT_EQ(dos.progress.find("utf8"), std::string::npos);
  }
}

TEST(ImportTafel, ReportsProgressForEveryLine) {
  // The blank third line counts as a line read (h3), but it is no surname candidate, so the second
  // pass runs to 2 and not to 3.
  Imported imported = Import("N Name\r\nS530 1850 1900 SMITH\r\n\r\nJ520 1850 1900 JONES\r\n");
  EXPECT_EQ(imported.progress,
            "start SMITH.TT;h1;h2;h3;h4;lines 4;surnames;1/2;2/2;done 2/2;sort;sorted;");
}

TEST(ImportTafel, FullTablesAreNoticed) {
  // A table of 25 slots holds 4 surname lines.
  const std::string four = "A000 1 A\nB000 2 B\nC000 3 C\nD000 4 D\n";
  // 20 slots up to the counter, 4 surname lines and the date line make 25. What follows in the
  // file is a header line and a blank one, and neither needs a surname slot, so nothing is left
  // out.
  EXPECT_FALSE(Import(four + "N header after\n\n", DefaultSetupOptions(), 25).result.TableFull());
  Imported full = Import(four + "N header\nE000 5 E\n\nF000 6 F\n", DefaultSetupOptions(), 25);
  EXPECT_EQ(full.result.surnamesLeftOut, 2);
  EXPECT_EQ(full.result.surnamesImported, 4);
  EXPECT_EQ(full.document.lineCount, 25);
  EXPECT_EQ(full.document.lines[25].str(), "W 05 Jan 1994");
  // An indented header line counts as a surname line too.
  EXPECT_EQ(Import(four + "  A indented\n", DefaultSetupOptions(), 25).result.surnamesLeftOut, 1);
}

TEST(ImportTafel, LongAndBinaryLinesNeverBreakTheTable) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  // The over-long lines are followed by every byte value twice, NUL, CR, LF and Ctrl-Z among them.
  // What becomes of such lines is left open; the test asks only that the first name stays, no line
  // passes 100 characters and the date line is last.
  Imported imported = Import("N x\n" + std::string(5000, 'Q') + "\r\n" + std::string(3000, ' ') + "N cut off\n" + binary + binary);
  const TafelDocument& d = imported.document;
  EXPECT_EQ(d.lines[1].str(), "N X");
  for (int slot = 1; slot <= d.lineCount; ++slot) EXPECT_LE(d.lines[slot].size(), 100u);
  EXPECT_EQ(d.lines[d.lineCount].str(), "W 05 Jan 1994");
}

// A file that holds several people's tafels (a collection) is noticed, so that it is not saved
// back as one tafel.
TEST(ImportTafel, FilesHoldingMoreThanOneTafelAreNoticed) {
  // Only a capital N, then a blank and a name, starts another tafel, so "n Bob" and "NBob" after
  // the surnames do not count.
  const struct {
    const char* what;
    std::string bytes;
    bool moreThanOne;
  } cases[] = {
      {"one tafel", "N Ann\r\nZ 1\r\nA000 1800 1800 ADAMS\r\nW 01 Jan 1994\r\n", false},
      {"a collection", "N Ann\r\nZ 1\r\nA000 1800 1800 ADAMS\r\nW 01 Jan 1994\r\n\r\nN Bob\r\nZ 0\r\n", true},
      {"LF lines, indented", "N Ann\nA000 1800 1800 ADAMS\n   N Bob   \n", true},
      {"a second N line in the header", "N Ann\r\nA 1 Elm St\r\nN Bob\r\nZ 1\r\nA000 1800 1800 ADAMS\r\n", false},
      {"N lines without a name", "N Ann\r\nA000 1800 1800 ADAMS\r\nN\r\nN   \r\nn Bob\r\nNBob\r\n", false},
      {"surname lines before the first name", "A000 1800 1800 ADAMS\r\nN Ann\r\n", false},
      {"no name at all", "A000 1800 1800 ADAMS\r\nZ 1\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Import(c.bytes).result.holdsMoreThanOneTafel, c.moreThanOne) << c.what;
}

TEST(SaveTafel, WritesHeadersWithTextThenCounterSurnamesAndDate) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  TafelDocument document;
  NewTafel(document, Today());
  document.fileName = "SMITH.TT";
  document.lines[1] = "N Jane Smith";
  document.lines[2] = "A 1 High Street";
  document.lines[3] = "A   ";
  document.lines[17] = "R " + std::string(60, 'r');
  document.lines[21] = "S530 1850 1900 SMITH\\" + std::string(80, 'p');
  document.lines[22] = "";
  document.lines[23] = "A352 1850 1900 ADAMS\\X/Y";
  document.lineCount = 24;
  RecordingProgress progress;
  ASSERT_TRUE(SaveTafel(document, *platform::ParseLocalTime("2001-11-15T00:00"), progress).ok());
  EXPECT_EQ(dir.Read("SMITH.TT"),
            "N Jane Smith\r\nA 1 High Street\r\nR " + std::string(38, 'r') + "\r\n"
            "Z 3 " + kMark + "\r\n"
            "\r\n"
            "A352 1850 1900 ADAMS\\X/Y\r\n"
            "S530 1850 1900 SMITH\\" + std::string(59, 'p') + "\r\n"
            "W 15 Nov 2001\r\n");
  EXPECT_EQ(document.lines[23].size(), 100u);  // memory keeps the whole line
}

TEST(SaveTafel, ImportOfASavedTafelGivesTheSameBytes) {
  const std::string tafel =
      "N Jane Smith\r\nA 1 High Street\r\nZ 3 " + kMark + "\r\n"
      "A352 1850 1900 ADAMS\\X/Y\r\nJ520 1700.1800:JONES\\Cardiff/UNKNOWN\r\nS530 1850 1900 SMITH,SMYTHE\\Boston/Salem\r\n"
      "W 05 Jan 1994\r\n";
  TempDir dir;
  ScopedChdir here(dir.Path());
  dir.Write("SMITH.TT", tafel);
  platform::TextFileReader file;
  ASSERT_EQ(file.Open("smith.tt"), 0);
  TafelDocument document;
  TafelProgress quiet;
  ImportTafel(document, file, DefaultSetupOptions(), names::NameCoding{}, Today(), quiet);
  ASSERT_TRUE(SaveTafel(document, Today(), quiet).ok());
  EXPECT_EQ(dir.Read("SMITH.TT"), tafel);
}

// A line that holds a CR, a LF or a Ctrl-Z is never written into a tafel (the next import would
// end the line, or the whole tafel, there): a path that let one in stops where the lines are
// written, in builds with assertions.
TEST(SaveTafel, ALineWithALineEndStopsTheSaveInCheckedBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the line check is made in builds with assertions (Debug, sanitizers)";
#else
  TafelDocument document;
  NewTafel(document, Today());
  // An ordinary tafel must pass the check first; otherwise the deaths expected below would prove
  // nothing.
  EXPECT_EQ(TafelFileBytes(document).find('\x1a'), std::string::npos);
  document.lines[2] = "A 1 Elm St\x1a";
  EXPECT_DEATH(TafelFileBytes(document), "a line about to be written to the tafel holds a CR, LF or Ctrl-Z");
  NewTafel(document, Today());
  // Makes room before the W line, so that this time the bad character lies in a surname line and
  // not in a header line.
  InsertEmptyLine(document, kFirstSurnameSlot);
  document.lines[kFirstSurnameSlot] = "S530 1850 1900 SMITH\\X\rY";
  EXPECT_DEATH(TafelFileBytes(document), "written to the tafel holds");
#endif
}

// What a save writes, without the trip to the disk.
std::string SavedBytes(TafelDocument& document) {
  // Works on the caller's document, which is stamped and sorted afterwards; the next test reads
  // its slots in that state.
  UpdateDateLine(document, Today());
  UpdateCounterLine(document);
  SortSurnameLines(document);
  return TafelFileBytes(document);
}

// Tafels the program saved, loaded and saved again, come out as they were saved: no field
// keeps a blank at its end that the next load would take off, no count is left for the next
// load to strip, lines in order keep their order, and no line is written that the next load
// would pass over.
TEST(SaveTafel, ASavedTafelLoadedAgainIsSavedAsItWas) {
  SetupOptions defaults = DefaultSetupOptions();
  SetupOptions noUnknownPlace = defaults;
  noUnknownPlace.unknownPlace = "";
  SetupOptions highUnknownPlace = defaults;
  // The unknown place is put into lines that have no places, so it needs the same cleaning as text
  // from a file. Here it becomes MUNSTER, and "SOMEWHERE 12" below loses its count.
  highUnknownPlace.unknownPlace = "M\x9aNSTER";
  SetupOptions countedUnknownPlace = defaults;
  countedUnknownPlace.unknownPlace = "SOMEWHERE 12";
  // Two expectations need a closer look. SMITH stays before JONES because a table of two lines is
  // not sorted. The long place has 52 characters; cut at 50 it ends in " 12 4", which then goes as
  // a count and leaves the 45 x.
  const struct {
    const char* what;
    SetupOptions options;
    std::string tafel;
    std::vector<std::string> surnameLines;  // as the first save writes them
  } cases[] = {
      {"places ending in separators", defaults, "S530 1850 1900 SMITH\\Boston\\/Salem/\r\n",
       {"S530 1850 1900 SMITH\\Boston/Salem"}},
      {"surnames ending in an unneeded character", noUnknownPlace, "S530 1850 1900 SMITH (\r\nJ520 1850 1900 ( JONES/\\A\r\n",
       {"S530 1850 1900 SMITH", "J520 1850 1900 JONES\\A"}},
      {"two counts", noUnknownPlace, "S530 1850 1900 SMITH 1 2\r\n", {"S530 1850 1900 SMITH"}},
      {"equal keys", defaults,
       "S530 1850 1900 SMITH\\C\r\nS530 1850 1900 SMITH\\A\r\nA352 1850 1900 ADAMS\r\nS530 1850 1900 SMITH\\B\r\n",
       {"A352 1850 1900 ADAMS\\UNKNOWN/UNKNOWN", "S530 1850 1900 SMITH\\B/UNKNOWN", "S530 1850 1900 SMITH\\C/UNKNOWN",
        "S530 1850 1900 SMITH\\A/UNKNOWN"}},
      {"an unknown place with a character above 127", highUnknownPlace, "S530 1850 1900 SMITH\r\n",
       {"S530 1850 1900 SMITH\\MUNSTER/MUNSTER"}},
      {"an unknown place ending in a count", countedUnknownPlace, "S530 1850 1900 SMITH\r\n",
       {"S530 1850 1900 SMITH\\SOMEWHERE/SOMEWHERE"}},
      {"a count left at the end of a place cut at 50", defaults,
       "S530 1850 1900 SMITH/" + std::string(45, 'x') + " 12 4yy\r\n",
       {"S530 1850 1900 SMITH\\UNKNOWN/" + std::string(45, 'x')}},
      {"a line that leaves only blanks", noUnknownPlace, "Mty\r\nX000           ?\r\nS530 1850 1900 SMITH\r\n",
       {"S530 1850 1900 SMITH"}},
  };
  for (const auto& c : cases) {
    Imported first = Import(c.tafel, c.options);
    const std::string saved = SavedBytes(first.document);
    // Slot 21 up to the one before the date line, read after SavedBytes because that call has
    // sorted them.
    EXPECT_EQ(Slots(first.document, 21, first.document.lineCount - 1), c.surnameLines) << c.what;
    // A line of which nothing is left must not take a slot either, or the counter would be too
    // high.
    EXPECT_EQ(first.document.SurnameCount(), static_cast<int>(c.surnameLines.size())) << c.what;
    Imported again = Import(saved, c.options);
    // In the case of equal keys the reloaded lines are already in order as B, C, A and must stay
    // so, although a further quicksort pass could exchange them.
    EXPECT_EQ(SavedBytes(again.document), saved) << c.what;
  }
}

// A header line cut at 40 characters keeps no blank at its end.
TEST(ImportTafel, CutHeaderLinesLoseTheirEndBlanks) {
  // The first 40 characters are "A ", 36 a and two blanks. The blanks go after the cut, so 38
  // characters remain.
  Imported imported = Import("A " + std::string(36, 'a') + "  more\r\n");
  EXPECT_EQ(imported.document.lines[2].str(), "A " + std::string(36, 'a'));
}

TEST(SaveTafel, AFailedSaveKeepsTheOldFile) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  dir.Write("SMITH.TT", "old");
  chmod((dir.Path() / "SMITH.TT").c_str(), 0444);
  TafelDocument document;
  NewTafel(document, Today());
  document.fileName = "SMITH.TT";
  TafelProgress quiet;
  // This comes after the file has been written and made read-only, because only what is in the
  // folder by now is handed over.
  quillet::testing::GiveToUnprivileged(dir.Path());
  // Saved as the file's user: root could write the read-only file.
  EXPECT_EQ(quillet::testing::RunUnprivileged([&] { return SaveTafel(document, Today(), quiet).errorCode; }), EACCES);
  // The save ran in a forked child with its own copy of the document, so the file on disk is the
  // only thing here that it could have changed.
  EXPECT_EQ(dir.Read("SMITH.TT"), "old");
}

}  // namespace
}  // namespace quillet::tafel
