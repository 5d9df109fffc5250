// Writes synthetic tafels for the cleaning benchmark: clean_generate FOLDER COUNT LINES [SEED]
// makes COUNT files T0001.TT ... of LINES surname lines each, with the faults import repairs
// (lower case, stray marks, surname counts, missing places and years, wrong codes, mixed line
// ends, excess header lines), in the folder, which must exist. Every name is invented.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Lower-case a to z only, and none empty: Surname capitalises by plain arithmetic and writes to
// the first letter.
const char* const kSyllables[] = {"ab", "ber", "cal", "dor", "el", "fen", "gar", "hol", "is", "jen", "kor", "lan",
                                  "mor", "nel", "ost", "pen", "quin", "ros", "sel", "tor", "ul", "ven", "wes", "yar"};
const char* const kPlaces[] = {"Millbrook", "Eastwick, Hants", "Port Alder", "Stonebridge Co., OH", "Lower Fenby",
                               "Harrow Mill", "St. Ives, Cornwall", "New Ashby, PA", "Kettering", "Oxley"};
const char kMarks[] = {' ', '.', ':', '*', 'x'};

std::string Surname(std::mt19937& random) {
  std::string name;
  int parts = 2 + static_cast<int>(random() % 2);
  for (int i = 0; i < parts; ++i) name += kSyllables[random() % std::size(kSyllables)];
  if (random() % 2) {
    for (char& c : name) c = static_cast<char>(c - 'a' + 'A');
  } else {
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  }
  return name;
}

std::string SurnameLine(std::mt19937& random) {
  // Years run from 1600 to 1899, and the latest is 0 to 119 years on, so it never precedes the
  // earliest.
  int earliest = 1600 + static_cast<int>(random() % 300);
  int latest = earliest + static_cast<int>(random() % 120);
  // The code is fixed, not worked out from the name. A missing code or year is replaced by blanks
  // of the same width, so the later columns stay in place.
  std::string line = random() % 7 ? "X123 " : "     ";
  line += random() % 9 ? std::to_string(earliest) : "    ";
  line += kMarks[random() % std::size(kMarks)];
  line += random() % 9 ? std::to_string(latest) : "    ";
  line += kMarks[random() % std::size(kMarks)];
  line += Surname(random);
  if (random() % 3 == 0) line += ", " + Surname(random);
  if (random() % 5 == 0) line += " (" + std::to_string(1 + random() % 40) + ")";
  // Two bits choose the places: 0 gives none, 1 only the one after the backslash, 2 only the one
  // after the slash, 3 both.
  int places = static_cast<int>(random() % 4);
  if (places & 1) line += std::string("\\") + kPlaces[random() % std::size(kPlaces)];
  if (places & 2) line += std::string("/") + kPlaces[random() % std::size(kPlaces)];
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: clean_generate FOLDER COUNT LINES [SEED]\n");
    return 2;
  }
  std::string folder = argv[1];
  int count = std::atoi(argv[2]);
  int lines = std::atoi(argv[3]);
  // One generator serves all files in turn, so the same arguments give the same bytes again.
  std::mt19937 random(argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1994u);
  for (int n = 1; n <= count; ++n) {
    char name[32];
    // The number is padded to four digits and simply grows beyond them: 7 gives /T0007.TT, 12345
    // gives /T12345.TT.
    std::snprintf(name, sizeof name, "/T%04d.TT", n);
    // Binary mode keeps the line ends exactly as chosen below.
    std::FILE* out = std::fopen((folder + name).c_str(), "wb");
    if (out == nullptr) {
      std::perror(name);
      return 1;
    }
    // Line ends are mixed across files, not within one: odd numbers get CR LF, even ones LF.
    const char* end = n % 2 ? "\r\n" : "\n";
    std::fprintf(out, "N keeper number %d%s", n, end);
    for (int a = 0; a < 6; ++a) std::fprintf(out, "A %d Example Road, line %d%s", n, a, end);
    std::fprintf(out, "T (555) 010-%04d%sZ %d Some Editor%s", n % 10000, end, lines, end);
    for (int i = 0; i < lines; ++i) std::fprintf(out, "%s%s", SurnameLine(random).c_str(), end);
    std::fprintf(out, "W 01 Jan 1990%s", end);
    // Buffered text may reach the disk only here, so a full disk can first show in this result.
    if (std::fclose(out) != 0) {
      std::perror(name);
      return 1;
    }
  }
  return 0;
}
