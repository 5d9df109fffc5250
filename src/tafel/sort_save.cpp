#include "tafel/sort_save.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/written_line.h"

namespace quillet::tafel {

namespace {

constexpr std::size_t kSortKeyWidth = 26;

// The bytes of both texts as unsigned codes, a prefix before the longer text: the order of
// string_view, whose character comparison is that of unsigned char.
bool KeyLess(std::string_view a, std::string_view b) { return a < b; }

// A surname line while it is sorted: its key (a view into its slot's text, which stays where
// it is until the sort is over), the slot it came from, and the key's first eight bytes as one
// number, so that most comparisons look at no more.
struct SortEntry {
  std::string_view key;
  int slot;
  std::uint64_t first = 0;
};

// The first eight bytes, the first the highest, and zeros after a shorter key: two keys whose
// numbers differ are in the order of the numbers.
std::uint64_t FirstBytes(std::string_view key) {
  std::uint64_t first = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    first = first << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return first;
}

bool EntryLess(const SortEntry& a, const SortEntry& b) {
  if (a.first != b.first) return a.first < b.first;
  return KeyLess(a.key, b.key);
}

void SortRange(std::vector<SortEntry>& entries, int lo, int hi) {
  // The smaller part is sorted by recursion, the larger by the loop, so the depth stays small;
  // the two parts are disjoint, so the order of the result is that of plain recursion.
  while (lo < hi) {
    int i = lo;
    int j = hi;
    const SortEntry pivot = entries[static_cast<std::size_t>((lo + hi) / 2)];
    do {
      while (EntryLess(entries[static_cast<std::size_t>(i)], pivot)) ++i;
      while (EntryLess(pivot, entries[static_cast<std::size_t>(j)])) --j;
      if (i <= j) {
        std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) SortRange(entries, lo, j);
      lo = i;
    } else {
      if (i < hi) SortRange(entries, i, hi);
      hi = j;
    }
  }
}

std::string TrimEnd(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::string_view SortKey(std::string_view line) {
  std::string_view rest = line.size() > 15 ? line.substr(15) : std::string_view();
  std::size_t comma = std::string_view::npos;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\') return rest.substr(0, std::min({i, comma, kSortKeyWidth}));
    if (rest[i] == ',' && comma == std::string_view::npos) comma = i;
  }
  return rest.substr(0, kSortKeyWidth);
}

void SortSurnameLines(TafelDocument& document) {
  if (document.lineCount <= kFirstSurnameSlot + 2) return;
  // The quicksort runs over the keys; the lines are moved into their new slots at the end.
  std::vector<SortEntry> entries;
  entries.reserve(static_cast<std::size_t>(document.SurnameCount()));
  for (int slot = kFirstSurnameSlot; slot < document.lineCount; ++slot) {
    const std::string_view key = SortKey(document.lines[slot].str());
    entries.push_back({key, slot, FirstBytes(key)});
  }
  // Lines already in order stay as they are, equal keys included, as when a tafel sorted at
  // import is sorted again for saving: the quicksort would exchange lines of equal keys, so an
  // unchanged tafel would come out in another order at every save.
  auto falling = [](const SortEntry& a, const SortEntry& b) { return EntryLess(b, a); };
  if (std::adjacent_find(entries.begin(), entries.end(), falling) == entries.end()) return;
  SortRange(entries, 0, static_cast<int>(entries.size()) - 1);
  std::vector<TafelLine> sorted;
  sorted.reserve(entries.size());
  for (const SortEntry& entry : entries) sorted.push_back(std::move(document.lines[entry.slot]));
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    document.lines[kFirstSurnameSlot + static_cast<int>(i)] = std::move(sorted[i]);
  }
}

std::string TafelFileBytes(const TafelDocument& document) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(document.lineCount) * 48);
  for (int slot = 1; slot <= kHeaderSlots; ++slot) {
    const std::string_view line = document.lines[slot];
    if (LineKind(line) != '\0' && !TrimEnd(std::string_view(line).substr(std::min<std::size_t>(2, line.size()))).empty()) {
      platform::AppendWrittenLine(bytes, line.substr(0, kHeaderLineWidth), "tafel");
    }
  }
  for (int slot = kCounterSlot; slot <= document.lineCount; ++slot) {
    platform::AppendWrittenLine(bytes, document.lines[slot].str().substr(0, kSurnameLineWidth), "tafel");
  }
  return bytes;
}

std::string RenewedFileBytes(TafelDocument& document, const platform::LocalTime& today) {
  UpdateDateLine(document, today);
  UpdateCounterLine(document);
  SortSurnameLines(document);
  return TafelFileBytes(document);
}

platform::SaveOutcome SaveTafel(TafelDocument& document, const platform::LocalTime& today, TafelProgress& progress,
                                platform::SaveGroup& group) {
  progress.SaveStarted();
  platform::SaveOutcome outcome = group.Add(document.fileName, RenewedFileBytes(document, today));
  progress.SaveDone();
  return outcome;
}

platform::SaveOutcome SaveTafel(TafelDocument& document, const platform::LocalTime& today, TafelProgress& progress) {
  progress.SaveStarted();
  platform::SaveOutcome outcome = platform::SaveFileSafely(document.fileName, RenewedFileBytes(document, today));
  progress.SaveDone();
  return outcome;
}

}  // namespace quillet::tafel
