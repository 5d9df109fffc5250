#include "gedcom/gedcom_reader.h"

#include <gtest/gtest.h>

#include <tuple>

#include "gedcom_test_support.h"

namespace quillet::gedcom {
namespace {

using testing::Gedcom;
using testing::TreeOf;

// A dead man, so that he is not left out as living.
std::string Person(const std::string& name) { return "0 @I1@ INDI\n1 NAME " + name + "\n1 DEAT Y\n"; }

std::string Utf16(const std::string& ascii, bool littleEndian) {
  std::string out;
  for (char c : ascii) {
    out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

// Adds "ü" (U+00FC) in UTF-16 where the text holds '#'.
std::string Utf16WithUmlaut(const std::string& ascii, bool littleEndian) {
  std::string out;
  for (char c : ascii) {
    if (c == '#') {
      out += littleEndian ? std::string("\xFC\x00", 2) : std::string("\x00\xFC", 2);
    } else {
      out += Utf16(std::string(1, c), littleEndian);
    }
  }
  return out;
}

TEST(GedcomReader, EveryCharacterSetWithAndWithoutAByteOrderMark) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* encoding;
  };
  const std::string umlautUtf8 = "Hans /M\xC3\xBCller/";
  const std::string text16 = Gedcom(Person("Hans /M#ller/"), "UNICODE");
  const Case cases[] = {
      {"UTF-8 declared", Gedcom(Person(umlautUtf8), "UTF-8"), "UTF-8 (declared)"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + Gedcom(Person(umlautUtf8), "UTF-8"), "UTF-8 (byte-order mark)"},
      {"UTF-8 with its mark but declared ANSEL", "\xEF\xBB\xBF" + Gedcom(Person(umlautUtf8), "ANSEL"),
       "UTF-8 (byte-order mark)"},
      {"UTF-8 undeclared", Gedcom(Person(umlautUtf8), ""), "UTF-8 (none declared)"},
      {"UTF-8 declared as ANSEL", Gedcom(Person(umlautUtf8), "ANSEL"), "UTF-8 (declared ANSEL)"},
      {"UTF-16 little-endian with its mark", "\xFF\xFE" + Utf16WithUmlaut(text16, true),
       "UTF-16 little-endian (byte-order mark)"},
      {"UTF-16 big-endian with its mark", "\xFE\xFF" + Utf16WithUmlaut(text16, false),
       "UTF-16 big-endian (byte-order mark)"},
      {"UTF-16 little-endian without", Utf16WithUmlaut(text16, true), "UTF-16 little-endian (none declared)"},
      {"UTF-16 big-endian without", Utf16WithUmlaut(text16, false), "UTF-16 big-endian (none declared)"},
      {"ANSEL", Gedcom(Person("Hans /M\xE8uller/"), "ANSEL"), "ANSEL (declared)"},
      {"ANSI", Gedcom(Person("Hans /M\xFCller/"), "ANSI"), "Windows-1252 (declared)"},
      {"IBM WINDOWS", Gedcom(Person("Hans /M\xFCller/"), "IBM WINDOWS"), "Windows-1252 (declared)"},
      {"IBMPC", Gedcom(Person("Hans /M\x81ller/"), "IBMPC"), "code page 437 (declared)"},
      {"MACINTOSH", Gedcom(Person("Hans /M\x9Fller/"), "MACINTOSH"), "Mac Roman (declared)"},
      {"ASCII with a stray Windows byte", Gedcom(Person("Hans /M\xFCller/"), "ASCII"), "ASCII (declared)"},
      {"undeclared and no UTF-8", Gedcom(Person("Hans /M\xFCller/"), ""), "Windows-1252 (none declared)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FamilyTree tree = TreeOf(c.bytes);
    EXPECT_TRUE(tree.isGedcom);
    EXPECT_EQ(EncodingDescription(tree.encoding), c.encoding);
    ASSERT_EQ(tree.surnames.size(), 1u);
    EXPECT_EQ(tree.surnames[0].surname, "M\x81ller");  // ü in code page 437
  }
  // Plain ASCII is the same in all of them.
  const FamilyTree ascii = TreeOf(Gedcom(Person("Ann /Lee/"), "ASCII"));
  ASSERT_EQ(ascii.surnames.size(), 1u);
  EXPECT_EQ(ascii.surnames[0].surname, "Lee");
}

TEST(GedcomReader, AnselMarksStandBeforeTheirLetter) {
  struct Case {
    std::string ansel;
    std::string cp437;
  };
  const Case cases[] = {
      {"\xE2"
       "e",
       "\x82"},  // é
      {"\xF0"
       "c",
       "\x87"},  // ç
      {"\xE8"
       "u",
       "\x81"},  // ü
      {"\xE1"
       "a",
       "\x85"},  // à
      {"\xEA"
       "A",
       "\x8F"},  // Å
      {"\xE4"
       "n",
       "\xA4"},       // ñ
      {"\xA1", "L"},  // Ł has no CP437 code: its letter
      {"\xB1"
       "od\xE2z",
       "lodz"},          // ł, and ź as its letter
      {"\xC7", "\xE1"},  // ß
      {"\xCF", "\xE1"},  // ß, GEDCOM's code
      {"\xE9"
       "C",
       "C"},             // Č
      {"\xB2", "o"},     // ø
      {"Ab\xE8", "Ab"},  // a mark at the end marks nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ansel);
    EXPECT_EQ(AnselToCp437(c.ansel), c.cp437);
  }
}

TEST(GedcomReader, LinesContinuationsAndLineEnds) {
  const std::string file =
      "\n"
      "0 HEAD\r\n"
      "  1   CHAR ASCII\r"
      "this line is no GEDCOM\n"
      "1 NOTE first\r\n"
      "2 CONC  half\n"
      "2 CONT second\n"
      "3 CONC is no continuation of the note\n"
      "\t1 SOUR PROG\n"
      "@bad line\n"
      "\x1a\n";
  GedcomReader reader;
  reader.OpenBytes(file);
  std::vector<std::string> seen;
  while (const GedcomLine* line = reader.Next()) {
    seen.push_back(std::to_string(line->level) + "|" + std::string(line->xref) + "|" + std::string(line->tag) + "|" +
                   std::string(line->value));
  }
  const std::vector<std::string> expected = {
      "0||HEAD|",     "1||CHAR|ASCII", "1||NOTE|first half\nsecond", "3||CONC|is no continuation of the note",
      "1||SOUR|PROG",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(reader.SkippedLines(), 2);
}

TEST(GedcomReader, LongFilesAreReadInBlocks) {
  // Many blocks of the reader's buffer, with lines cut by their ends, in each character set
  // that is read differently.
  std::string records;
  for (int i = 0; i < 20000; ++i) {
    records += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME A /N" + std::to_string(i % 500) + "/\n1 DEAT Y\n";
  }
  const std::string utf8 = Gedcom(records, "UTF-8");
  std::string crOnly = utf8;
  for (char& c : crOnly) c = c == '\n' ? '\r' : c;
  const std::string files[] = {utf8, crOnly, Gedcom(records, ""), "\xFF\xFE" + Utf16(utf8, true),
                               "\xFE\xFF" + Utf16(utf8, false)};
  for (const std::string& bytes : files) {
    const FamilyTree tree = TreeOf(bytes);
    EXPECT_TRUE(tree.complete);
    EXPECT_EQ(tree.people, 20000);
    EXPECT_EQ(tree.surnames.size(), 500u);
    EXPECT_EQ(tree.skippedLines, 0);
  }
}

TEST(GedcomReader, ALineLongerThanTheBufferIsOneLine) {
  // A note written as one line of a megabyte (some programs never split their notes): its rest
  // is neither a line of its own nor a record, in UTF-16 too, and the people after it are read.
  const std::string note = "1 NOTE " + std::string(600000, 'y') + " 0 @I9@ INDI " + std::string(500000, 'z') + "\n";
  const std::string records = "0 @I1@ INDI\n1 NAME A /Before/\n1 DEAT Y\n" + note +
                              "0 @I2@ INDI\n1 NAME B /After/\n" + note + "1 DEAT Y\n";
  const std::string utf8 = Gedcom(records, "UTF-8");
  std::string crOnly = utf8;
  for (char& c : crOnly) c = c == '\n' ? '\r' : c;
  const std::string files[] = {utf8, crOnly, "\xFF\xFE" + Utf16(utf8, true), "\xFE\xFF" + Utf16(utf8, false)};
  for (const std::string& bytes : files) {
    const FamilyTree tree = TreeOf(bytes);
    EXPECT_TRUE(tree.complete);
    EXPECT_EQ(tree.people, 2);
    EXPECT_EQ(tree.skippedLines, 0);
    ASSERT_EQ(tree.surnames.size(), 2u);
    EXPECT_EQ(tree.surnames[1].surname, "After");
  }
}

TEST(GedcomReader, PartsReadAtOnceGiveTheTreeOfOneReader) {
  // People whose surnames, years and places recur across the parts, submitters before and after
  // them, lines that are no GEDCOM, and records after the TRLR that are no part of the file.
  std::string records;
  for (int i = 0; i < 3000; ++i) {
    const std::string year = std::to_string(1700 + (i * 37) % 300);
    records += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME A /N" + std::to_string(i % 70) + "/\n1 BIRT\n2 DATE " +
               year + "\n" + (i % 3 ? "2 PLAC P" + std::to_string(i % 11) + "\n" : "") + (i % 5 ? "1 DEAT Y\n" : "");
    if (i % 700 == 0) records += "a line that is no GEDCOM\n";
    if (i == 1500) records += "0 @S1@ SUBM\n1 NAME First One\n";
  }
  records += "0 @S2@ SUBM\n1 NAME Named One\n";
  const std::string head = "0 HEAD\n1 SOUR Prog\n1 SUBM @S2@\n1 CHAR UTF-8\n";
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += "exported by hand, line " + std::to_string(i) + "\n";
  const std::string files[] = {head + records + "0 TRLR\nno GEDCOM\n0 @X1@ INDI\n1 NAME B /After/\n1 DEAT Y\n",
                               head + records,  // cut short
                               "not GEDCOM\n" + records,
                               junk + head + records + "0 TRLR\n",  // the header far into the file
                               junk + records};
  for (const std::string& bytes : files) {
    auto read = [&](const ReadingThreads& threads) {
      GedcomReader reader;
      reader.OpenBytes(bytes);
      GedcomProgress quiet;
      return ReadFamilyTree(reader, "TREE.GED", false, testing::kToday, quiet, threads);
    };
    const FamilyTree one = read({1, 1});
    for (int count : {2, 3, 7}) {
      SCOPED_TRACE(count);
      const FamilyTree parts = read({count, 1});
      EXPECT_EQ(parts.isGedcom, one.isGedcom);
      EXPECT_EQ(parts.complete, one.complete);
      EXPECT_EQ(parts.people, one.people);
      EXPECT_EQ(parts.living, one.living);
      EXPECT_EQ(parts.withoutSurname, one.withoutSurname);
      EXPECT_EQ(parts.skippedLines, one.skippedLines);
      EXPECT_EQ(parts.submitter.name, one.submitter.name);
      EXPECT_EQ(parts.software, one.software);
      ASSERT_EQ(parts.surnames.size(), one.surnames.size());
      for (std::size_t k = 0; k < one.surnames.size(); ++k) {
        const TreeSurname& a = parts.surnames[k];
        const TreeSurname& b = one.surnames[k];
        EXPECT_EQ(
            std::tie(a.surname, a.people, a.firstPerson, a.earliestYear, a.earliestPlace, a.latestYear, a.latestPlace),
            std::tie(b.surname, b.people, b.firstPerson, b.earliestYear, b.earliestPlace, b.latestYear, b.latestPlace));
      }
    }
    if (one.isGedcom) {
      EXPECT_EQ(one.submitter.name, "Named One");
    }
  }
}

TEST(GedcomReader, NotGedcomTruncatedAndGarbage) {
  // No HEAD first: not a family-tree file, whatever follows. Lines that are no GEDCOM before
  // it are passed over, as anywhere else.
  EXPECT_FALSE(TreeOf("N John Smith\r\nS530 1850 1900 SMITH\r\nW 05 Jan 1994\r\n").isGedcom);
  EXPECT_TRUE(TreeOf("Exported by hand\n0 HEAD\n").isGedcom);
  EXPECT_FALSE(TreeOf("0 @I1@ INDI\n0 HEAD\n").isGedcom);
  EXPECT_FALSE(TreeOf("").isGedcom);
  std::string garbage;
  for (int i = 0; i < 70000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251));
  EXPECT_FALSE(TreeOf(garbage).isGedcom);

  // Cut short: what is there is read, and the missing TRLR is told.
  const std::string whole = Gedcom(Person("Ann /Lee/") + "0 @I2@ INDI\n1 NAME Bo /Berg/\n1 DEAT Y\n");
  const FamilyTree cut = TreeOf(whole.substr(0, whole.find("1 DEAT Y\n0 TRLR")));
  EXPECT_TRUE(cut.isGedcom);
  EXPECT_FALSE(cut.complete);
  EXPECT_EQ(cut.people, 2);
  EXPECT_TRUE(TreeOf(whole).complete);
}

}  // namespace
}  // namespace quillet::gedcom
