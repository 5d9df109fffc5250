#include "gedcom/tafel_from_tree.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "names/high_ascii.h"
#include "names/text.h"
#include "tafel/import.h"
#include "tafel/normalise.h"
#include "tafel/sort_save.h"

namespace quillet::gedcom {

namespace {

constexpr std::size_t kPlaceWidth = 50;  // a place field holds 50 characters

void TrimEnd(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

std::string Trim(std::string_view text) { return names::StripChar('B', ' ', text); }

void ReplaceHighCharacters(std::string& text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) > 127) c = names::ReplaceHighAscii(c);
  }
}

// The tafel's separators are no part of a field, as the surname form has it.
std::string WithoutSeparators(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '/' || c == '\\') c = ' ';
  }
  return Trim(out);
}

std::vector<std::string> PlaceParts(std::string_view place) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = place.find(',', start);
    std::string part =
        Trim(place.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (!part.empty()) parts.push_back(std::move(part));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out;
}

// A place without the empty parts some programs write for a level they do not know
// (",,London,England", "Boston, , MA"); the other parts stay as the file writes them.
std::string WithoutEmptyParts(std::string_view place) {
  std::string out;
  for (;;) {
    const std::size_t comma = place.find(',');
    const std::string_view part = place.substr(0, comma);
    if (part.find_first_not_of(' ') != std::string_view::npos) out.append(out.empty() ? "" : ",").append(part);
    if (comma == std::string_view::npos) break;
    place.remove_prefix(comma + 1);
  }
  return Trim(out);
}

// One step shorter: a middle part out; of two, the last out; of one, its last character out.
// False when nothing is left to take.
bool ShortenOnce(std::string& place) {
  std::vector<std::string> parts = PlaceParts(place);
  if (parts.size() > 2) {
    parts.erase(parts.begin() + 1);
    place = JoinParts(parts);
  } else if (parts.size() == 2) {
    place = parts[0];
  } else if (!place.empty()) {
    place.pop_back();
    place = Trim(place);
  } else {
    return false;
  }
  return true;
}

// Makes lines as import makes them of a saved line, with a table of its own.
class LineCleaner {
 public:
  LineCleaner(const tafel::SetupOptions& options, const names::NameCoding& coding)
      : options_(options),
        coding_(coding),
        normalise_(tafel::ImportNormaliseOptions(options)),
        scratch_(tafel::kMinLineCapacity) {}

  // What a load makes of the line written to a file (lines are made to fit the 80 characters a
  // file keeps before they are written).
  std::string Imported(std::string_view written) {
    std::string line(written);
    TrimEnd(line);
    if (options_.stripHighAscii) ReplaceHighCharacters(line);
    scratch_.lines[tafel::kFirstSurnameSlot] = line;
    tafel::NormaliseSurnameLine(scratch_, tafel::kFirstSurnameSlot, normalise_, coding_, fields_);
    return std::string(scratch_.lines[tafel::kFirstSurnameSlot].str());
  }

  // The line cleaned until a load leaves it as it is.
  std::string Settled(std::string line) {
    for (int round = 0; round < 8; ++round) {
      std::string again = Imported(line);
      if (again == line) break;
      line = std::move(again);
    }
    return line;
  }

  // The surname field import makes of a surname, for telling surnames apart.
  std::string CleanSurname(std::string_view surname) {
    Settled(std::string(15, ' ') + WithoutSeparators(surname));
    return std::string(fields_.surnames.str());
  }
  const tafel::SurnameLine& Fields() const { return fields_; }

 private:
  const tafel::SetupOptions& options_;
  const names::NameCoding& coding_;
  tafel::NormaliseOptions normalise_;
  tafel::TafelDocument scratch_;
  tafel::SurnameLine fields_;  // the fields of the line last cleaned
};

std::string YearText(int year) {
  if (year <= 0 || year > 9999) return "    ";
  std::string text = std::to_string(year);
  return std::string(4 - text.size(), '0') + text;
}

struct Marks {
  char earliest = ' ';
  char latest = ' ';
};

// A place and its shorter forms, each with one more part left out (middle parts first, then
// the last), down to its first part.
std::vector<std::string> PartVersions(const std::string& place) {
  std::vector<std::string> versions = {place};
  std::string shorter = place;
  while (PlaceParts(shorter).size() > 1 && ShortenOnce(shorter)) versions.push_back(shorter);
  return versions;
}

std::string BuiltLine(const TreeSurname& s, const Marks& marks, const std::string& surname, const std::string& earliest,
                      const std::string& latest, LineCleaner& cleaner) {
  std::string line =
      "     " + YearText(s.earliestYear) + marks.earliest + YearText(s.latestYear) + marks.latest + surname;
  if (!earliest.empty()) line += "\\" + earliest;
  if (!latest.empty()) line += "/" + latest;
  return cleaner.Settled(line);
}

// The surname line for one surname, within the 80 characters a saved line keeps.
std::string SurnameLineText(const TreeSurname& s, const Marks& marks, LineCleaner& cleaner) {
  std::string surname = WithoutSeparators(s.surname);
  std::string earliest = ShortenPlace(WithoutEmptyParts(WithoutSeparators(s.earliestPlace)), kPlaceWidth);
  std::string latest = ShortenPlace(WithoutEmptyParts(WithoutSeparators(s.latestPlace)), kPlaceWidth);
  std::string line = BuiltLine(s, marks, surname, earliest, latest, cleaner);
  if (line.size() <= tafel::kSurnameLineWidth) return line;

  // Of the places with parts left out, the pair that keeps the most text and fits.
  const std::vector<std::string> earlier = PartVersions(earliest);
  const std::vector<std::string> later = PartVersions(latest);
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < earlier.size(); ++i) {
    for (std::size_t j = 0; j < later.size(); ++j) pairs.emplace_back(i, j);
  }
  std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
    return earlier[a.first].size() + later[a.second].size() > earlier[b.first].size() + later[b.second].size();
  });
  for (const auto& [i, j] : pairs) {
    line = BuiltLine(s, marks, surname, earlier[i], later[j], cleaner);
    if (line.size() <= tafel::kSurnameLineWidth) return line;
  }

  // Even the first parts are too long: the longer place loses characters, and when neither
  // place has anything left to lose (both empty, or the unknown place), the surname is cut.
  earliest = earlier.back();
  latest = later.back();
  for (int round = 0; round < 400 && line.size() > tafel::kSurnameLineWidth; ++round) {
    const tafel::SurnameLine& fields = cleaner.Fields();
    const bool earliestLonger = fields.earliestPlace.size() >= fields.latestPlace.size();
    std::string& longer = earliestLonger ? earliest : latest;
    std::string& other = earliestLonger ? latest : earliest;
    if (!ShortenOnce(longer) && !ShortenOnce(other)) {
      const std::size_t over = line.size() - tafel::kSurnameLineWidth;
      surname = Trim(surname.substr(0, surname.size() > over ? surname.size() - over : 0));
      if (surname.empty()) break;
    }
    line = BuiltLine(s, marks, surname, earliest, latest, cleaner);
  }
  return line;
}

// The header lines the tree gives, kind by kind.
struct HeaderLines {
  char kind;
  std::vector<std::string> texts;
};

std::vector<HeaderLines> TreeHeader(const FamilyTree& tree) {
  const Submitter& s = tree.submitter;
  std::vector<HeaderLines> header;
  header.push_back({'N', {s.name}});
  header.push_back({'A', s.address});
  header.push_back({'T', {s.phone}});
  // An address too long for "E-mail: " before it goes without, rather than cut.
  const std::string email = "E-mail: " + s.email;
  header.push_back({'S', {s.email.empty() ? std::string()
                          : email.size() + 2 <= tafel::kHeaderLineWidth ? email
                                                                         : s.email}});
  header.push_back({'F', {tree.software}});
  return header;
}

bool KindHasText(const tafel::TafelDocument& document, const tafel::HeaderKind& kind) {
  for (int slot = kind.firstSlot; slot < kind.firstSlot + kind.lines; ++slot) {
    if (Trim(document.lines[slot].str()).size() > 1) return true;
  }
  return false;
}

void PutHeader(tafel::TafelDocument& document, const FamilyTree& tree, bool keepHeader,
               const tafel::SetupOptions& options, const names::NameCoding& coding) {
  for (const HeaderLines& lines : TreeHeader(tree)) {
    const tafel::HeaderKind* kind = nullptr;
    for (const tafel::HeaderKind& k : tafel::kHeaderKinds) {
      if (k.letter == lines.kind) kind = &k;
    }
    if (kind == nullptr || (keepHeader && KindHasText(document, *kind))) continue;
    for (int slot = kind->firstSlot; slot < kind->firstSlot + kind->lines; ++slot) document.lines[slot].clear();
    for (const std::string& text : lines.texts) {
      std::string line = Trim(std::string(1, lines.kind) + " " + Trim(text));
      if (line.size() <= 2) continue;
      if (options.stripHighAscii) ReplaceHighCharacters(line);
      tafel::PlaceHeaderLine(document, line, options.forceNameCase, coding.caseTable);
    }
  }
  tafel::FillHeaderLetters(document);
}

// The interest marks of the surnames of the loaded tafel, by each spelling in capitals.
std::unordered_map<std::string, Marks> MarksOfTafel(const tafel::TafelDocument& document,
                                                    const names::NameCoding& coding) {
  std::unordered_map<std::string, Marks> marks;
  for (int slot = tafel::kFirstSurnameSlot; slot < document.lineCount; ++slot) {
    const std::string_view line = document.lines[slot].str();
    if (line.size() < 16) continue;
    const tafel::SurnameLine fields = tafel::ParseSurnameLine(line, tafel::NormaliseOptions{}, coding);
    const Marks m{line[9], line[14]};
    std::string_view spellings = fields.surnames.str();
    while (!spellings.empty()) {
      const std::size_t comma = spellings.find(',');
      const std::string spelling = Trim(spellings.substr(0, comma));
      if (!spelling.empty()) marks.try_emplace(names::UpperCase(spelling, coding.caseTable), m);
      if (comma == std::string_view::npos) break;
      spellings.remove_prefix(comma + 1);
    }
  }
  return marks;
}

void Merge(TreeSurname& into, const TreeSurname& s) {
  into.people += s.people;
  into.firstPerson = std::min(into.firstPerson, s.firstPerson);
  // Of equal years, as in one spelling: a place rather than none.
  auto placeFor = [](int year, const std::string& place, int intoYear, const std::string& intoPlace) {
    return year == intoYear && intoPlace.empty() && !place.empty();
  };
  if (s.earliestYear != 0 && (into.earliestYear == 0 || s.earliestYear < into.earliestYear ||
                              placeFor(s.earliestYear, s.earliestPlace, into.earliestYear, into.earliestPlace))) {
    into.earliestYear = s.earliestYear;
    into.earliestPlace = s.earliestPlace;
  }
  if (s.latestYear != 0 && (into.latestYear == 0 || s.latestYear > into.latestYear ||
                            placeFor(s.latestYear, s.latestPlace, into.latestYear, into.latestPlace))) {
    into.latestYear = s.latestYear;
    into.latestPlace = s.latestPlace;
  }
}

}  // namespace

std::string ShortenPlace(std::string_view place, std::size_t width) {
  std::string text = Trim(place);
  if (text.size() <= width) return text;
  // The parts are found once, and the middle ones left out from the second on: a place of
  // thousands of parts or characters takes no longer than reading it.
  const std::vector<std::string> parts = PlaceParts(text);
  if (parts.empty()) return {};
  std::size_t rest = 0;  // of the parts kept after the first, with their ", "
  for (std::size_t k = 1; k < parts.size(); ++k) rest += 2 + parts[k].size();
  std::size_t next = 1;  // the first of the parts kept after the first
  do {
    if (parts.size() - next > 1) {
      rest -= 2 + parts[next++].size();
    } else {
      rest = 0;
      next = parts.size();
    }
  } while (parts[0].size() + rest > width && next < parts.size());
  std::string shorter = parts[0];
  for (std::size_t k = next; k < parts.size(); ++k) shorter += ", " + parts[k];
  if (shorter.size() > width) shorter = Trim(std::string_view(shorter).substr(0, width));
  return shorter;
}

std::vector<std::string> FigureLines(const TreeFigures& f) {
  std::vector<std::string> lines;
  if (!f.complete) lines.push_back("The file ends before its TRLR record: it may be cut short.");
  lines.push_back("Character set: " + f.encoding);
  if (f.skippedLines > 0) lines.push_back("Lines that are not GEDCOM, passed over: " + std::to_string(f.skippedLines));
  lines.push_back("People: " + std::to_string(f.people));
  lines.push_back("Left out as living: " + std::to_string(f.living));
  lines.push_back("Without a surname: " + std::to_string(f.withoutSurname));
  lines.push_back("Surnames: " + std::to_string(f.surnames));
  lines.push_back("Surnames left out for want of room: " + std::to_string(f.surnamesLeftOut));
  return lines;
}

TreeFigures PutTreeIntoTafel(tafel::TafelDocument& document, const FamilyTree& tree, bool keepHeader,
                             const tafel::SetupOptions& options, const names::NameCoding& coding,
                             const platform::LocalTime& today) {
  TreeFigures figures;
  figures.encoding = EncodingDescription(tree.encoding);
  figures.skippedLines = tree.skippedLines;
  figures.complete = tree.complete;
  figures.people = tree.people;
  figures.living = tree.living;
  figures.withoutSurname = tree.withoutSurname;

  std::unordered_map<std::string, Marks> marks;
  if (keepHeader) {
    marks = MarksOfTafel(document, coding);
  } else {
    document.lines.Clear();
  }
  PutHeader(document, tree, keepHeader, options, coding);

  // Spellings that import cleans to one surname field (in capitals) are one surname.
  LineCleaner cleaner(options, coding);
  std::vector<TreeSurname> merged;
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::size_t> byKey;
  for (const TreeSurname& s : tree.surnames) {
    const std::string clean = cleaner.CleanSurname(s.surname);
    if (clean.empty()) {
      figures.withoutSurname += s.people;
      continue;
    }
    std::string key = names::UpperCase(clean, coding.caseTable);
    auto [at, added] = byKey.try_emplace(key, merged.size());
    if (added) {
      merged.push_back(s);
      keys.push_back(std::move(key));
    } else {
      Merge(merged[at->second], s);
    }
  }
  figures.surnames = static_cast<int>(merged.size());

  std::vector<std::size_t> order(merged.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (merged[a].people != merged[b].people) return merged[a].people > merged[b].people;
    return merged[a].firstPerson < merged[b].firstPerson;
  });
  const std::size_t room = static_cast<std::size_t>(document.lines.Capacity() - tafel::kFirstSurnameSlot);
  if (order.size() > room) {
    figures.surnamesLeftOut = static_cast<int>(order.size() - room);
    order.resize(room);
  }

  int slot = tafel::kCounterSlot;
  for (std::size_t index : order) {
    Marks m;
    if (auto found = marks.find(keys[index]); found != marks.end()) m = found->second;
    std::string line = SurnameLineText(merged[index], m, cleaner);
    if (Trim(line).empty()) continue;
    document.lines[++slot] = line;
  }
  for (int rest = slot + 1; rest <= document.lineCount && rest <= document.lines.Capacity(); ++rest) {
    document.lines[rest].clear();
  }
  document.lineCount = slot + 1;
  tafel::UpdateDateLine(document, today);
  tafel::UpdateCounterLine(document);
  tafel::SortSurnameLines(document);
  return figures;
}

}  // namespace quillet::gedcom
