#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "names/counted_string.h"
#include "platform/files.h"

// The user's settings, kept in QUILLET.CFG as one record of 2048 bytes: booleans as one byte
// (0 No, 1 Yes), texts as a length byte followed by their full capacity of characters, numbers
// as unsigned bytes.
namespace quillet::tafel {

inline constexpr std::size_t kConfigRecordSize = 2048;
inline constexpr const char* kConfigFileName = "QUILLET.CFG";
inline constexpr std::size_t kDefaultHeaderLines = 19;
inline constexpr std::size_t kConfigReservedBytes = 382;

// The criteria of the last matching run, remembered from the matching report screen.
// The criteria by which another person's surname line matches one of the user's: the record the
// matching engine reads, and part of the remembered matching options. A new criterion is a
// field here (with its byte in the record's layout) and its question on the matching screen.
struct MatchCriteria {
  bool matchBySoundex = false;      // Yes: compare soundex codes; No: compare spellings
  bool compareYears = false;        // year ranges must overlap
  bool comparePlaces = false;
  bool completePlaceMatch = false;  // Yes: whole places; No: word by word
  bool useEditlist = false;         // places are rewritten through the Editlist first
  bool blankPlacesMatch = false;    // a line with both places blank counts as a match

  friend bool operator==(const MatchCriteria&, const MatchCriteria&) = default;
};

// The matching options remembered from the matching report screen: the criteria, the files and
// what goes into the report.
struct MatchOptions : MatchCriteria {
  bool ignoreOwnTafels = false;   // skip tafels whose first two header lines equal the user's
  names::CountedString<255> matchFileSpec;   // the other tafel file or wildcard
  names::CountedString<255> reportFileName;  // the report file last written
  bool includeUnprocessed = false;  // the other line as read goes into the report too

  friend bool operator==(const MatchOptions&, const MatchOptions&) = default;
};

// The whole record. A default-constructed value is the record of zero bytes: every option No,
// every text empty, every number 0; DefaultSetupOptions gives the settings of a new file.
struct SetupOptions {
  bool forceSurnameUpper = false;   // the surname form's surname field is forced to capitals
  bool allowSpecialChars = false;   // AltC opens the special-characters box in edit fields
  bool convertAccents = false;      // accented letters code as plain ones in soundex codes
  names::CountedString<255> lastTafelFile;  // offered again by the load screen
  bool upperOnLoad = false;         // surnames are upper-cased on import
  // The stored default header, one line per header slot: element 0 is slot 1.
  std::array<names::CountedString<40>, kDefaultHeaderLines> defaultHeader;
  bool stripHighAscii = false;      // characters above 127 are replaced on import
  names::CountedString<20> unknownPlace;    // filled into empty place fields
  names::CountedString<76> printerString;   // decimal printer codes sent before printing
  bool stripUnneeded = false;       // ( ) " ? are removed from surnames on import
  bool stripSurnameNumbers = false; // trailing surname counts are removed on import
  bool forceNameCase = false;       // the N line's name is word-capitalised
  bool highlightSurnames = false;   // the edit screen shows surnames in their own colour
  bool spacesUnneeded = false;      // blanks are removed from surnames with the characters above
  MatchOptions match;
  std::uint8_t printLeftMargin = 0;
  std::uint8_t printLinesPerPage = 0;  // 0 prints continuously
  std::uint8_t printerPortNumber = 0;  // 0 is the PRN device
  // Bytes no setting uses: zero in a new file, written back as they were read.
  std::array<std::uint8_t, kConfigReservedBytes> reserved{};

  friend bool operator==(const SetupOptions&, const SetupOptions&) = default;
};

// The settings a genealogist needs for tafels the matching service accepts: names and surnames
// in the expected case, cleaned surnames, plain letters. "UNKNOWN" goes into unknownPlace only
// when it is empty; nothing else is touched.
void SetTmsCompatibleOptions(SetupOptions& options);
// The TMS settings plus highlighted surnames and 58 lines per printed page. Applied to a zero
// record (SetupOptions{}) it gives the settings of a new configuration file.
void SetDefaultOptions(SetupOptions& options);
SetupOptions DefaultSetupOptions();

// The record held in the bytes of a configuration file of any length: the first 2048 bytes
// count, and a shorter file reads as if it were padded with zero bytes (an empty file turns
// every option off). A length byte beyond its field's capacity is read as the full capacity.
// Characters below 32 in the texts (the file names, the default header, the unknown place, the
// printer string) are dropped, so a text cut off by the file's end keeps the characters there
// are, and an unknown place of control characters only is empty (it then fills nothing).
SetupOptions DecodeSetupOptions(std::string_view fileBytes);
// The 2048 bytes of the record; the characters after a text's length are zero.
std::string EncodeSetupOptions(const SetupOptions& options);
// The file's bytes with the first record replaced and every later byte kept.
std::string ReplaceFirstRecord(std::string_view fileBytes, const SetupOptions& options);

// The settings from the configuration file, read at start-up. A file that does not exist is
// created holding the default settings, which are returned; a short file gives what its bytes
// hold (see DecodeSetupOptions); a file that exists but cannot be read is left alone and the
// defaults are used. Nothing is reported.
SetupOptions ReadConfiguration(std::string_view fileName = kConfigFileName);

// What WriteConfiguration does when the configuration file does not exist.
enum class MissingConfiguration {
  kCreateWithDefaults,  // end of an interactive run: the record is reset to the defaults and
                        // a new file holding them is created
  kSkip,                // leaving the setup screen: nothing is written (the end of the run will)
  kCreate,              // after the default header menu: a new file holding the record
};

// Writes the record over the first record of the configuration file; later bytes of a longer
// file are kept, and the file is replaced in one step, so a failed write leaves the old file
// as it was. A file that holds the record already is not written at all (a folder the user
// may not write keeps working). A file that exists but cannot be written is left alone. The outcome says whether
// the record reached the file, and if not the errno of what failed (ENOENT when kSkip found no
// file); the end of a run and the setup screen tell the user.
platform::SaveOutcome WriteConfiguration(SetupOptions& options, MissingConfiguration whenMissing,
                                         std::string_view fileName = kConfigFileName);

}  // namespace quillet::tafel
