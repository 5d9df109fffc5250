#include "tafel/import.h"

#include <cstdint>
#include <cstring>

#include "names/high_ascii.h"
#include "names/text.h"
#include "tafel/normalise.h"
#include "tafel/sort_save.h"

namespace quillet::tafel {

namespace {

void TrimEnd(std::string& line) {
  std::size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
}

void TrimStart(std::string& line) { line.erase(0, std::min(line.find_first_not_of(' '), line.size())); }

// True when a byte of text is above 127; eight bytes are looked at at a time.
bool HasHighByte(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & kHighBits) != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) > 127) return true;
  }
  return false;
}

void ReplaceHighCharacters(std::string& line) {
  if (!HasHighByte(line)) return;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) > 127) c = names::ReplaceHighAscii(c);
  }
}

// Cut at 40 without the blanks the cut may leave at its end, which the next import would take
// off.
std::string_view CutHeaderLine(std::string_view line) {
  std::string_view kept = line.substr(0, kHeaderLineWidth);
  return kept.substr(0, std::min(kept.find_last_not_of(' ') + 1, kept.size()));
}

}  // namespace

std::string HeaderLineAsLoaded(std::string_view line, const SetupOptions& options, const names::CaseTable& caseTable) {
  std::string kept(line);
  TrimEnd(kept);
  TrimStart(kept);
  if (options.stripHighAscii) ReplaceHighCharacters(kept);
  kept = CutHeaderLine(kept);
  if (LineKind(kept) == 'N' && options.forceNameCase) kept = names::ProperCase(kept, caseTable);
  return kept;
}

void PlaceHeaderLine(TafelDocument& document, std::string_view line, bool forceNameCase,
                     const names::CaseTable& caseTable) {
  char kind = LineKind(line);
  for (const HeaderKind& header : kHeaderKinds) {
    if (header.letter != kind || header.firstSlot < 1 || header.firstSlot > kHeaderSlots) continue;
    for (int slot = header.firstSlot; slot < header.firstSlot + header.lines; ++slot) {
      if (document.lines[slot].empty()) {
        document.lines[slot] = CutHeaderLine(line);
        break;
      }
    }
    if (kind == 'N' && forceNameCase) document.lines[1] = names::ProperCase(document.lines[1], caseTable);
    return;
  }
}

bool HoldsNoTafel(std::string_view fileName, const ImportResult& imported) {
  if (IsProgramOwnFile(fileName)) return true;
  std::string extension = platform::FileNamePart(fileName, platform::kExtensionPart);
  for (char& c : extension) {
    if (c == 't') c = 'T';
  }
  return extension != ".TT" && !imported.holdsNameLine;
}

ImportResult ImportTafel(TafelDocument& document, platform::TextFileReader& file, const SetupOptions& options,
                         const names::NameCoding& coding, const platform::LocalTime& today, TafelProgress& progress) {
  ImportResult result;
  progress.ImportStarted(file.FileName());
  document.lines.Clear();
  document.fileName = file.FileName();
  result.readAsUtf8 = file.DetectUtf8();

  std::string line;
  bool nameSeen = false;           // a name line with a name
  bool surnameAfterName = false;   // and a surname line after it
  while (file.ReadLine(line, kImportLineWidth)) {
    TrimEnd(line);
    TrimStart(line);
    if (options.stripHighAscii) ReplaceHighCharacters(line);
    ++result.linesRead;
    progress.HeaderLineRead(result.linesRead);
    if (!line.empty() && LineKind(line) == '\0') {
      ++result.surnameCandidates;
      if (nameSeen) surnameAfterName = true;
    } else if (IsNameLineWithName(line)) {
      if (surnameAfterName) result.holdsMoreThanOneTafel = true;
      nameSeen = true;
    }
    PlaceHeaderLine(document, line, options.forceNameCase, coding.caseTable);
  }
  result.holdsNameLine = nameSeen;
  progress.HeaderPassDone(result.linesRead);
  if (result.readAsUtf8) progress.ReadAsUtf8(file.FileName());
  FillHeaderLetters(document);

  // Indented header lines are surname lines here: only trailing blanks are removed.
  file.Rewind();
  progress.SurnamePassStarted();
  NormaliseOptions normalise = ImportNormaliseOptions(options);
  const int lastSlot = document.lines.Capacity() - 1;  // one slot stays for the W line
  int lastSurnameSlot = kCounterSlot;
  auto isSurnameLine = [&](std::string& text) {
    TrimEnd(text);
    if (options.stripHighAscii) ReplaceHighCharacters(text);
    return !text.empty() && LineKind(text) == '\0';
  };
  SurnameLine fields;
  while (lastSurnameSlot < lastSlot && file.ReadLine(line, kImportLineWidth)) {
    if (!isSurnameLine(line)) continue;
    ++lastSurnameSlot;
    document.lines[lastSurnameSlot] = line;
    NormaliseSurnameLine(document, lastSurnameSlot, normalise, coding, fields);
    // A line that leaves only blanks once cleaned (no surname, year or place) is not kept:
    // saved, it would be an empty line, which the next load passes over, so the Z line would
    // count a line that is not there.
    if (document.lines[lastSurnameSlot].str().find_first_not_of(' ') == std::string_view::npos) {
      document.lines[lastSurnameSlot--].clear();
      continue;
    }
    progress.SurnameLineRead(lastSurnameSlot - kCounterSlot, result.surnameCandidates);
  }
  if (lastSurnameSlot >= lastSlot) {
    while (file.ReadLine(line, kImportLineWidth)) result.surnamesLeftOut += isSurnameLine(line) ? 1 : 0;
  }
  result.surnamesImported = lastSurnameSlot - kCounterSlot;
  progress.SurnamePassDone(result.surnamesImported, result.surnameCandidates);

  document.lineCount = lastSurnameSlot + 1;
  UpdateDateLine(document, today);
  UpdateCounterLine(document);

  progress.SortStarted();
  SortSurnameLines(document);
  progress.SortDone();
  return result;
}

}  // namespace quillet::tafel
