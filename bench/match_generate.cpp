// Writes the files of a matching benchmark into a folder: collections of invented tafels
// (COLL1.TXT, COLL2.TXT, ...) holding the given number of surname lines in tafels of 30 to 300
// lines, a user tafel USER.TT of 3,500 surname lines (and NONE.TT, one line that matches
// nothing), an EDITLIST.TXT, and one QUILLET.CFG per
// matching set-up (SOUNDEX.CFG: soundex codes, years, partial places; SPELLING.CFG: spellings,
// complete places, Editlist). Everything is made up from syllables; a fixed seed repeats it.
//
//   match_generate FOLDER [SURNAME_LINES [COLLECTION_FILES]]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "names/soundex.h"
#include "tafel/setup_options.h"

namespace {

using quillet::names::NameCoding;

const char* const kSyllables[] = {"SM", "ITH", "JO", "NES", "HUT", "SON", "BR", "OWN", "MIL", "LER", "WIL",
                                  "LI", "AMS", "DA", "VIS", "CL", "ARK", "KEL", "LY", "OR", "TON", "BER",
                                  "GER", "MAN", "STEIN", "HOF", "FELD", "AN", "DER", "SEN", "MC", "DON",
                                  "ALD", "O", "BRI", "EN", "VAN", "DYKE", "ROSS", "WELL", "HAM", "FORD"};
const char* const kCounties[] = {"Barnwell", "Bamberg", "Wake", "Orange", "Essex", "Kent", "Suffolk",
                                 "York", "Lancaster", "Chester", "Berks", "Bucks", "Fairfield", "Dutchess",
                                 "Albany", "Monroe", "Jefferson", "Madison", "Franklin", "Washington"};
const char* const kStates[] = {"SC", "NC", "VA", "PA", "NY", "MA", "OH", "KY", "TN", "GA",
                               "North Carolina", "South Carolina", "England", "Germany", "Ireland"};
const char* const kCountyWords[] = {"Co.", "County", "Co", "co."};

template <typename T, std::size_t N>
const T& Pick(std::mt19937& random, const T (&items)[N]) {
  return items[random() % N];
}

std::string Surname(std::mt19937& random) {
  std::string name;
  const int parts = 2 + static_cast<int>(random() % 2);
  for (int i = 0; i < parts; ++i) name += Pick(random, kSyllables);
  return name;
}

std::string Place(std::mt19937& random) {
  switch (random() % 5) {
    case 0: return "";
    case 1: return Pick(random, kStates);
    default:
      return std::string(Pick(random, kCounties)) + " " + Pick(random, kCountyWords) + ", " +
             Pick(random, kStates);
  }
}

std::string Year(std::mt19937& random) {
  if (random() % 8 == 0) return "    ";
  return std::to_string(1600 + random() % 380);
}

// A surname line as people write them: codes not always right, marks, places or none.
std::string SurnameLine(std::mt19937& random, const std::vector<std::string>& surnames,
                        const NameCoding& coding) {
  std::string names = surnames[random() % surnames.size()];
  if (random() % 6 == 0) names += "," + surnames[random() % surnames.size()];
  std::string code = quillet::names::SurnameSoundex(names, coding);
  if (code.size() != 4) code = "    ";
  const char marks[] = " .:*";
  std::string line = code + " " + Year(random) + marks[random() % 4] + Year(random) + marks[random() % 4] + names;
  const std::string earliest = Place(random);
  const std::string latest = Place(random);
  if (!earliest.empty()) line += "\\" + earliest;
  if (!latest.empty()) line += "/" + latest;
  return line;
}

void WriteConfig(const std::string& path, bool soundex) {
  quillet::tafel::SetupOptions options = quillet::tafel::DefaultSetupOptions();
  auto& match = options.match;
  match.matchFileSpec = "COLL*.TXT";
  match.reportFileName = "MATCH.REP";
  match.matchBySoundex = soundex;
  match.compareYears = soundex;
  match.comparePlaces = true;
  match.completePlaceMatch = !soundex;
  match.useEditlist = !soundex;
  std::ofstream(path, std::ios::binary) << quillet::tafel::EncodeSetupOptions(options);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: match_generate FOLDER [SURNAME_LINES [COLLECTION_FILES]]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const long total = argc > 2 ? std::atol(argv[2]) : 1000000;
  const int files = argc > 3 ? std::atoi(argv[3]) : 4;
  std::mt19937 random(1994);
  NameCoding coding;

  std::vector<std::string> surnames;
  for (int i = 0; i < 20000; ++i) surnames.push_back(Surname(random));

  long written = 0;
  int tafel = 0;
  for (int f = 1; f <= files; ++f) {
    std::ofstream out(folder + "/COLL" + std::to_string(f) + ".TXT", std::ios::binary);
    const long target = total * f / files;
    while (written < target) {
      ++tafel;
      out << "N Researcher Number " << tafel << "\r\n";
      out << "A " << tafel << " Main Street\r\nA Springfield\r\n";
      if (tafel % 3 == 0) out << "T 555-" << 1000 + tafel % 9000 << "\r\n";
      out << "F Some Genealogy Program\r\n";
      const long lines = std::min<long>(30 + static_cast<long>(random() % 271), target - written);
      out << "Z " << lines << "\r\n";
      for (long i = 0; i < lines; ++i) out << SurnameLine(random, surnames, coding) << "\r\n";
      written += lines;
      out << "W 05 Jan 1994\r\n";
      if (tafel % 50 == 0) out << "--- end of a contribution\r\n";
    }
  }

  std::ofstream user(folder + "/USER.TT", std::ios::binary);
  user << "N The Benchmark User\r\nA 1 Test Road\r\nZ 3500\r\n";
  for (int i = 0; i < 3500; ++i) user << SurnameLine(random, surnames, coding) << "\r\n";
  user << "W 05 Jan 1994\r\n";

  // A tafel whose one line matches nothing: its run costs the reading and processing of every
  // other line and no comparison.
  std::ofstream(folder + "/NONE.TT", std::ios::binary)
      << "N Nobody\r\nZ 1\r\nQ200 1850 1850 QQQQQQ\r\nW 05 Jan 1994\r\n";

  std::ofstream(folder + "/EDITLIST.TXT", std::ios::binary)
      << "CO\r\nCOUNTY\r\nNORTH CAROLINA=NC\r\nSOUTH CAROLINA=SC\r\nST=SAINT\r\nCO=COUNTY\r\n";
  WriteConfig(folder + "/SOUNDEX.CFG", true);
  WriteConfig(folder + "/SPELLING.CFG", false);
  std::printf("%ld surname lines in %d tafels, %d files\n", written, tafel, files);
  return 0;
}
