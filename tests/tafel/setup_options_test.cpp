/*
 * Pins down how the program's settings are laid out in a fixed-size binary record and how that
 * record is kept in a configuration file. The first tests work on byte strings alone: they build
 * expected records by writing bytes at fixed offsets into a zeroed record and compare them with
 * the encoder, the decoder and the first-record replacement. FullRecord supplies settings with
 * nearly all fields filled, for the truncation and file tests. The later tests work on QUILLET.CFG
 * in the current folder, so each one enters its own temporary folder before it reads or writes the
 * configuration.
 */
#include "tafel/setup_options.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quillet::tafel {
namespace {

std::string ZeroRecord() { return std::string(kConfigRecordSize, '\0'); }

// Overwrites as many bytes as it is given, so the record keeps its length while offset plus size
// stays inside it. A plain literal converts to a view that ends at its first zero byte; bytes
// containing zeros must come as a std::string built with an explicit length.
void Put(std::string& bytes, std::size_t offset, std::string_view what) {
  bytes.replace(offset, what.size(), what);
}

// Comparing the whole record with a zeroed one that holds just these bytes also catches a setting
// written anywhere else.
TEST(SetupOptionsRecord, NewFileHoldsTheDefaultSettings) {
  std::string expected = ZeroRecord();
  Put(expected, 0, "\x01");                // forceSurnameUpper
  Put(expected, 2, "\x01");                // convertAccents
  Put(expected, 260, "\x01");              // upperOnLoad
  Put(expected, 1040, "\x01");             // stripHighAscii
  Put(expected, 1041, "\x07UNKNOWN");      // unknownPlace
  Put(expected, 1139, "\x01\x01\x01\x01\x01");  // stripUnneeded to spacesUnneeded
  Put(expected, 1664, "\x3A");             // 58 lines per page
  EXPECT_EQ(EncodeSetupOptions(DefaultSetupOptions()), expected);
  EXPECT_EQ(DecodeSetupOptions(expected), DefaultSetupOptions());
}

// Each case sets one field on otherwise zero settings, so a wrong offset, a wrong width or an
// overlap with a neighbour shows up as a difference in the whole record.
TEST(SetupOptionsRecord, EveryFieldAtItsOffset) {
  struct Case {
    const char* field;
    std::function<void(SetupOptions&)> set;
    std::size_t offset;
    std::string bytes;
  };
  // 255 is the largest length one byte can count, so this fills such a text field completely:
  // length byte at 3, characters at 4 to 258, and the next field at 259.
  const std::string name255(255, 'N');
  // Texts are stored as a length byte followed by the characters. The headers are 41 bytes apart,
  // one for the length and 40 for text: the second is at 261 + 41 = 302, the nineteenth at 261 +
  // 18 * 41 = 999. Some literals are split after the length because a hex escape takes in all hex
  // digits that follow: "\x0A" joined to "A 1" would be read as one larger escape.
  const std::vector<Case> cases = {
      {"forceSurnameUpper", [](SetupOptions& o) { o.forceSurnameUpper = true; }, 0, "\x01"},
      {"allowSpecialChars", [](SetupOptions& o) { o.allowSpecialChars = true; }, 1, "\x01"},
      {"convertAccents", [](SetupOptions& o) { o.convertAccents = true; }, 2, "\x01"},
      {"lastTafelFile", [](SetupOptions& o) { o.lastTafelFile = "SMITH.TT"; }, 3, "\x08SMITH.TT"},
      {"lastTafelFile full", [&](SetupOptions& o) { o.lastTafelFile = name255; }, 3, "\xFF" + name255},
      {"ignoreOwnTafels", [](SetupOptions& o) { o.match.ignoreOwnTafels = true; }, 259, "\x01"},
      {"upperOnLoad", [](SetupOptions& o) { o.upperOnLoad = true; }, 260, "\x01"},
      {"defaultHeader 1", [](SetupOptions& o) { o.defaultHeader[0] = "N Ann Ames"; }, 261, "\x0AN Ann Ames"},
      {"defaultHeader 2", [](SetupOptions& o) { o.defaultHeader[1] = "A 1 Elm St"; }, 302, "\x0A" "A 1 Elm St"},
      {"defaultHeader 19", [](SetupOptions& o) { o.defaultHeader[18] = std::string(40, 'R'); }, 999,
       "\x28" + std::string(40, 'R')},
      {"stripHighAscii", [](SetupOptions& o) { o.stripHighAscii = true; }, 1040, "\x01"},
      {"unknownPlace", [](SetupOptions& o) { o.unknownPlace = std::string(20, 'P'); }, 1041,
       "\x14" + std::string(20, 'P')},
      {"printerString", [](SetupOptions& o) { o.printerString = "27 64"; }, 1062, "\x05" "27 64"},
      {"stripUnneeded", [](SetupOptions& o) { o.stripUnneeded = true; }, 1139, "\x01"},
      {"stripSurnameNumbers", [](SetupOptions& o) { o.stripSurnameNumbers = true; }, 1140, "\x01"},
      {"forceNameCase", [](SetupOptions& o) { o.forceNameCase = true; }, 1141, "\x01"},
      {"highlightSurnames", [](SetupOptions& o) { o.highlightSurnames = true; }, 1142, "\x01"},
      {"spacesUnneeded", [](SetupOptions& o) { o.spacesUnneeded = true; }, 1143, "\x01"},
      {"matchBySoundex", [](SetupOptions& o) { o.match.matchBySoundex = true; }, 1144, "\x01"},
      {"matchFileSpec", [](SetupOptions& o) { o.match.matchFileSpec = "*.TXT"; }, 1145, "\x05*.TXT"},
      {"reportFileName", [&](SetupOptions& o) { o.match.reportFileName = name255; }, 1401, "\xFF" + name255},
      {"compareYears", [](SetupOptions& o) { o.match.compareYears = true; }, 1657, "\x01"},
      {"comparePlaces", [](SetupOptions& o) { o.match.comparePlaces = true; }, 1658, "\x01"},
      {"completePlaceMatch", [](SetupOptions& o) { o.match.completePlaceMatch = true; }, 1659, "\x01"},
      {"includeUnprocessed", [](SetupOptions& o) { o.match.includeUnprocessed = true; }, 1660, "\x01"},
      {"useEditlist", [](SetupOptions& o) { o.match.useEditlist = true; }, 1661, "\x01"},
      {"blankPlacesMatch", [](SetupOptions& o) { o.match.blankPlacesMatch = true; }, 1662, "\x01"},
      {"printLeftMargin", [](SetupOptions& o) { o.printLeftMargin = 5; }, 1663, "\x05"},
      {"printLinesPerPage", [](SetupOptions& o) { o.printLinesPerPage = 200; }, 1664, "\xC8"},
      {"printerPortNumber", [](SetupOptions& o) { o.printerPortNumber = 9; }, 1665, "\x09"},
      {"reserved first", [](SetupOptions& o) { o.reserved.front() = 0xAB; }, 1666, "\xAB"},
      {"reserved last", [](SetupOptions& o) { o.reserved.back() = 0xCD; }, 2047, "\xCD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    SetupOptions options;
    c.set(options);
    std::string expected = ZeroRecord();
    Put(expected, c.offset, c.bytes);
    const std::string bytes = EncodeSetupOptions(options);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(DecodeSetupOptions(bytes), options);
  }
}

// A record in which every byte means something, so that any prefix of it is a short file.
SetupOptions FullRecord() {
  SetupOptions o;
  // The defaults come first because they supply the values not set below, such as the 58 lines per
  // page.
  SetDefaultOptions(o);
  o.allowSpecialChars = true;
  o.lastTafelFile = std::string(255, 'L');
  // Each header gets its own letter, 'a' for the first to 's' for the nineteenth, so headers read
  // from one another's place would differ.
  for (std::size_t i = 0; i < o.defaultHeader.size(); ++i) o.defaultHeader[i] = std::string(40, 'a' + i);
  o.unknownPlace = std::string(20, 'U');
  o.printerString = std::string(76, '7');
  // The inner braces name their members, but the four values after them go by position. They
  // depend on the declaration order in the match settings, and swapping the two text members there
  // would swap 'M' and 'R' without a compile error.
  o.match = {{.matchBySoundex = true,
              .compareYears = true,
              .comparePlaces = true,
              .completePlaceMatch = true,
              .useEditlist = true,
              .blankPlacesMatch = true},
             true,
             std::string(255, 'M'),
             std::string(255, 'R'),
             true};
  o.printLeftMargin = 3;
  o.printerPortNumber = 2;
  // The cast wraps after 255, giving 1, 2, ... 255, 0, 1 and so on. Neighbouring bytes always
  // differ, so a shift by one position would be noticed.
  for (std::size_t i = 0; i < o.reserved.size(); ++i) o.reserved[i] = static_cast<std::uint8_t>(i + 1);
  return o;
}

TEST(SetupOptionsRecord, ShortFileReadsAsZeroBytesPastItsEnd) {
  // An empty record is not the same as default settings: every field reads as zero, including the
  // lines per page, which would be 58 by default.
  EXPECT_EQ(DecodeSetupOptions(""), SetupOptions{});
  EXPECT_EQ(DecodeSetupOptions("").printLinesPerPage, 0);

  SetupOptions threeBytes;
  threeBytes.forceSurnameUpper = true;
  threeBytes.allowSpecialChars = true;
  // The explicit length 3 keeps the final zero byte in the string. That byte is the third setting,
  // read as No, just as if the file had ended before it.
  EXPECT_EQ(DecodeSetupOptions(std::string("\x01\x01\x00", 3)), threeBytes);

  // Every prefix of a full record, the file cut inside texts included, reads as the prefix
  // padded with zero bytes; a text cut by the end keeps the characters that are there.
  const std::string full = EncodeSetupOptions(FullRecord());
  // Both ends are included, so the empty file and the complete record are tested too.
  for (std::size_t length = 0; length <= kConfigRecordSize; ++length) {
    std::string padded = full.substr(0, length);
    padded.resize(kConfigRecordSize, '\0');
    ASSERT_EQ(DecodeSetupOptions(full.substr(0, length)), DecodeSetupOptions(padded)) << length;
  }
  // Offset 3 holds the length byte 255 and the characters start at 4, so this prefix keeps 100 of
  // them. The 155 missing ones read as zero bytes and do not become part of the text.
  EXPECT_EQ(DecodeSetupOptions(full.substr(0, 4 + 100)).lastTafelFile, std::string(100, 'L'));
}

// Control characters in the texts never reach a tafel line, a report name or the printer: a
// Ctrl-Z in the unknown place would be saved into every place it fills, and the next import
// would stop reading the tafel there.
TEST(SetupOptionsRecord, ControlCharactersInTextsAreDropped) {
  std::string bytes = EncodeSetupOptions(DefaultSetupOptions());
  // The length byte counts the stored characters, control characters included: four are stored
  // here and two remain. The explicit size 5 carries the embedded zero past the end of a plain
  // literal.
  Put(bytes, 3, std::string("\x04" "A\x00" "B\x1f", 5));  // lastTafelFile
  Put(bytes, 261, "\x06" "N\r\nAnn");               // defaultHeader 1
  // This overwrites the length and the first four letters of UNKNOWN. The letters OWN still stand
  // behind it in the record, but the length 4 ends the text before them.
  Put(bytes, 1041, "\x04" "X\x1a" "Y\x7f");          // unknownPlace: 127 is no control character here
  Put(bytes, 1062, "\x05" "27\t64");                 // printerString
  Put(bytes, 1145, "\x03*\x1a*");                    // matchFileSpec
  Put(bytes, 1401, "\x02\x0d\x0a");                 // reportFileName
  const SetupOptions read = DecodeSetupOptions(bytes);
  EXPECT_EQ(read.lastTafelFile, "AB");
  EXPECT_EQ(read.defaultHeader[0], "NAnn");
  EXPECT_EQ(read.unknownPlace, "XY\x7f");
  EXPECT_EQ(read.printerString, "2764");
  EXPECT_EQ(read.match.matchFileSpec, "**");
  EXPECT_EQ(read.match.reportFileName, "");

  // An unknown place of control characters only is empty: it fills nothing.
  Put(bytes, 1041, "\x02\x1a\x0d");
  EXPECT_EQ(DecodeSetupOptions(bytes).unknownPlace, "");
}

TEST(SetupOptionsRecord, LongerFilesAndOddBytesAreReadSafely) {
  const SetupOptions full = FullRecord();
  std::string bytes = EncodeSetupOptions(full);
  // The byte is added before decoding, so the first string tested is already one byte longer than
  // a record. The added values vary, and none of them may affect the result.
  for (std::size_t length = kConfigRecordSize; length <= 5000; ++length) {
    bytes.push_back(static_cast<char>(length));
    ASSERT_EQ(DecodeSetupOptions(bytes), full) << length;
  }

  // Length bytes beyond a field's capacity read as the full field; other boolean bytes as Yes.
  std::string odd(kConfigRecordSize, '\xFF');
  // All length bytes are 255 here, more than the 20, 40 and 76 characters these fields can hold,
  // so the field size has to limit the read.
  const SetupOptions read = DecodeSetupOptions(odd);
  EXPECT_EQ(read.unknownPlace.size(), 20u);
  EXPECT_EQ(read.defaultHeader[0].size(), 40u);
  EXPECT_EQ(read.printerString.size(), 76u);
  EXPECT_TRUE(read.convertAccents);
  EXPECT_EQ(read.printLinesPerPage, 255);
  // Written back in the regular form, and read again the same.
  EXPECT_EQ(DecodeSetupOptions(EncodeSetupOptions(read)), read);
}

TEST(SetupOptionsRecord, WritingReplacesOnlyTheFirstRecord) {
  const SetupOptions defaults = DefaultSetupOptions();
  const std::string record = EncodeSetupOptions(defaults);
  const std::string later = "second record and more";
  // Whatever follows the first record has to be carried over byte for byte. Contents shorter than
  // a record are replaced entirely, with nothing of them left behind.
  EXPECT_EQ(ReplaceFirstRecord(std::string(kConfigRecordSize, 'x') + later, defaults), record + later);
  EXPECT_EQ(ReplaceFirstRecord("short", defaults), record);
  EXPECT_EQ(ReplaceFirstRecord("", defaults), record);
}

TEST(SetupOptions, TmsCompatibleSettingsTouchOnlyTheirFields) {
  SetupOptions options;
  options.allowSpecialChars = true;
  options.highlightSurnames = false;
  options.printerString = "27 64";
  options.unknownPlace = "Planet Earth";
  options.printLinesPerPage = 12;
  options.match.compareYears = true;

  // The copy is taken before the call, so fields not listed below are compared as well. The custom
  // unknown place, the 12 lines per page and the switched-off highlighting must come through
  // unchanged.
  SetupOptions expected = options;
  expected.forceNameCase = expected.forceSurnameUpper = expected.upperOnLoad = true;
  expected.stripUnneeded = expected.spacesUnneeded = expected.stripSurnameNumbers = true;
  expected.stripHighAscii = expected.convertAccents = true;
  expected.allowSpecialChars = false;
  SetTmsCompatibleOptions(options);
  EXPECT_EQ(options, expected);

  // The unknown place is filled in when it is empty; the text set earlier was left alone.
  options.unknownPlace.clear();
  SetTmsCompatibleOptions(options);
  EXPECT_EQ(options.unknownPlace.str(), "UNKNOWN");
}

using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

TEST(ConfigurationFile, MissingFileIsCreatedWithTheDefaults) {
  TempDir dir;
  // ReadConfiguration takes no path and works in the current folder. Being declared after dir,
  // this object is destroyed before it.
  ScopedChdir in(dir.Path());
  EXPECT_EQ(ReadConfiguration(), DefaultSetupOptions());
  EXPECT_EQ(dir.Read("QUILLET.CFG"), EncodeSetupOptions(DefaultSetupOptions()));
}

TEST(ConfigurationFile, ExistingFilesAreReadAsTheyAreAndNotWritten) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string full = EncodeSetupOptions(FullRecord());
  // The empty file matters most: since it exists, it reads as zero settings, whereas a missing
  // file gives the defaults.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"three bytes", std::string("\x01\x01\x00", 3)},
      {"half a record", full.substr(0, 1000)},
      {"longer than a record", full + std::string(2952, '\x7F')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("quillet.cfg", c.bytes);  // found whatever the letter case
    ScopedChdir in(dir.Path());
    EXPECT_EQ(ReadConfiguration(), DecodeSetupOptions(c.bytes));
    EXPECT_EQ(dir.Read("quillet.cfg"), c.bytes);
    EXPECT_FALSE(dir.Exists("QUILLET.CFG"));
  }
}

TEST(ConfigurationFile, UnreadableFileGivesTheDefaultsAndStays) {
  TempDir dir;
  // A folder with the configuration's name can be found but not read or written as a file. Reading
  // falls back to the defaults, and writing reports EISDIR even when asked to create the file.
  std::filesystem::create_directory(dir.Path() / "QUILLET.CFG");
  ScopedChdir in(dir.Path());
  EXPECT_EQ(ReadConfiguration(), DefaultSetupOptions());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "QUILLET.CFG"));
  SetupOptions options = FullRecord();
  EXPECT_EQ(WriteConfiguration(options, MissingConfiguration::kCreate).errorCode, EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "QUILLET.CFG"));
}

TEST(ConfigurationFile, WritingReplacesTheFirstRecordOfTheFile) {
  const SetupOptions full = FullRecord();
  const std::string later(2952, '\x5A');
  // The choice for a missing file must make no difference when the file exists, even if it holds
  // just one byte.
  for (auto whenMissing : {MissingConfiguration::kCreateWithDefaults, MissingConfiguration::kSkip,
                           MissingConfiguration::kCreate}) {
    TempDir dir;
    dir.Write("QUILLET.CFG", std::string(kConfigRecordSize, '\0') + later);
    dir.Write("short/QUILLET.CFG", "\x01");
    SetupOptions options = full;
    {
      ScopedChdir in(dir.Path());
      EXPECT_TRUE(WriteConfiguration(options, whenMissing).ok());
    }
    EXPECT_EQ(dir.Read("QUILLET.CFG"), EncodeSetupOptions(full) + later);
    ScopedChdir in(dir.Path() / "short");
    EXPECT_TRUE(WriteConfiguration(options, whenMissing).ok());
    EXPECT_EQ(dir.Read("short/QUILLET.CFG"), EncodeSetupOptions(full));
    // WriteConfiguration can change the settings passed to it, as it does when it creates a file
    // with defaults, so they are checked here to be untouched.
    EXPECT_EQ(options, full);
  }
}

TEST(ConfigurationFile, MissingFileOnWritingIsHandledAsTheCallerAsks) {
  struct Case {
    MissingConfiguration whenMissing;
    bool written;
    bool defaults;  // the record and the file hold the defaults instead of the settings
  };
  // With kCreateWithDefaults the caller's own settings are lost, as both the file and the passed
  // record end up holding the defaults. With kSkip no file appears, ENOENT is returned and the
  // settings stay; kCreate writes them as they are.
  const std::vector<Case> cases = {
      {MissingConfiguration::kCreateWithDefaults, true, true},
      {MissingConfiguration::kSkip, false, false},
      {MissingConfiguration::kCreate, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.whenMissing));
    TempDir dir;
    ScopedChdir in(dir.Path());
    // Filled anew for each case, because the write may replace these settings with the defaults.
    SetupOptions options = FullRecord();
    EXPECT_EQ(WriteConfiguration(options, c.whenMissing).errorCode, c.written ? 0 : ENOENT);
    const SetupOptions expected = c.defaults ? DefaultSetupOptions() : FullRecord();
    EXPECT_EQ(options, expected);
    EXPECT_EQ(dir.Exists("QUILLET.CFG"), c.written);
    if (c.written) {
      EXPECT_EQ(dir.Read("QUILLET.CFG"), EncodeSetupOptions(expected));
    }
  }
}

}  // namespace
}  // namespace quillet::tafel
