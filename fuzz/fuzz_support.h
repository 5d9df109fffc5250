#pragma once

// What the fuzz targets share: reading settings from the front of the fuzzer's bytes, a
// folder for the files they write, the checks every saved file must pass, and the way a
// broken promise ends the run so that libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "names/soundex.h"
#include "platform/clock.h"
#include "tafel/document.h"
#include "tafel/import.h"
#include "tafel/setup_options.h"

namespace quillet::fuzz {

// A property that does not hold: the message and the text concerned (control bytes escaped)
// go to standard error, and abort() makes libFuzzer save the input as a crash.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});
inline void Check(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}
// Bytes below 32 and above 126 as \xNN, for messages.
std::string Escaped(std::string_view text);

// The fuzzer's bytes, read from the front; past the end every read gives zeros or nothing.
class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte();
  static bool Bit(std::uint8_t flags, int bit) { return ((flags >> bit) & 1) != 0; }
  // A length byte, then that many bytes (fewer when the input ends first).
  std::string_view Text();
  // The bytes up to the first `end`, which is passed over; all the rest when there is none.
  std::string_view Until(char end);
  std::string_view Rest();

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// A folder of this process's own, removed when the process ends. Setting it up also fixes the
// clock (QUILLET_NOW), so reports and W lines are the same on every run.
const std::filesystem::path& Folder();
std::string PathOf(std::string_view name);
void WriteFile(std::string_view name, std::string_view bytes);
std::string ReadFile(std::string_view name);

// The day the targets' W lines and reports carry.
platform::LocalTime Today();

// Pairs of small and capital letters for characters above "z", as a user's ALPHABET.DAT holds
// them (ü é ä å ç æ ö ñ), for targets that vary the case table but need it free of chains.
names::CaseTable SampleCaseTable();

// Bits 0 to 5 of flags as the cleaning settings: strip high ASCII, force name case, capitals
// on load, strip unneeded text, spaces for unneeded text, strip surname numbers.
void SetCleaningBits(tafel::SetupOptions& options, std::uint8_t flags);

// The bytes as a tafel file, imported into document.
tafel::ImportResult ImportBytes(tafel::TafelDocument& document, std::string_view bytes,
                                const tafel::SetupOptions& options, const names::NameCoding& coding);

// The CP437 text that a file in UTF-8 is read as: converted whole, as it would be by hand
// (iconv). Empty when that is not what reading it line by line must give: when a line holds
// more than lineBytesKept bytes (the reading keeps that many of a line before converting it,
// which only a letter with a long run of combining marks can exceed), when a byte-order mark
// stands after the start (at the start of a line it is dropped as at the start of the file),
// or when the twin would itself be read as UTF-8.
std::string Cp437Twin(std::string_view text, std::size_t lineBytesKept);

// The lines of a file the program wrote: every line ends in CR LF, and no line holds a CR, a
// LF or a Ctrl-Z (which would end the text for the next reader). what names the file in
// messages.
std::vector<std::string> WrittenLines(std::string_view bytes, std::string_view what);

}  // namespace quillet::fuzz
