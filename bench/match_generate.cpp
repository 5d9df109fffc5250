// Writes the files of a matching benchmark into a folder: collections of invented tafels
// (COLL1.TXT, COLL2.TXT, ...) holding the given number of surname lines in tafels of 30 to 300
// lines, a user tafel USER.TT of 3,500 surname lines (and NONE.TT, one line that matches
// nothing), an EDITLIST.TXT, and one QUILLET.CFG per
// matching set-up (SOUNDEX.CFG: soundex codes, years, partial places; SPELLING.CFG: spellings,
// complete places, Editlist). Everything is made up from syllables; a fixed seed repeats it.
//
//   match_generate FOLDER [SURNAME_LINES [COLLECTION_FILES [heavy | dense [USER_LINES]]]]
//
// The collections look like real ones: surnames come from a pool of 100,000 made of many
// syllables, so that their soundex codes spread over thousands of codes as real names do, and
// they are drawn with a long tail (a few names are common, most are rare: the rank of a name is
// log-uniform, the frequency law of surnames); years are a birth year from 1600 to 1900 and a
// latest year up to 150 years on; places are invented counties of a pool of 3,000, each in one
// of 60 states or countries, written in the usual ways ("Barnwell Co., SC", "Barnwell County,
// SC", "Barnwell, SC", "SC"). The user's tafel is drawn the same way. Over 1,000,000 lines,
// spellings with complete places and the Editlist then find about 5,000 matches; soundex codes
// with years and partial places still find about 700,000, because a partial comparison
// matches on any shared word of the places, such as CO or the state.
//
// "heavy" writes the older, unrealistic collections instead: 20,000 surnames of two or three
// of 42 syllables, any years, 20 counties and 15 states. Almost every other line then has
// candidates and about 90% of the lines match something, which shows the cost of writing a
// report of 100 MB.
//
// "dense" writes the densest case instead: one-name studies. Every surname line of the
// collections, in tafels of 20 lines, and every one of the USER_LINES (default 100) lines of
// USER.TT is S530 1850 1900 SMITH\BOSTON/SALEM, so every pair matches: 40,000 lines against 100
// write a report of about 290 MB, and the report text grows far faster than it can be written.

#include <algorithm>
#include <cctype>
#include <cmath>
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

// The realistic collections.
const char* const kOnsets[] = {"B", "BR", "C", "CH", "CL", "D", "DR", "F", "FL", "G", "GR", "H", "J", "K",
                               "KL", "L", "M", "MC", "N", "P", "PR", "R", "S", "SCH", "SH", "SM", "ST",
                               "T", "TR", "V", "W", "WH", "Y", "Z", "", "O'", "VAN ", "DE"};
const char* const kVowels[] = {"A", "E", "I", "O", "U", "AI", "EA", "EE", "OO", "OU", "Y", "IE", "AU"};
const char* const kCodas[] = {"", "N", "NS", "R", "RS", "L", "LL", "M", "S", "SS", "T", "TT", "CK",
                              "D", "G", "NG", "RD", "RT", "RN", "LD", "X", "Z", "TH", "SH", "CH", "FF", "P",
                              "B", "K", "V"};
const char* const kEndings[] = {"", "", "", "SON", "SEN", "MAN", "ER", "S", "TON", "FORD", "WELL", "HAM",
                                "LEY", "BY", "ING", "OW", "EL", "INGTON", "BERG", "STEIN", "AUD", "ETTE",
                                "SKI", "OVA", "ELLI"};
const char* const kRegions[] = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA",
    "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ",
    "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT",
    "VA", "WA", "WV", "WI", "WY", "England", "Scotland", "Ireland", "Wales", "Germany",
    "Norway", "Sweden", "Netherlands", "North Carolina", "South Carolina"};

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

std::string Syllable(std::mt19937& random) {
  return std::string(Pick(random, kOnsets)) + Pick(random, kVowels) + Pick(random, kCodas);
}

std::string RealisticSurname(std::mt19937& random) {
  std::string name;
  const int syllables = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < syllables; ++i) name += Syllable(random);
  return name + Pick(random, kEndings);
}

// An index from 0 to size - 1 with a long tail: the name of rank r is drawn about as often as
// 1 / (r + 100), so the commonest names are each about 0.1% of the lines, the first thousand
// about a third, and most names are rare: roughly how surnames are spread in a population.
std::size_t LongTailIndex(std::mt19937& random, std::size_t size) {
  constexpr double kShift = 100;
  const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  const double rank = std::exp(u * std::log((static_cast<double>(size) + kShift) / kShift)) * kShift - kShift;
  return std::min(size - 1, static_cast<std::size_t>(rank));
}

struct RealisticPools {
  std::vector<std::string> surnames;
  std::vector<std::string> counties;
};

std::string RealisticPlace(std::mt19937& random, const RealisticPools& pools) {
  const std::size_t which = random() % pools.counties.size();
  const std::string& county = pools.counties[which];
  const std::string region = kRegions[which % std::size(kRegions)];  // a county lies in one region
  switch (random() % 8) {
    case 0: return "";
    case 1: return region;
    case 2: return county + ", " + region;
    case 3: return county + " County, " + region;
    default: return county + " Co., " + region;
  }
}

std::string RealisticSurnameLine(std::mt19937& random, const RealisticPools& pools, const NameCoding& coding) {
  std::string names = pools.surnames[LongTailIndex(random, pools.surnames.size())];
  if (random() % 6 == 0) names += "," + pools.surnames[LongTailIndex(random, pools.surnames.size())];
  std::string code = quillet::names::SurnameSoundex(names, coding);
  if (code.size() != 4) code = "    ";
  const char marks[] = " .:*";
  std::string years = "         ";
  if (random() % 10 != 0) {
    const unsigned first = 1600 + random() % 300;
    years = std::to_string(first) + marks[random() % 4] + std::to_string(first + 20 + random() % 130);
  }
  std::string line = code + " " + years + marks[random() % 4] + names;
  const std::string earliest = RealisticPlace(random, pools);
  const std::string latest = random() % 3 == 0 ? std::string() : RealisticPlace(random, pools);
  if (!earliest.empty()) line += "\\" + earliest;
  if (!latest.empty()) line += "/" + latest;
  return line;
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
    std::fprintf(stderr, "usage: match_generate FOLDER [SURNAME_LINES [COLLECTION_FILES [heavy | dense [USER_LINES]]]]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const long total = argc > 2 ? std::atol(argv[2]) : 1000000;
  const int files = argc > 3 ? std::atoi(argv[3]) : 4;
  const bool heavy = argc > 4 && std::string(argv[4]) == "heavy";
  const bool dense = argc > 4 && std::string(argv[4]) == "dense";
  const int userLines = !dense ? 3500 : argc > 5 ? std::atoi(argv[5]) : 100;
  std::mt19937 random(1994);
  NameCoding coding;

  std::vector<std::string> surnames;
  for (int i = 0; i < 20000; ++i) surnames.push_back(Surname(random));
  RealisticPools pools;
  for (int i = 0; i < 100000; ++i) pools.surnames.push_back(RealisticSurname(random));
  for (int i = 0; i < 3000; ++i) {
    std::string county = Syllable(random) + Syllable(random);
    for (std::size_t c = 1; c < county.size(); ++c) county[c] = static_cast<char>(std::tolower(county[c]));
    pools.counties.push_back(county);
  }
  const auto surnameLine = [&]() -> std::string {
    if (dense) return "S530 1850 1900 SMITH\\BOSTON/SALEM";
    return heavy ? SurnameLine(random, surnames, coding) : RealisticSurnameLine(random, pools, coding);
  };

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
      const long size = dense ? 20 : 30 + static_cast<long>(random() % 271);
      const long lines = std::min<long>(size, target - written);
      out << "Z " << lines << "\r\n";
      for (long i = 0; i < lines; ++i) out << surnameLine() << "\r\n";
      written += lines;
      out << "W 05 Jan 1994\r\n";
      if (tafel % 50 == 0) out << "--- end of a contribution\r\n";
    }
  }

  std::ofstream user(folder + "/USER.TT", std::ios::binary);
  user << "N The Benchmark User\r\nA 1 Test Road\r\nZ " << userLines << "\r\n";
  for (int i = 0; i < userLines; ++i) user << surnameLine() << "\r\n";
  user << "W 05 Jan 1994\r\n";

  // A tafel whose one line matches nothing: its run costs the reading and processing of every
  // other line and no comparison.
  std::ofstream(folder + "/NONE.TT", std::ios::binary)
      << "N Nobody\r\nZ 1\r\nQ200 1850 1850 QQQQQQ\r\nW 05 Jan 1994\r\n";

  std::ofstream(folder + "/EDITLIST.TXT", std::ios::binary)
      << "CO\r\nCOUNTY\r\nNORTH CAROLINA=NC\r\nSOUTH CAROLINA=SC\r\nST=SAINT\r\nCO=COUNTY\r\n";
  WriteConfig(folder + "/SOUNDEX.CFG", true);
  WriteConfig(folder + "/SPELLING.CFG", false);
  std::printf("%ld surname lines in %d tafels, %d files; %d user lines\n", written, tafel, files, userLines);
  return 0;
}
