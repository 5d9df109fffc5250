#pragma once

// What a family-tree file tells a tafel: its people's surnames with the earliest and latest
// birth year (and place) of each, how many people were left out and why, and who submitted it.
// The file is read one record at a time; only the surnames are kept.

#include <cstdint>
#include <string>
#include <vector>

#include "gedcom/gedcom_reader.h"
#include "platform/clock.h"
#include "platform/progress.h"

namespace quillet::gedcom {

// A person counts as living unless a death, burial or cremation is recorded, or some dated
// event of theirs lies at least this many years back.
inline constexpr int kLivingYears = 100;

// One surname as the file spells it (first spelling met, in CP437), over the people who bear
// it. A year is 0 when none of them has one; the places go with the years.
struct TreeSurname {
  std::string surname;
  int people = 0;
  int firstPerson = 0;  // the number (from 0) of the first person met who bears it
  int earliestYear = 0;
  int latestYear = 0;
  std::string earliestPlace;
  std::string latestPlace;
};

// The submitter's details, in CP437, as header lines want them.
struct Submitter {
  std::string name;
  std::vector<std::string> address;  // one entry per address line
  std::string phone;
  std::string email;
};

struct FamilyTree {
  EncodingFound encoding;
  bool isGedcom = false;  // the file's first record is a HEAD record
  bool complete = false;  // it ends with its TRLR record
  std::int64_t skippedLines = 0;
  int people = 0;
  int living = 0;                     // left out as living
  int withoutSurname = 0;             // left out for want of a surname
  std::vector<TreeSurname> surnames;  // in the order their first bearer was met
  Submitter submitter;
  std::string software;  // the program that wrote the file and its version: "Gramps 5.1.5"
};

// What reading a family-tree file tells the user. Every call has an empty default.
class GedcomProgress {
 public:
  virtual ~GedcomProgress() = default;
  virtual void ReadingStarted(const std::string& /*fileName*/) {}
  virtual void PeopleRead(int /*people*/) {}  // now and then while the file is read
  virtual void ReadingDone(int /*people*/) {}
  virtual void ReadingFailed() {}  // a read error after ReadingStarted
};

// The console lines of a batch run: "Reading GEDCOM file TREE.GED... 8192 Done!", the count of
// people rewritten in place.
class BatchGedcomProgress : public GedcomProgress {
 public:
  explicit BatchGedcomProgress(platform::ProgressSink& sink) : sink_(sink) {}
  void ReadingStarted(const std::string& fileName) override;
  void PeopleRead(int people) override;
  void ReadingDone(int people) override;
  void ReadingFailed() override;

 private:
  platform::ProgressSink& sink_;
};

// How many threads read a large file, each a part of it that starts at a record, and how
// large a part must be at least. Any count gives the same tree.
struct ReadingThreads {
  int count = 1;
  std::uint64_t minimumPart = std::uint64_t{8} << 20;
};
// As many as the process may run on, at most 8; QUILLET_THREADS sets the count.
ReadingThreads DefaultReadingThreads();

// Reads every record of an opened file. Living people are left out (and counted) unless
// includeLiving; today is the day the living rule counts from.
FamilyTree ReadFamilyTree(GedcomReader& reader, const std::string& fileName, bool includeLiving,
                          const platform::LocalTime& today, GedcomProgress& progress,
                          const ReadingThreads& threads = DefaultReadingThreads());

// The surname of a NAME value: the text between its slashes, without outer blanks; empty when it
// has no slashes.
std::string_view SurnameOfName(std::string_view name);

}  // namespace quillet::gedcom

namespace quillet::gedcom {

// A family-tree file read whole, or why it could not be: a message naming the file.
struct TreeFileReading {
  FamilyTree tree;
  bool ok = false;
  bool notGedcom = false;  // read, but its first record is no HEAD record
  std::string message;  // when not ok: "Cannot open the GEDCOM file TREE.GED: No such file ..."
};

// Opens the file by its DOS-style name and reads it with ReadFamilyTree. A file that cannot be
// opened or read, or whose first record is no HEAD record, is not ok.
TreeFileReading ReadFamilyTreeFile(const std::string& fileName, bool includeLiving, const platform::LocalTime& today,
                                   GedcomProgress& progress);

// Looks only at the file's first record, before any question is asked about reading it: ok
// when it opens and starts with a HEAD record; else not ok with the message ReadFamilyTreeFile
// would give (no tree).
TreeFileReading CheckFamilyTreeFile(const std::string& fileName);

}  // namespace quillet::gedcom
