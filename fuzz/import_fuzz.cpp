// Tafel import with normalisation, the sort and the save, then the saved file imported again.
//
// Input: a byte of settings (the normalisation switches and the case table), a byte for the
// size of the line table, the unknown place as QUILLET.CFG holds it (its length byte, which may
// exceed the field, then up to 20 characters), then the bytes of the tafel file. The settings go
// through QUILLET.CFG and are read back as a start-up reads them.
//
// What must hold: the document has a line of its own kind in every header slot, the Z line and
// the W line in their places and well-formed sorted surname lines; the saved file has lines of
// at most 40 (header) and 80 characters, none holding a CR, a LF or a Ctrl-Z, a Z line counting
// the surname lines written and the W line last; and importing the saved file and saving it
// again gives the same bytes (but for the cases described where it is checked). A tafel is
// read as UTF-8 exactly when its text looks like UTF-8, and then imports as its CP437 twin
// (the whole text converted) does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/text_encoding.h"
#include "tafel/sort_save.h"

namespace {

using namespace quillet;
using fuzz::Check;

constexpr std::size_t kUnknownPlaceOffset = 1041;  // its length byte; the characters follow

struct Settings {
  tafel::SetupOptions options;
  names::NameCoding coding;  // its accent setting points into options once the settings are in place
  int capacity = tafel::kMaxLineCapacity;
};

Settings SettingsFrom(fuzz::InputBytes& input) {
  const std::uint8_t flags = input.Byte();
  const std::uint8_t size = input.Byte();
  tafel::SetupOptions written;
  fuzz::SetCleaningBits(written, flags);
  written.convertAccents = input.Bit(flags, 6);
  std::string record = tafel::EncodeSetupOptions(written);
  const std::uint8_t placeLength = input.Byte();
  record[kUnknownPlaceOffset] = static_cast<char>(placeLength);
  for (std::size_t i = 0; i < std::min<std::size_t>(placeLength, 20); ++i) {
    record[kUnknownPlaceOffset + 1 + i] = static_cast<char>(input.Byte());
  }
  fuzz::WriteFile("QUILLET.CFG", record);

  Settings settings;
  settings.options = tafel::ReadConfiguration(fuzz::PathOf("QUILLET.CFG"));
  if (input.Bit(flags, 7)) settings.coding.caseTable = fuzz::SampleCaseTable();
  // Mostly the full table; sometimes a small one, so that tafels overflow it.
  if (size >= 128) settings.capacity = tafel::kMinLineCapacity + (size - 128);
  return settings;
}

bool IsSoundexCode(std::string_view code) {
  if (code == "    ") return true;
  return code.size() == 4 && code[0] >= 'A' && code[0] <= 'Z' &&
         std::all_of(code.begin() + 1, code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsMark(char c) { return c == ' ' || c == '.' || c == ':' || c == '*'; }

void CheckDocument(const tafel::TafelDocument& document, const tafel::ImportResult& result, int capacity) {
  Check(document.lineCount >= tafel::kFirstSurnameSlot && document.lineCount <= capacity,
        "the W line lies outside the table");
  for (int slot = 1; slot <= tafel::kHeaderSlots; ++slot) {
    Check(tafel::LineKind(document, slot) == tafel::HeaderKindOfSlot(slot)->letter,
          "a header slot holds a line of another kind", document.lines[slot].str());
  }
  Check(document.lines[tafel::kCounterSlot].str() ==
            "Z " + std::to_string(document.SurnameCount()) + tafel::kCounterLineMark,
        "the Z line does not count the surname lines", document.lines[tafel::kCounterSlot].str());
  Check(document.lines[document.lineCount].str() == tafel::DateLineText(fuzz::Today()),
        "the last line is not the W line", document.lines[document.lineCount].str());
  Check(result.surnamesImported == document.SurnameCount(), "the import counts other surname lines than it holds");
  Check(!result.TableFull() || document.lineCount == capacity, "surname lines left out of a table with room");
  for (int slot = tafel::kFirstSurnameSlot; slot < document.lineCount; ++slot) {
    const std::string_view line = document.lines[slot].str();
    Check(line.size() >= 15 && IsSoundexCode(line.substr(0, 4)) && line[4] == ' ' && IsMark(line[9]) &&
              IsMark(line[14]),
          "a surname line out of its columns", line);
    if (slot > tafel::kFirstSurnameSlot && document.SurnameCount() >= 3) {
      Check(tafel::SortKey(document.lines[slot - 1].str()) <= tafel::SortKey(line), "surname lines out of order", line);
    }
  }
}

// What saving writes, without the trip through a temporary file and the disk.
std::string SavedBytes(tafel::TafelDocument& document) {
  tafel::UpdateDateLine(document, fuzz::Today());
  tafel::UpdateCounterLine(document);
  tafel::SortSurnameLines(document);
  return tafel::TafelFileBytes(document);
}

bool IsHeaderKind(char kind) { return kind != '\0' && std::string_view("NATSBCDFR").find(kind) != std::string_view::npos; }

void CheckSavedFile(std::string_view bytes, const tafel::TafelDocument& document) {
  const std::vector<std::string> lines = fuzz::WrittenLines(bytes, "the saved tafel");
  std::size_t counter = 0;
  while (counter < lines.size() && lines[counter].rfind("Z ", 0) != 0) {
    const std::string& line = lines[counter];
    Check(line.size() <= tafel::kHeaderLineWidth, "a saved header line is longer than 40", line);
    Check(IsHeaderKind(tafel::LineKind(line)) && line.find_first_not_of(' ', 2) != std::string::npos,
          "a saved header line without a kind or a text", line);
    ++counter;
  }
  Check(counter <= tafel::kHeaderSlots, "more header lines saved than a tafel holds");
  Check(lines.size() >= counter + 2, "the saved tafel lacks its Z line or its W line");
  const std::size_t surnames = lines.size() - counter - 2;
  Check(lines[counter] == "Z " + std::to_string(surnames) + tafel::kCounterLineMark,
        "the saved Z line does not count the surname lines written", lines[counter]);
  Check(lines.back() == tafel::DateLineText(fuzz::Today()), "the saved file does not end with the W line",
        lines.back());
  Check(surnames == static_cast<std::size_t>(document.SurnameCount()), "surname lines lost on saving");
  for (std::size_t i = counter + 1; i + 1 < lines.size(); ++i) {
    Check(lines[i].size() <= tafel::kSurnameLineWidth, "a saved surname line is longer than 80", lines[i]);
    const std::string_view held = document.lines[tafel::kFirstSurnameSlot + static_cast<int>(i - counter - 1)].str();
    Check(lines[i] == held.substr(0, tafel::kSurnameLineWidth), "a saved surname line differs from the tafel's",
          lines[i]);
  }
}

std::vector<std::string> Lines(const tafel::TafelDocument& document) {
  std::vector<std::string> lines;
  for (int slot = 1; slot <= document.lineCount; ++slot) lines.emplace_back(document.lines[slot].str());
  return lines;
}

// The first line where two saves differ, for the message.
std::string FirstDifference(std::string_view a, std::string_view b) {
  const std::vector<std::string> x = fuzz::WrittenLines(a, "the first save");
  const std::vector<std::string> y = fuzz::WrittenLines(b, "the second save");
  for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    const std::string first = i < x.size() ? x[i] : "(none)";
    const std::string second = i < y.size() ? y[i] : "(none)";
    if (first != second) return "line " + std::to_string(i + 1) + ": " + first + " | again: " + second;
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  Settings settings = SettingsFrom(input);
  settings.coding.convertAccents = &settings.options.convertAccents;  // the coder reads the settings
  const std::string_view tafelBytes = input.Rest();

  tafel::TafelDocument document(settings.capacity);
  const tafel::ImportResult result = fuzz::ImportBytes(document, tafelBytes, settings.options, settings.coding);
  CheckDocument(document, result, settings.capacity);

  const std::string_view text = tafelBytes.substr(0, tafelBytes.find('\x1a'));
  Check(result.readAsUtf8 == platform::LooksLikeUtf8(text), "a tafel read as UTF-8 though it is none, or the other way");
  if (const std::string twin = result.readAsUtf8 ? fuzz::Cp437Twin(text, 16 * tafel::kImportLineWidth) : std::string(); !twin.empty()) {
    tafel::TafelDocument cp437(settings.capacity);
    fuzz::ImportBytes(cp437, twin, settings.options, settings.coding);
    Check(Lines(document) == Lines(cp437), "a tafel in UTF-8 imports otherwise than its CP437 twin");
  }

  const std::string saved = SavedBytes(document);
  CheckSavedFile(saved, document);

  tafel::TafelDocument again(settings.capacity);
  const tafel::ImportResult resultAgain = fuzz::ImportBytes(again, saved, settings.options, settings.coding);
  CheckDocument(again, resultAgain, settings.capacity);
  Check(!resultAgain.TableFull(), "a saved tafel does not fit the table it came from");
  const std::string savedAgain = SavedBytes(again);
  // What the second import must keep. A surname line longer than 80 characters is cut when it
  // is saved, and the cut line is then cleaned like any new line. A surname line without a
  // surname that reads, without its leading blanks, as a header line ("     T    T    ") is
  // taken as a header line too, as an indented header line always is. Apart from those, the
  // second save is the first, byte for byte. A saved tafel whose CP437 bytes happen to form
  // UTF-8 (a box character and an accented letter after it, and no other high byte) is read as
  // UTF-8 the next time; only its form is checked then.
  if (platform::LooksLikeUtf8(saved)) return 0;
  bool cut = false;
  bool readsAsHeader = false;
  for (int slot = tafel::kFirstSurnameSlot; slot < document.lineCount; ++slot) {
    const std::string_view line = document.lines[slot].str();
    cut = cut || line.size() > tafel::kSurnameLineWidth;
    const std::size_t start = line.find_first_not_of(' ');
    readsAsHeader = readsAsHeader || (start != std::string_view::npos && start > 0 &&
                                      IsHeaderKind(tafel::LineKind(line.substr(start, tafel::kSurnameLineWidth - start))));
  }
  const std::vector<std::string> first = fuzz::WrittenLines(saved, "the first save");
  const std::vector<std::string> second = fuzz::WrittenLines(savedAgain, "the second save");
  const auto counterLine = [](const std::vector<std::string>& lines) {
    return std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Z ", 0) == 0; });
  };
  const std::vector<std::string> header(first.begin(), counterLine(first));
  const std::vector<std::string> headerAgain(second.begin(), counterLine(second));
  const std::vector<std::string> rest(counterLine(first), first.end());
  const std::vector<std::string> restAgain(counterLine(second), second.end());
  const std::string difference = FirstDifference(saved, savedAgain);
  Check(rest.size() == restAgain.size(), "importing a saved tafel and saving it again loses or adds lines", difference);
  if (!readsAsHeader) Check(header == headerAgain, "importing a saved tafel and saving it again changes its header", difference);
  if (!cut) Check(rest == restAgain, "importing a saved tafel and saving it again changes its lines", difference);
  return 0;
}
