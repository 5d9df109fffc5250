/*
 * Follows GEDCOM text through the whole conversion: TreeOf or ReadFamilyTreeFile reads it into a
 * FamilyTree, PutTreeIntoTafel fills a TafelDocument from that tree, and the header and surname
 * lines are compared with the expected ones. MakeTafel runs these steps on an empty document and
 * then saves, reloads and saves again, so the tests that use it also prove that the lines survive
 * an import. The tests that fill a document themselves call ExpectReimportUnchanged on their own.
 * kToday stands for the present day throughout, which keeps the hundred-year rule and the saved
 * bytes independent of the clock.
 */
#include "gedcom/tafel_from_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gedcom_test_support.h"
#include "support/temp_dir.h"
#include "tafel/import.h"
#include "tafel/sort_save.h"
#include "support/program_mark.h"

namespace quillet::gedcom {
namespace {

using testing::Gedcom;
using testing::kToday;
using testing::TreeOf;

// Settings that change nothing, so that the lines show what the tree gave.
tafel::SetupOptions PlainOptions() { return tafel::SetupOptions{}; }

// The surname lines of a document, as saved.
std::vector<std::string> SurnameLines(const tafel::TafelDocument& document) {
  std::vector<std::string> lines;
  // lineCount is one past the last slot in use, so the loop stops before it.
  for (int slot = tafel::kFirstSurnameSlot; slot < document.lineCount; ++slot) {
    lines.emplace_back(document.lines[slot].str());
  }
  return lines;
}

// Header lines have fixed slots, numbered from 1 up to and including kHeaderSlots. A slot with one
// character at most has no text after its letter and is passed over, so a test lists just the
// filled lines.
std::vector<std::string> HeaderLines(const tafel::TafelDocument& document) {
  std::vector<std::string> lines;
  for (int slot = 1; slot <= tafel::kHeaderSlots; ++slot) {
    if (document.lines[slot].size() > 1) lines.emplace_back(document.lines[slot].str());
  }
  return lines;
}

// The bytes a save writes, and those a save writes after loading them again, which must be the same.
void ExpectReimportUnchanged(tafel::TafelDocument& document, const tafel::SetupOptions& options,
                             const names::NameCoding& coding) {
  // Both saves and the import between them get the same day, so a difference in the bytes can come
  // only from the lines themselves.
  const std::string saved = tafel::RenewedFileBytes(document, kToday);
  quillet::testing::TempDir dir;
  dir.Write("MADE.TT", saved);
  platform::TextFileReader file;
  file.OpenOrThrow(dir / "MADE.TT");
  // The second document has the capacity of the first. With a smaller one, lines could be lost for
  // want of room and the comparison would fail for the wrong reason.
  tafel::TafelDocument again(document.lines.Capacity());
  tafel::TafelProgress quiet;
  tafel::ImportTafel(again, file, options, coding, kToday, quiet);
  EXPECT_EQ(tafel::RenewedFileBytes(again, kToday), saved);
  std::size_t start = 0;
  while (start < saved.size()) {
    const std::size_t end = saved.find("\r\n", start);
    // The last line needs its CR LF too. Without this stop a missing line end would make end + 2
    // wrap round to 1, and the loop would never finish.
    ASSERT_NE(end, std::string::npos);
    // The width leaves out the CR LF: end is the position of the CR.
    EXPECT_LE(end - start, tafel::kSurnameLineWidth) << saved.substr(start, end - start);
    start = end + 2;
  }
}

// Keeps the filled document with the counts PutTreeIntoTafel returned for it, so that a test can
// check both the lines and what was left out.
struct Made {
  tafel::TafelDocument document;
  TreeFigures figures;
};

// A small capacity lets a test run out of surname slots; by default there is room for the most
// lines a document can have.
Made MakeTafel(const std::string& gedcom, const tafel::SetupOptions& options, bool includeLiving = false,
               int capacity = tafel::kMaxLineCapacity) {
  Made made{tafel::TafelDocument(capacity), {}};
  names::NameCoding coding;
  // The false says that the document holds no earlier Tafel whose header and marks are to be kept.
  // The same options and coding go to the import afterwards, as other settings could change the
  // lines.
  made.figures = PutTreeIntoTafel(made.document, TreeOf(gedcom, includeLiving), false, options, coding, kToday);
  ExpectReimportUnchanged(made.document, options, coding);
  return made;
}

// Each of the lines given must end in a line feed, since the next record is appended directly
// behind them.
std::string Indi(int id, const std::string& lines) { return "0 @I" + std::to_string(id) + "@ INDI\n" + lines; }

TEST(TreeRules, WhoIsLeftOutAsLiving) {
  struct Case {
    const char* what;
    std::string lines;
    bool living;
  };
  // With kToday at 2 January 2027 the limit is 2 January 1927: a birth on that day is old enough,
  // one a day later is not. For a single event the latest possible date decides, so BET 1920 AND
  // 1935 leaves the person living. For a period its start decides, as somebody who had a residence
  // from 1920 was alive then.
  const Case cases[] = {
      {"nothing known", "1 NAME A /Lee/\n", true},
      {"born 99 years ago", "1 NAME A /Lee/\n1 BIRT\n2 DATE 3 JAN 1927\n", true},
      {"born 100 years ago", "1 NAME A /Lee/\n1 BIRT\n2 DATE 2 JAN 1927\n", false},
      {"a death without a date", "1 NAME A /Lee/\n1 DEAT Y\n", false},
      {"a burial", "1 NAME A /Lee/\n1 BURI\n2 PLAC Boston\n", false},
      {"a cremation", "1 NAME A /Lee/\n1 CREM\n", false},
      {"an old residence", "1 NAME A /Lee/\n1 RESI\n2 DATE ABT 1900\n", false},
      {"an old change date is no event", "1 NAME A /Lee/\n1 CHAN\n2 DATE 1 JAN 1900\n", true},
      {"nor is a creation date", "1 NAME A /Lee/\n1 CREA\n2 DATE 1 JAN 1900\n", true},
      {"a recent event", "1 NAME A /Lee/\n1 BIRT\n2 DATE 1990\n1 OCCU Smith\n2 DATE 2010\n", true},
      // A date that may lie less than 100 years back proves nothing; one of a period does.
      {"born after an old year", "1 NAME A /Lee/\n1 BIRT\n2 DATE AFT 1900\n", true},
      {"born between an old and a recent year", "1 NAME A /Lee/\n1 BIRT\n2 DATE BET 1920 AND 1935\n", true},
      {"born between two old years", "1 NAME A /Lee/\n1 BIRT\n2 DATE @#DJULIAN@ BET 1700 AND 1710\n", false},
      {"born in one of two years", "1 NAME A /Lee/\n1 BIRT\n2 DATE EITHER 1925 OR 1930\n", true},
      {"born before an old year", "1 NAME A /Lee/\n1 BIRT\n2 DATE BEF 1920\n", false},
      {"a residence that began long ago", "1 NAME A /Lee/\n1 RESI\n2 DATE FROM 1920 TO 1990\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FamilyTree tree = TreeOf(Gedcom(Indi(1, c.lines)));
    // A person left out as living still counts among the people of the file; only the surname is
    // missing.
    EXPECT_EQ(tree.people, 1);
    EXPECT_EQ(tree.living, c.living ? 1 : 0);
    EXPECT_EQ(tree.surnames.size(), c.living ? 0u : 1u);
    // With living people taken in, everybody counts.
    const FamilyTree all = TreeOf(Gedcom(Indi(1, c.lines)), true);
    // The count is of people left out as living, so it is 0 when nobody is left out, even for
    // those the rule would call living.
    EXPECT_EQ(all.living, 0);
    EXPECT_EQ(all.surnames.size(), 1u);
  }
}

TEST(TreeRules, SurnamesYearsAndPlaces) {
  // The second person has a birth place without a date and a christening with both. The year
  // decides which event is used and brings its own place, so Salem is expected and not Lynn. The
  // third and fourth share the year 1900 to show which of two equal years stays.
  const std::string file =
      Gedcom(Indi(1, "1 NAME John /Smith/ Jr.\n1 NAME Johnny /Smyth/\n1 BIRT\n2 DATE 1850\n2 PLAC Boston\n") +
             Indi(2, "1 NAME Ann\n2 SURN Smith\n1 CHR\n2 DATE 1820\n2 PLAC Salem\n1 BIRT\n2 PLAC Lynn\n") +
             Indi(3, "1 NAME Bo /Smith/\n1 BAPM\n2 DATE 1900\n2 PLAC Troy\n1 DEAT Y\n") +
             Indi(4, "1 NAME Eve /Smith/\n1 BIRT\n2 DATE 1900\n2 PLAC Utica\n1 DEAT Y\n") +
             Indi(5, "1 NAME Nobody\n1 DEAT Y\n") + Indi(6, "1 NAME Only /  / given\n1 DEAT Y\n") +
             Indi(7, "1 NAME Carl /Berg/\n1 DEAT Y\n"));
  const FamilyTree tree = TreeOf(file);
  EXPECT_EQ(tree.people, 7);
  // These are the fifth person, whose name has no slashes and no SURN, and the sixth, whose
  // slashes enclose only spaces.
  EXPECT_EQ(tree.withoutSurname, 2);
  ASSERT_EQ(tree.surnames.size(), 2u);
  const TreeSurname& smith = tree.surnames[0];
  EXPECT_EQ(smith.surname, "Smith");  // the first NAME only
  EXPECT_EQ(smith.people, 4);
  EXPECT_EQ(smith.earliestYear, 1820);  // the christening, with its own place
  EXPECT_EQ(smith.earliestPlace, "Salem");
  EXPECT_EQ(smith.latestYear, 1900);  // of two equal years the first met
  EXPECT_EQ(smith.latestPlace, "Troy");
  const TreeSurname& berg = tree.surnames[1];
  EXPECT_EQ(berg.earliestYear, 0);
  EXPECT_EQ(berg.earliestPlace, "");

  const Made made = MakeTafel(file, PlainOptions());
  // A surname without years keeps their columns blank: the 11 spaces after B620 are as wide as "
  // 1820 1900 ". Without places the line ends after the surname, with no backslash.
  EXPECT_EQ(SurnameLines(made.document),
            (std::vector<std::string>{"S530 1820 1900 Smith\\Salem/Troy", "B620           Berg"}));
}

TEST(TreeRules, TheSubmitterMakesTheHeader) {
  const std::string withLines =
      "0 HEAD\n1 SOUR GRAMPS\n2 VERS 5.1.5\n2 NAME Gramps\n1 SUBM @S2@\n1 CHAR UTF-8\n"
      "0 @S1@ SUBM\n1 NAME Not This One\n"
      "0 @S2@ SUBM\n1 NAME Alex Roitman,,,\n1 ADDR 12 Main Street\n2 CONT Springfield, IL 62701\n2 CONT USA\n"
      "1 PHON 555-1234\n1 EMAIL alex@@example.org\n0 TRLR\n";
  // The header of this file names no submitter, so the first one is taken, whereas in the file
  // above the header points to the second.
  const std::string withParts =
      "0 HEAD\n1 SOUR PAF 2.2\n2 VERS 2.2\n1 CHAR ANSI\n"
      "0 @S1@ SUBM\n1 NAME Ren\xE9 /Dupont/\n1 ADDR\n2 ADR1 3 rue Haute\n2 CITY Lyon\n2 POST 69001\n2 CTRY France\n"
      "0 @S2@ SUBM\n1 NAME Not This One\n0 TRLR\n";
  const Made lines = MakeTafel(withLines, PlainOptions());
  // The empty name parts after the commas are dropped, and the doubled @, which is how GEDCOM
  // writes a single one, is undone. The software line joins the name and the version.
  EXPECT_EQ(HeaderLines(lines.document),
            (std::vector<std::string>{"N Alex Roitman", "A 12 Main Street", "A Springfield, IL 62701", "A USA",
                                      "T 555-1234", "S E-mail: alex@example.org", "F Gramps 5.1.5"}));
  const Made parts = MakeTafel(withParts, PlainOptions());
  // The version is not added again when the software's own text already has it. The post code
  // follows the city on one line, and é becomes its code page 437 byte, \x82.
  EXPECT_EQ(HeaderLines(parts.document),
            (std::vector<std::string>{"N Ren\x82 Dupont", "A 3 rue Haute", "A Lyon 69001", "A France", "F PAF 2.2"}));
  // An e-mail address too long for "E-mail: " before it in a header line's 40 characters is
  // written whole without it.
  const Made longMail = MakeTafel(Gedcom("0 @S1@ SUBM\n1 NAME Ren\xC3\xA9\n1 EMAIL rene.dupont-lacroix@example.org\n"),
                                  PlainOptions());
  // The address has 31 characters. With "S E-mail: " before it the line would have 41, one too
  // many; with "S " alone it has 33.
  EXPECT_EQ(HeaderLines(longMail.document),
            (std::vector<std::string>{"N Ren\x82", "S rene.dupont-lacroix@example.org", "F TEST"}));
}

TEST(TreeRules, MoreSurnamesThanTheTableHolds) {
  // Three surname lines fit; the surnames borne by the most people stay, of equal counts the
  // first met.
  std::string records;
  int id = 0;
  // The running id gives each person a cross-reference of their own across all the calls.
  auto people = [&](const std::string& surname, int count) {
    for (int i = 0; i < count; ++i) records += Indi(++id, "1 NAME A /" + surname + "/\n1 DEAT Y\n");
  };
  people("Ames", 1);
  people("Berg", 2);
  people("Cole", 3);
  people("Dahl", 2);
  people("Eck", 1);
  // Slots before kFirstSurnameSlot are not for surnames, so this capacity leaves exactly three.
  const Made made = MakeTafel(Gedcom(records), PlainOptions(), false, tafel::kFirstSurnameSlot + 3);
  // All five surnames of the tree are counted, including the two that found no slot.
  EXPECT_EQ(made.figures.surnames, 5);
  EXPECT_EQ(made.figures.surnamesLeftOut, 2);
  // The number of people decides who stays but not the order: Cole, with three people, does not
  // come first.
  EXPECT_EQ(SurnameLines(made.document),
            (std::vector<std::string>{"B620           Berg", "C400           Cole", "D400           Dahl"}));
}

TEST(TreeRules, LinesAreCleanedAsImportCleansThem) {
  const std::string file =
      Gedcom(Indi(1, "1 NAME A /van Dyke (?)/\n1 BIRT\n2 DATE 1820\n2 PLAC K\xC3\xB6ln\n1 DEAT Y\n") +
             Indi(2, "1 NAME A /VAN DYKE/\n1 BIRT\n2 DATE 1790\n1 DEAT Y\n") +
             Indi(3, "1 NAME A /M\xC3\xBCller/\n1 BIRT\n2 DATE 0850\n2 PLAC Back/slash\\place\n1 DEAT Y\n") +
             Indi(4, "1 NAME A /Vandyke/\n1 BIRT\n2 DATE 1790\n2 PLAC Leiden\n1 DEAT Y\n"));
  // The settings of a new configuration: capitals, cleaned surnames, plain letters, UNKNOWN.
  // Spellings that clean to one surname are one line; of their equal years, the one with a place.
  const Made tms = MakeTafel(file, tafel::DefaultSetupOptions());
  // The three spellings become VANDYKE. Two of them have 1790 as their earliest year, and Leiden
  // comes from the one that has a place; 1820 and Koln come from the third. Years are written with
  // four digits, so 850 is 0850.
  EXPECT_EQ(SurnameLines(tms.document),
            (std::vector<std::string>{"V532 1790 1820 VANDYKE\\Leiden/Koln",
                                      "M460 0850 0850 MULLER\\Back slash place/Back slash place"}));
  const Made plain = MakeTafel(file, PlainOptions());
  // Without cleaning each spelling stays a line of its own, and a single dated event serves as
  // both earliest and latest. Slash and backslash in a place turn into spaces even now, because
  // the line uses them to part the surname and the two places.
  EXPECT_EQ(SurnameLines(plain.document),
            (std::vector<std::string>{"M460 0850 0850 M\x81ller\\Back slash place/Back slash place",
                                      "V532 1790 1790 VAN DYKE", "V532 1790 1790 Vandyke\\Leiden/Leiden",
                                      "V532 1820 1820 van Dyke (?)\\K\x94ln/K\x94ln"}));
}

TEST(TreeRules, LongPlacesLoseTheirMiddleParts) {
  const std::string file = Gedcom(
      Indi(1,
           "1 NAME A /Richardson-Worthington/\n1 BIRT\n2 DATE 1850\n2 PLAC Gainesville, Cooke County, Texas, USA\n"
           "1 DEAT Y\n") +
      Indi(2,
           "1 NAME A /Richardson-Worthington/\n1 BIRT\n2 DATE 1900\n"
           "2 PLAC Saint Petersburg, Pinellas County, Florida, United States of America\n1 DEAT Y\n"));
  const Made made = MakeTafel(file, PlainOptions());
  const std::vector<std::string> lines = SurnameLines(made.document);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), 80u);
  // Code, years, surname and the two separators take 39 of the 80 characters, which leaves 41 for
  // both places. The shortened ones need 23 and 16, so the line has 78.
  EXPECT_EQ(lines[0], "R263 1850 1900 Richardson-Worthington\\Gainesville, Texas, USA/Saint Petersburg");
  // The first part is kept, and parts are dropped from the second onwards until the rest fits.
  // Without Cooke the text has exactly 20 characters; at 19 TX must go too, and at 15 even
  // "Gainesville, USA" with its 16 is too long.
  EXPECT_EQ(ShortenPlace("Gainesville, Cooke, TX, USA", 20), "Gainesville, TX, USA");
  EXPECT_EQ(ShortenPlace("Gainesville, Cooke, TX, USA", 19), "Gainesville, USA");
  EXPECT_EQ(ShortenPlace("Gainesville, Cooke, TX, USA", 15), "Gainesville");
  // When even the first part is too long, it is cut to the limit.
  EXPECT_EQ(ShortenPlace("Gainesville", 5), "Gaine");
  // Spaces before a comma do not count towards the limit. With them the first part would have 13
  // characters and lose its last letters.
  EXPECT_EQ(ShortenPlace("Gainesville  , Cooke, TX, USA", 11), "Gainesville");

  // Places of thousands of parts or characters are shortened at once, not a part or a
  // character at a time.
  std::string manyParts = "Boston";
  for (int i = 0; i < 20000; ++i) manyParts += ", Ward " + std::to_string(i);
  // Even the last ward alone is too much: "Boston, Ward 19999, USA" has 23 characters.
  EXPECT_EQ(ShortenPlace(manyParts + ", USA", 20), "Boston, USA");
  EXPECT_EQ(ShortenPlace(std::string(1000000, 'Z') + ", USA", 8), "ZZZZZZZZ");

  // Empty parts, written by programs for a level they do not know, are left out.
  const Made empties = MakeTafel(
      Gedcom(Indi(1, "1 NAME A /Lee/\n1 BIRT\n2 DATE 1850\n2 PLAC , Cook, Illinois, USA\n1 DEAT Y\n") +
             Indi(2, "1 NAME A /Lee/\n1 BIRT\n2 DATE 1950\n2 PLAC Boston, ,  , MA,\n1 DEAT Y\n") +
             Indi(3, "1 NAME A /Lee/\n1 BIRT\n2 DATE 1900\n2 PLAC , ,\n1 DEAT Y\n")),
      PlainOptions());
  // An empty part is dropped wherever it stands. At the start this makes Cook the first part, and
  // at the end no comma is left behind.
  EXPECT_EQ(SurnameLines(empties.document),
            (std::vector<std::string>{"L000 1850 1950 Lee\\Cook, Illinois, USA/Boston, MA"}));
}

TEST(TreeRules, AnExistingTafelKeepsItsHeaderAndMarks) {
  quillet::testing::TempDir dir;
  dir.Write("OLD.TT",
            "N Ann Keeper\r\nA 1 Old Road\r\nR My remark\r\nZ 2 " + kMark + "\r\n"
            "S530 1800*1850:SMITH,SMYTH\\Boston/Salem\r\nJ520 1700.1750 JONES\r\nW 05 Jan 1994\r\n");
  // The old lines are imported with the same settings that later clean the tree's surnames, so
  // that both are spelled alike.
  const tafel::SetupOptions options = tafel::DefaultSetupOptions();
  names::NameCoding coding;
  tafel::TafelDocument document;
  platform::TextFileReader file;
  file.OpenOrThrow(dir / "OLD.TT");
  tafel::TafelProgress quiet;
  tafel::ImportTafel(document, file, options, coding, kToday, quiet);
  const std::string gedcom =
      "0 HEAD\n1 SOUR Prog\n1 CHAR UTF-8\n0 @S1@ SUBM\n1 NAME Other Name\n1 ADDR New Street\n1 PHON 555-1\n"
      "1 EMAIL a@b.org\n" +
      Indi(1, "1 NAME A /Smyth/\n1 BIRT\n2 DATE 1820\n2 PLAC Lynn\n1 DEAT Y\n") +
      Indi(2, "1 NAME A /Berg/\n1 DEAT Y\n") + "0 TRLR\n";
  // The true marks the document as an existing Tafel. It must be imported before this call, since
  // its header and marks are taken from the lines already there.
  PutTreeIntoTafel(document, TreeOf(gedcom), true, options, coding, kToday);
  // Name, address and remark stay as they were. The tree supplies only the phone, e-mail and
  // software lines, which the old file did not have.
  EXPECT_EQ(HeaderLines(document), (std::vector<std::string>{"N Ann Keeper", "A 1 Old Road", "T 555-1",
                                                             "S E-mail: a@b.org", "F Prog", "R My remark"}));
  // The surname lines themselves are replaced: JONES, absent from the tree, is gone, and the years
  // and places are the tree's. SMYTH takes the * and : from the old line that listed it beside
  // SMITH. BERG had no old line and so gets blanks.
  EXPECT_EQ(SurnameLines(document),
            (std::vector<std::string>{"S530 1820*1820:SMYTH\\Lynn/Lynn", "B620           BERG\\UNKNOWN/UNKNOWN"}));
  // MakeTafel starts from an empty document and cannot be used here, so the round trip is checked
  // directly.
  ExpectReimportUnchanged(document, options, coding);
}

TEST(TreeFiles, FilesThatCannotBeUsed) {
  quillet::testing::TempDir dir;
  dir.Write("TAFEL.GED", "N John Smith\r\nS530 1850 1900 SMITH\r\n");
  dir.Write("EMPTY.GED", "");
  std::filesystem::create_directory(dir.Path() / "FOLDER.GED");
  GedcomProgress quiet;
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"MISSING.GED", "Cannot open the GEDCOM file " + (dir / "MISSING.GED") + ": No such file or directory."},
      {"FOLDER.GED", "Cannot open the GEDCOM file " + (dir / "FOLDER.GED") + ": Is a directory."},
      {"TAFEL.GED", dir / "TAFEL.GED" + " is not a GEDCOM file: it does not start with a 0 HEAD record."},
      {"EMPTY.GED", dir / "EMPTY.GED" + " is not a GEDCOM file: it does not start with a 0 HEAD record."},
  };
  for (const Case& c : cases) {
    // Failures come back as a reading that is not ok, with the whole message for the user. An
    // empty file gets the same message as one of another format.
    const TreeFileReading reading = ReadFamilyTreeFile(dir / c.name, false, kToday, quiet);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.message, c.message);
  }
}

// A real family-tree file written by a genealogy program: ANSEL, indented lines.
TEST(TreeFiles, TheRoyalFamily) {
  const std::filesystem::path royal = "/usr/share/doc/libgedcom-perl/examples/royal.ged";
  if (!std::filesystem::exists(royal)) {
    // The skip also leaves the test, so nothing below runs without the file.
    GTEST_SKIP() << royal << " is missing: scripts/setup.sh installs it with the package libgedcom-perl";
  }
  GedcomProgress quiet;
  // Living people are taken in, so the figures below do not depend on the hundred-year rule.
  const TreeFileReading reading = ReadFamilyTreeFile(royal.string(), true, kToday, quiet);
  ASSERT_TRUE(reading.ok) << reading.message;
  EXPECT_EQ(EncodingDescription(reading.tree.encoding), "ANSEL (declared)");
  EXPECT_EQ(reading.tree.people, 93);
  // The indented lines of this file are read as ordinary ones, not skipped as malformed.
  EXPECT_EQ(reading.tree.skippedLines, 0);
  const tafel::SetupOptions options = tafel::DefaultSetupOptions();
  names::NameCoding coding;
  tafel::TafelDocument document;
  const TreeFigures figures = PutTreeIntoTafel(document, reading.tree, false, options, coding, kToday);
  EXPECT_EQ(figures.living, 0);
  // The e-mail address in the fourth line is cut where the line reaches 40 characters, its leading
  // letter included.
  EXPECT_EQ(HeaderLines(document),
            (std::vector<std::string>{"N Denis R. Reid", "A 149 Kimrose Lane", "A Broadview Heights, Ohio 44147-1258",
                                      "A Internet Email address:  ah189@clevela", "T (216) 237-5364", "F PAF 2.2"}));
  const std::vector<std::string> lines = SurnameLines(document);
  // Only a few lines are looked up, each of which must match as a whole; the rest of the document
  // is covered by the round trip at the end.
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("W532 1865 1990 WINDSOR\\Marlborough Hse,London,England/London,England"));
  EXPECT_TRUE(has("W350 1841 1841 WETTIN\\Buckingham, London, England/Buckingham, London, England"));
  // Its empty parts out, as from any place.
  EXPECT_TRUE(has("B245 1900 1900 BOWES-LYON\\London,England/London,England"));
  ExpectReimportUnchanged(document, options, coding);
}

}  // namespace
}  // namespace quillet::gedcom
