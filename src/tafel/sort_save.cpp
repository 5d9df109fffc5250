#include "tafel/sort_save.h"

#include <utility>

namespace quillet::tafel {

namespace {

constexpr std::size_t kSortKeyWidth = 26;

// The bytes of both texts as unsigned codes, a prefix before the longer text.
bool KeyLess(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void SortRange(LineTable& lines, int lo, int hi) {
  // The smaller part is sorted by recursion, the larger by the loop, so the depth stays small;
  // the two parts are disjoint, so the order of the result is that of plain recursion.
  while (lo < hi) {
    int i = lo;
    int j = hi;
    const std::string pivot = lines[(lo + hi) / 2].str();
    const std::string_view pivotKey = SortKey(pivot);
    do {
      while (KeyLess(SortKey(lines[i]), pivotKey)) ++i;
      while (KeyLess(pivotKey, SortKey(lines[j]))) --j;
      if (i <= j) {
        if (i != j) std::swap(lines[i], lines[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) SortRange(lines, lo, j);
      lo = i;
    } else {
      if (i < hi) SortRange(lines, i, hi);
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
  if (rest.find('\\') != std::string_view::npos) rest = rest.substr(0, rest.find_first_of(",\\"));
  return rest.substr(0, kSortKeyWidth);
}

void SortSurnameLines(TafelDocument& document) {
  if (document.lineCount > kFirstSurnameSlot + 2) SortRange(document.lines, kFirstSurnameSlot, document.lineCount - 1);
}

std::string TafelFileBytes(const TafelDocument& document) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(document.lineCount) * 48);
  for (int slot = 1; slot <= kHeaderSlots; ++slot) {
    const std::string& line = document.lines[slot];
    if (LineKind(line) != '\0' && !TrimEnd(std::string_view(line).substr(std::min<std::size_t>(2, line.size()))).empty()) {
      bytes.append(line, 0, kHeaderLineWidth);
      bytes += "\r\n";
    }
  }
  for (int slot = kCounterSlot; slot <= document.lineCount; ++slot) {
    bytes.append(document.lines[slot].str(), 0, kSurnameLineWidth);
    bytes += "\r\n";
  }
  return bytes;
}

platform::SaveOutcome SaveTafel(TafelDocument& document, const platform::LocalTime& today, TafelProgress& progress) {
  progress.SaveStarted();
  UpdateDateLine(document, today);
  UpdateCounterLine(document);
  SortSurnameLines(document);
  platform::SaveOutcome outcome = platform::SaveFileSafely(document.fileName, TafelFileBytes(document));
  progress.SaveDone();
  return outcome;
}

}  // namespace quillet::tafel
