/*
 * Keeps a tafel's slots and lineCount in step while lines are filled, inserted, removed or
 * stamped. The Z count is derived from lineCount and the W line is written into slot lineCount, so
 * lineCount must be set before either update. Inserting or removing a line leaves the Z text stale
 * until UpdateCounterLine runs.
 */
#include "tafel/document.h"

#include <algorithm>

#include "names/case_table.h"
#include "platform/files.h"
#include "tafel/setup_options.h"

namespace quillet::tafel {

const HeaderKind* HeaderKindOfSlot(int slot) {
  for (const HeaderKind& kind : kHeaderKinds) {
    // W has firstSlot 0 and is passed over: its slot moves with lineCount.
    if (kind.firstSlot > 0 && slot >= kind.firstSlot && slot < kind.firstSlot + kind.lines) return &kind;
  }
  return nullptr;
}

LineTable::LineTable(int capacity)
    : slots_(static_cast<std::size_t>(std::clamp(capacity, kMinLineCapacity, kMaxLineCapacity))) {}

void LineTable::Clear() {
  for (TafelLine& line : slots_) line.clear();
}

char LineKind(std::string_view line) {
  // A bare letter, as FillHeaderLetters writes it, has header form; a single blank returns ' ',
  // not '\0'.
  if (line.size() == 1) return line[0];
  if (line.size() >= 2 && line[0] != ' ' && line[1] == ' ') return line[0];
  return '\0';
}

bool IsProgramOwnFile(std::string_view path) {
  std::string name = platform::FileNamePart(path, platform::kNamePart) +
                     platform::FileNamePart(path, platform::kExtensionPart);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // EDITLIST.TXT is the matching Editlist's file, kept by the layer above.
  return name == kConfigFileName || name == "EDITLIST.TXT" || name == names::kCaseTableFileName;
}

void FillHeaderLetters(TafelDocument& document) {
  for (int slot = 1; slot <= kHeaderSlots; ++slot) {
    // Slots 1 to 19 each belong to a kind, so the pointer is never null here.
    if (document.lines[slot].empty()) document.lines[slot] = std::string(1, HeaderKindOfSlot(slot)->letter);
  }
}

void NewTafel(TafelDocument& document, const platform::LocalTime& today) {
  document.lines.Clear();
  document.lineCount = kFirstSurnameSlot;
  FillHeaderLetters(document);
  UpdateDateLine(document, today);
  UpdateCounterLine(document);
}

void InsertEmptyLine(TafelDocument& document, int slot) {
  document.lineCount += 1;
  // From the top down, so no line is overwritten before it is copied: for slot 23 and 25 lines, 25
  // goes to 26, 24 to 25, 23 to 24.
  for (int i = document.lineCount; i > slot; --i) document.lines[i] = document.lines[i - 1];
  document.lines[slot].clear();
}

void RemoveLine(TafelDocument& document, int slot) {
  for (int i = slot; i < document.lineCount; ++i) document.lines[i] = document.lines[i + 1];
  // The W line now lies one slot lower; its old copy is emptied before lineCount drops below it.
  document.lines[document.lineCount].clear();
  document.lineCount -= 1;
}

void UpdateCounterLine(TafelDocument& document) {
  document.lines[kCounterSlot] =
      "Z " + std::to_string(document.SurnameCount()) + kCounterLineMark;
}

std::string DateLineText(const platform::LocalTime& today) {
  static constexpr const char* kMonths[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                            "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
  std::string day = std::to_string(today.day);
  if (day.size() < 2) day.insert(0, "0");
  // A month outside 1 to 12 becomes January, keeping the index inside kMonths.
  int month = today.month >= 1 && today.month <= 12 ? today.month : 1;
  return "W " + day + " " + kMonths[month - 1] + std::to_string(today.year);
}

void UpdateDateLine(TafelDocument& document, const platform::LocalTime& today) {
  document.lines[document.lineCount] = DateLineText(today);
}

}  // namespace quillet::tafel
