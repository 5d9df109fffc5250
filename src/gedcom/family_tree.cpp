#include "gedcom/family_tree.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "gedcom/gedcom_date.h"
#include "platform/files.h"
#include "platform/processors.h"

namespace quillet::gedcom {

namespace {

constexpr int kProgressEvery = 4096;  // people between two progress reports

// A surname as the tafel takes it: the first of several given with commas, with its blanks
// (control characters included) made single and none at its ends.
std::string TidySurname(std::string_view cp437) {
  cp437 = cp437.substr(0, cp437.find(','));
  std::string out;
  for (char c : cp437) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A text value in CP437, without outer blanks; an @ the file doubles ("ann@@example.org", as
// GEDCOM 5.5 writes every @ of a value) is one.
std::string Text(std::string_view bytes, GedcomEncoding encoding) {
  std::string text(TrimBlanks(ToCp437(TrimBlanks(bytes), encoding)));
  for (std::size_t at = text.find("@@"); at != std::string::npos; at = text.find("@@", at + 1)) text.erase(at, 1);
  return text;
}

enum class EventKind { kOther, kName, kBirth, kChristening, kBaptism, kDeath, kChange };

EventKind KindOfTag(Tag tag) {
  switch (tag) {
    case Tag::kName: return EventKind::kName;
    case Tag::kBirth: return EventKind::kBirth;
    case Tag::kChristening: return EventKind::kChristening;
    case Tag::kBaptism: return EventKind::kBaptism;
    case Tag::kDeath:
    case Tag::kBurial:
    case Tag::kCremation: return EventKind::kDeath;
    case Tag::kChange: return EventKind::kChange;
    default: return EventKind::kOther;
  }
}

struct BirthLike {
  int year = 0;
  std::string place;  // bytes as in the file
};

// One INDI record while it is read.
struct Person {
  bool nameSeen = false;
  std::string surname;  // bytes as in the file
  bool slashSurname = false;
  BirthLike found[3];  // birth, christening, baptism
  bool died = false;
  bool oldEvent = false;
  // The level-1 block being read.
  EventKind kind = EventKind::kOther;
  bool firstName = false;
  bool hasDate = false;
  bool hasPlace = false;
  std::optional<GregorianDate> date;
  std::optional<GregorianDate> sureDate;  // by which the event surely took place
  std::string place;

  void Clear() {
    nameSeen = slashSurname = died = oldEvent = false;
    surname.clear();
    for (BirthLike& b : found) {
      b.year = 0;
      b.place.clear();  // keeps its room for the next person
    }
    kind = EventKind::kOther;
    firstName = hasDate = hasPlace = false;
  }
};

struct SubmitterRecord {
  std::string xref;
  std::string name;
  std::string addressText;
  std::string parts[7];  // ADR1 ADR2 ADR3 CITY STAE POST CTRY
  std::string phone;
  std::string email;
  bool seen = false;
};

int PartOfTag(std::string_view tag) {
  static const char* const kParts[7] = {"ADR1", "ADR2", "ADR3", "CITY", "STAE", "POST", "CTRY"};
  for (int k = 0; k < 7; ++k) {
    if (tag == kParts[k]) return k;
  }
  return -1;
}

Submitter SubmitterOf(const SubmitterRecord& record, GedcomEncoding encoding) {
  Submitter s;
  std::string name = Text(record.name, encoding);
  std::string plain;
  for (char c : name) {
    if (c != '/') plain.push_back(c);
  }
  while (!plain.empty() && (plain.back() == ',' || plain.back() == ' ')) plain.pop_back();
  // The name keeps its commas inside ("Roitman, Alex"); only blanks are tidied.
  for (char c : plain) {
    if (c != ' ' || (!s.name.empty() && s.name.back() != ' ')) s.name.push_back(c);
  }
  std::string text = record.addressText;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Text(std::string_view(text).substr(start, end - start), encoding);
    if (!line.empty()) s.address.push_back(line);
    start = end + 1;
  }
  const std::string joined = Text(text, encoding);
  auto add = [&](const std::string& line) {
    if (!line.empty() && joined.find(line) == std::string::npos) s.address.push_back(line);
  };
  for (int k = 0; k < 3; ++k) add(Text(record.parts[k], encoding));
  std::string city = Text(record.parts[3], encoding);
  const std::string state = Text(record.parts[4], encoding);
  const std::string post = Text(record.parts[5], encoding);
  if (!state.empty()) city += (city.empty() ? "" : ", ") + state;
  if (!post.empty()) city += (city.empty() ? "" : " ") + post;
  add(city);
  add(Text(record.parts[6], encoding));
  s.phone = Text(record.phone, encoding);
  s.email = Text(record.email, encoding);
  return s;
}

// Of equal years the first met stands, unless it has no place and the later one has.
void TakeEarliest(TreeSurname& into, int year, const std::string& place) {
  if (year == 0) return;
  if (into.earliestYear == 0 || year < into.earliestYear ||
      (year == into.earliestYear && into.earliestPlace.empty() && !place.empty())) {
    into.earliestYear = year;
    into.earliestPlace = place;
  }
}
void TakeLatest(TreeSurname& into, int year, const std::string& place) {
  if (year == 0) return;
  if (into.latestYear == 0 || year > into.latestYear ||
      (year == into.latestYear && into.latestPlace.empty() && !place.empty())) {
    into.latestYear = year;
    into.latestPlace = place;
  }
}

// What one reader found in its part of the file; the places and the submitter still in the
// file's bytes.
struct TreePart {
  FamilyTree tree;
  bool hasRecord = false;  // a level-0 line was read
  Tag firstRecord = Tag::kOther;
  std::vector<SubmitterRecord> submitters;
  std::string sourceId, sourceName, sourceVersion;
  std::string namedSubmitter;  // the submitter the header names
};

// A file has a submitter or two; more are passed over.
constexpr std::size_t kMaxSubmitters = 32;

class TreeReader {
 public:
  // The first part of a file starts with its header; the others at a record of their own.
  TreeReader(GedcomReader& reader, bool firstPart, bool includeLiving, const platform::LocalTime& today,
             GedcomProgress* progress, std::atomic<int>* peopleRead)
      : reader_(reader),
        firstPart_(firstPart),
        includeLiving_(includeLiving),
        today_(today),
        progress_(progress),
        peopleRead_(peopleRead) {}

  TreePart Read();

 private:
  enum class Record { kNone, kHead, kPerson, kSubmitter, kOther };

  void StartRecord(const GedcomLine& line);
  int BirthSlot() const;
  void EndRecord();
  void PersonLine(const GedcomLine& line);
  void EndPersonBlock();
  void EndPerson();
  void HeadLine(const GedcomLine& line);
  void SubmitterLine(const GedcomLine& line);
  int SurnameIndex(const std::string& raw);

  GedcomReader& reader_;
  bool firstPart_;
  bool includeLiving_;
  const platform::LocalTime& today_;
  GedcomProgress* progress_;
  std::atomic<int>* peopleRead_;
  TreePart part_;
  FamilyTree& tree_ = part_.tree;
  Record record_ = Record::kNone;
  Person person_;
  std::string headTag_;  // the HEAD's level-1 tag being read
  std::string subTag_;   // the submitter's level-1 tag being read
  SubmitterRecord submitter_;
  std::unordered_map<std::string, int> byRawSurname_;   // bytes as in the file: index, or -1
  std::unordered_map<std::string, int> byTidySurname_;  // CP437
};

int TreeReader::SurnameIndex(const std::string& raw) {
  if (auto found = byRawSurname_.find(raw); found != byRawSurname_.end()) return found->second;
  const std::string tidy = TidySurname(ToCp437(raw, tree_.encoding.encoding));
  int index = -1;
  if (!tidy.empty()) {
    auto [at, added] = byTidySurname_.try_emplace(tidy, static_cast<int>(tree_.surnames.size()));
    if (added) {
      TreeSurname s;
      s.surname = tidy;
      s.firstPerson = tree_.people - 1;
      tree_.surnames.push_back(std::move(s));
    }
    index = at->second;
  }
  byRawSurname_.emplace(raw, index);
  return index;
}

// Where a block's year goes: 0 birth, 1 christening, 2 baptism; -1 for other blocks.
int TreeReader::BirthSlot() const {
  switch (person_.kind) {
    case EventKind::kBirth: return 0;
    case EventKind::kChristening: return 1;
    case EventKind::kBaptism: return 2;
    default: return -1;
  }
}

void TreeReader::EndPersonBlock() {
  Person& p = person_;
  if (!p.hasDate || !p.date) return;
  if (p.sureDate && IsAtLeastYearsBefore(*p.sureDate, today_, kLivingYears)) p.oldEvent = true;
  const int slot = BirthSlot();
  if (slot >= 0 && p.found[slot].year == 0 && p.date->year > 0 && p.date->year <= 9999) {
    p.found[slot].year = p.date->year;
    if (p.hasPlace) {
      p.found[slot].place = p.place;
    } else {
      p.found[slot].place.clear();
    }
  }
}

void TreeReader::PersonLine(const GedcomLine& line) {
  Person& p = person_;
  if (line.level == 1) {
    EndPersonBlock();
    p.kind = KindOfTag(line.tagId);
    p.hasDate = p.hasPlace = false;
    p.firstName = false;
    if (p.kind == EventKind::kDeath) p.died = true;
    if (p.kind == EventKind::kName && !p.nameSeen) {
      p.nameSeen = true;
      p.firstName = true;
      const std::string_view surname = SurnameOfName(line.value);
      p.slashSurname = !surname.empty();
      p.surname.assign(surname);
    }
    return;
  }
  if (line.level != 2) return;
  switch (line.tagId) {
    case Tag::kDate:
      if (!p.hasDate) {
        p.hasDate = true;
        p.date.reset();
        p.sureDate.reset();
        // A record's change date is no event, and a name has no date of its own; the dates
        // of other events matter only while the person may be living, or for a birth year.
        const int slot = BirthSlot();
        const bool wanted = slot >= 0 ? p.found[slot].year == 0 : !(p.oldEvent || p.died);
        if (p.kind != EventKind::kChange && p.kind != EventKind::kName && wanted) {
          p.date = ReadDateValue(line.value);
          p.sureDate = SureDateOfValue(line.value, p.date);
        }
      }
      break;
    case Tag::kPlace:
      if (!p.hasPlace && BirthSlot() >= 0) p.place.assign(line.value);
      p.hasPlace = true;
      break;
    case Tag::kSurname:
      if (p.firstName && !p.slashSurname && p.surname.empty()) p.surname.assign(TrimBlanks(line.value));
      break;
    default: break;
  }
}

void TreeReader::EndPerson() {
  EndPersonBlock();
  ++tree_.people;
  Person& p = person_;
  if (!includeLiving_ && !p.died && !p.oldEvent) {
    ++tree_.living;
    return;
  }
  const int index = p.surname.empty() ? -1 : SurnameIndex(p.surname);
  if (index < 0) {
    ++tree_.withoutSurname;
    return;
  }
  TreeSurname& s = tree_.surnames[static_cast<std::size_t>(index)];
  ++s.people;
  const BirthLike* birth = nullptr;
  for (const BirthLike& b : p.found) {
    if (b.year != 0) {
      birth = &b;
      break;
    }
  }
  if (birth == nullptr) return;
  TakeEarliest(s, birth->year, birth->place);
  TakeLatest(s, birth->year, birth->place);
}

void TreeReader::HeadLine(const GedcomLine& line) {
  if (line.level == 1) {
    headTag_.assign(line.tag);
    if (line.tag == "SOUR") part_.sourceId.assign(line.value);
    if (line.tag == "SUBM") part_.namedSubmitter = std::string(TrimBlanks(line.value));
  } else if (line.level == 2 && headTag_ == "SOUR") {
    if (line.tag == "NAME") part_.sourceName.assign(line.value);
    if (line.tag == "VERS") part_.sourceVersion.assign(line.value);
  }
}

void TreeReader::SubmitterLine(const GedcomLine& line) {
  SubmitterRecord& s = submitter_;
  auto first = [](std::string& field, std::string_view value) {
    if (field.empty()) field.assign(value);
  };
  if (line.level == 1) {
    subTag_.assign(line.tag);
    if (line.tag == "NAME") first(s.name, line.value);
    if (line.tag == "ADDR") first(s.addressText, line.value);
    if (line.tag == "PHON") first(s.phone, line.value);
    if (line.tag == "EMAIL" || line.tag == "_EMAIL") first(s.email, line.value);
  } else if (line.level == 2 && subTag_ == "ADDR") {
    if (const int part = PartOfTag(line.tag); part >= 0) first(s.parts[part], line.value);
    if (line.tag == "EMAIL" || line.tag == "_EMAIL") first(s.email, line.value);
    if (line.tag == "PHON") first(s.phone, line.value);
  }
}

void TreeReader::StartRecord(const GedcomLine& line) {
  EndRecord();
  if (line.tagId == Tag::kPerson) {
    record_ = Record::kPerson;
    person_.Clear();
  } else if (line.tagId == Tag::kHead) {
    record_ = Record::kHead;
  } else if (line.tagId == Tag::kSubmitter) {
    record_ = Record::kSubmitter;
    submitter_ = SubmitterRecord{};
    submitter_.xref.assign(line.xref);
    submitter_.seen = true;
  } else {
    record_ = Record::kOther;
  }
}

void TreeReader::EndRecord() {
  if (record_ == Record::kPerson) {
    EndPerson();
    if (tree_.people % kProgressEvery == 0) {
      if (peopleRead_ != nullptr) peopleRead_->fetch_add(kProgressEvery, std::memory_order_relaxed);
      if (progress_ != nullptr) progress_->PeopleRead(tree_.people);
    }
  } else if (record_ == Record::kSubmitter && part_.submitters.size() < kMaxSubmitters) {
    part_.submitters.push_back(submitter_);
  }
  record_ = Record::kNone;
}

TreePart TreeReader::Read() {
  tree_.encoding = reader_.Encoding();
  bool first = firstPart_;
  tree_.isGedcom = !firstPart_;
  // Lines that are no GEDCOM count up to where the reading stops (the reader looks one line
  // further, for continuations).
  bool stopped = false;
  while (const GedcomLine* next = reader_.Next()) {
    const GedcomLine& line = *next;
    if (line.level == 0) {
      if (!part_.hasRecord) {
        part_.hasRecord = true;
        part_.firstRecord = line.tagId;
      }
      if (first) {
        first = false;
        if (line.tagId != Tag::kHead) {  // not a family-tree file: nothing more is read
          tree_.skippedLines = line.skippedBefore;
          stopped = true;
          break;
        }
        tree_.isGedcom = true;
      }
      if (line.tagId == Tag::kTrailer) {
        EndRecord();
        tree_.complete = true;
        tree_.skippedLines = line.skippedBefore;
        stopped = true;
        break;
      }
      StartRecord(line);
      continue;
    }
    if (first) continue;  // lines before the first record
    switch (record_) {
      case Record::kPerson: PersonLine(line); break;
      case Record::kHead: HeadLine(line); break;
      case Record::kSubmitter: SubmitterLine(line); break;
      default: break;
    }
  }
  EndRecord();
  if (!stopped) tree_.skippedLines = reader_.SkippedLines();
  return std::move(part_);
}

// The parts, in file order, as one tree: what a single reader would have found.
FamilyTree JoinedParts(std::vector<TreePart>& parts) {
  FamilyTree tree;
  tree.encoding = parts.front().tree.encoding;
  // The first part with a record holds the header, when the file is a family tree; the parts
  // before it hold lines that are no GEDCOM.
  std::size_t first = 0;
  while (first + 1 < parts.size() && !parts[first].hasRecord) tree.skippedLines += parts[first++].tree.skippedLines;
  TreePart& head = parts[first];
  tree.isGedcom = head.hasRecord && head.firstRecord == Tag::kHead;
  if (!tree.isGedcom) {
    if (first == 0) tree.skippedLines = head.tree.skippedLines;  // up to its first record
    return tree;
  }
  std::unordered_map<std::string, std::size_t> bySurname;
  std::vector<SubmitterRecord> submitters;
  for (std::size_t k = first; k < parts.size(); ++k) {
    TreePart& part = parts[k];
    const int before = tree.people;
    tree.people += part.tree.people;
    tree.living += part.tree.living;
    tree.withoutSurname += part.tree.withoutSurname;
    tree.skippedLines += part.tree.skippedLines;
    for (TreeSurname& s : part.tree.surnames) {
      s.firstPerson += before;
      auto [at, added] = bySurname.try_emplace(s.surname, tree.surnames.size());
      if (added) {
        tree.surnames.push_back(std::move(s));
        continue;
      }
      TreeSurname& into = tree.surnames[at->second];
      into.people += s.people;
      TakeEarliest(into, s.earliestYear, s.earliestPlace);
      TakeLatest(into, s.latestYear, s.latestPlace);
    }
    for (SubmitterRecord& record : part.submitters) {
      if (submitters.size() < kMaxSubmitters) submitters.push_back(std::move(record));
    }
    // What follows the TRLR record is no part of the file.
    if (part.tree.complete) {
      tree.complete = true;
      break;
    }
  }

  const GedcomEncoding encoding = tree.encoding.encoding;
  for (TreeSurname& s : tree.surnames) {
    if (!s.earliestPlace.empty()) s.earliestPlace = Text(s.earliestPlace, encoding);
    if (!s.latestPlace.empty()) s.latestPlace = Text(s.latestPlace, encoding);
  }
  // The submitter the header names, else the first.
  const SubmitterRecord* chosen = submitters.empty() ? nullptr : &submitters.front();
  for (const SubmitterRecord& record : submitters) {
    if (!head.namedSubmitter.empty() && record.xref == head.namedSubmitter) {
      chosen = &record;
      break;
    }
  }
  if (chosen != nullptr) tree.submitter = SubmitterOf(*chosen, encoding);
  std::string software = Text(head.sourceName.empty() ? head.sourceId : head.sourceName, encoding);
  const std::string version = Text(head.sourceVersion, encoding);
  // Some programs give their version in their name too ("PAF 2.2").
  const bool versionGiven = software.size() >= version.size() &&
                            software.compare(software.size() - version.size(), version.size(), version) == 0;
  if (!software.empty() && !version.empty() && !versionGiven) software += " " + version;
  tree.software = software;
  return tree;
}

}  // namespace

void BatchGedcomProgress::ReadingStarted(const std::string& fileName) {
  sink_.Begin("Reading GEDCOM file " + platform::EscapeControlBytes(fileName) + "... ");
}
void BatchGedcomProgress::PeopleRead(int people) { sink_.Update(std::to_string(people) + " "); }
void BatchGedcomProgress::ReadingDone(int) { sink_.End("Done!"); }
void BatchGedcomProgress::ReadingFailed() { sink_.End(""); }

std::string_view SurnameOfName(std::string_view name) {
  const std::size_t open = name.find('/');
  if (open == std::string_view::npos) return {};
  std::size_t close = name.find('/', open + 1);
  if (close == std::string_view::npos) close = name.size();
  return TrimBlanks(name.substr(open + 1, close - open - 1));
}

ReadingThreads DefaultReadingThreads() {
  ReadingThreads threads;
  threads.count = platform::ThreadsSetting().value_or(std::clamp(platform::AllowedProcessors(), 1, 8));
  return threads;
}

FamilyTree ReadFamilyTree(GedcomReader& reader, const std::string& fileName, bool includeLiving,
                          const platform::LocalTime& today, GedcomProgress& progress, const ReadingThreads& threads) {
  progress.ReadingStarted(fileName);
  const std::uint64_t start = reader.TextStart();
  const std::uint64_t size = reader.TextEnd() > start ? reader.TextEnd() - start : 0;
  const std::uint64_t fit = threads.minimumPart == 0 ? 1 : size / threads.minimumPart;
  const int count =
      static_cast<int>(std::min<std::uint64_t>(std::max(threads.count, 1), std::max<std::uint64_t>(fit, 1)));
  std::vector<TreePart> parts;
  if (count <= 1 || !reader.CanBeReadInParts() || !reader.StartsWithHeader()) {
    TreeReader tree(reader, true, includeLiving, today, &progress, nullptr);
    parts.push_back(tree.Read());
  } else {
    // Parts that each start at a record, read at once; the people read so far are told now and then.
    std::vector<std::uint64_t> bounds = {start};
    for (int k = 1; k < count; ++k) {
      const std::uint64_t at = reader.NextRecordStart(start + size * static_cast<std::uint64_t>(k) / count);
      if (at > bounds.back() && at < reader.TextEnd()) bounds.push_back(at);
    }
    bounds.push_back(reader.TextEnd());
    const std::size_t n = bounds.size() - 1;
    parts.resize(n);
    std::vector<std::exception_ptr> failures(n);
    std::atomic<int> peopleRead{0};
    std::atomic<std::size_t> finished{0};
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::thread> workers;
    for (std::size_t k = 0; k < n; ++k) {
      workers.emplace_back([&, k] {
        try {
          std::unique_ptr<GedcomReader> partReader = reader.PartReader(bounds[k], bounds[k + 1]);
          TreeReader tree(*partReader, k == 0, includeLiving, today, nullptr, &peopleRead);
          parts[k] = tree.Read();
        } catch (...) {
          failures[k] = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
        done.notify_one();
      });
    }
    {
      std::unique_lock<std::mutex> lock(mutex);
      while (!done.wait_for(lock, std::chrono::milliseconds(100), [&] { return finished == n; })) {
        progress.PeopleRead(peopleRead.load());
      }
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
  }
  FamilyTree tree = JoinedParts(parts);
  progress.ReadingDone(tree.people);
  return tree;
}

}  // namespace quillet::gedcom

namespace quillet::gedcom {

namespace {

// Opens fileName and hands the reader to read. False, with the message, when the file cannot
// be opened or a read fails (readFailed is told of that first).
template <typename Read, typename ReadFailed>
bool ReadGedcomFile(const std::string& fileName, const std::string& shown, std::string& message, Read read,
                    ReadFailed readFailed) {
  try {
    GedcomReader reader;
    if (const int error = reader.Open(fileName); error != 0) {
      message = "Cannot open the GEDCOM file " + shown + ": " + platform::ErrorText(error) + ".";
      return false;
    }
    read(reader);
  } catch (const platform::FatalFileError& error) {
    readFailed();
    message = "Cannot read the GEDCOM file " + shown + ": " + platform::ErrorText(error.errorCode) + ".";
    return false;
  }
  return true;
}

std::string NotGedcomMessage(const std::string& shown) {
  return shown + " is not a GEDCOM file: it does not start with a 0 HEAD record.";
}

}  // namespace

TreeFileReading CheckFamilyTreeFile(const std::string& fileName) {
  TreeFileReading check;
  const std::string shown = platform::EscapeControlBytes(fileName);
  const auto readHead = [&](GedcomReader& reader) {
    while (const GedcomLine* line = reader.Next()) {
      if (line->level != 0) continue;
      check.ok = line->tagId == Tag::kHead;
      break;
    }
  };
  if (!ReadGedcomFile(fileName, shown, check.message, readHead, [] {})) return check;
  if (!check.ok) {
    check.notGedcom = true;
    check.message = NotGedcomMessage(shown);
  }
  return check;
}

TreeFileReading ReadFamilyTreeFile(const std::string& fileName, bool includeLiving, const platform::LocalTime& today,
                                   GedcomProgress& progress) {
  TreeFileReading reading;
  const std::string shown = platform::EscapeControlBytes(fileName);
  const auto readTree = [&](GedcomReader& reader) {
    reading.tree = ReadFamilyTree(reader, fileName, includeLiving, today, progress);
  };
  if (!ReadGedcomFile(fileName, shown, reading.message, readTree, [&] { progress.ReadingFailed(); })) return reading;
  if (!reading.tree.isGedcom) {
    reading.notGedcom = true;
    reading.message = NotGedcomMessage(shown);
    return reading;
  }
  reading.ok = true;
  return reading;
}

}  // namespace quillet::gedcom
