// Writes a family-tree file (GEDCOM 5.5.1, UTF-8) of many people, as a genealogy program
// exports a large tree: people with names, sex, birth, christening, death and burial events
// with dates in the usual forms and places of three or four parts, residences, occupations,
// source citations, notes continued over several lines and change dates; families linking them;
// about a third of the people living. The same count gives the same file.
//
//   gedcom_generate FILE [PEOPLE]   (200,000 people by default)

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// The accented names go into the file byte for byte, and the header declares CHAR UTF-8, so this
// source has to stay stored as UTF-8. The list may grow: main takes its length with sizeof.
const char* const kSurnames[] = {
    "Smith",       "Johnson",    "Williams",   "Brown",      "Jones",    "Miller",  "Davis",        "Wilson",
    "Anderson",    "Taylor",     "Thomas",     "Moore",      "Martin",   "Jackson", "Thompson",     "White",
    "Harris",      "Clark",      "Lewis",      "Robinson",   "Walker",   "Young",   "Allen",        "King",
    "Wright",      "Scott",      "Hill",       "Green",      "Adams",    "Baker",   "Nelson",       "Carter",
    "Mitchell",    "Roberts",    "Turner",     "Phillips",   "Campbell", "Parker",  "Evans",        "Edwards",
    "Collins",     "Stewart",    "Morris",     "Rogers",     "Reed",     "Cook",    "Morgan",       "Bell",
    "Murphy",      "Bailey",     "Cooper",     "Richardson", "Cox",      "Howard",  "Müller",       "Schröder",
    "Łukasiewicz", "Dvořák",     "Søndergård", "García",     "Núñez",    "O'Brien", "van der Berg", "de la Cruz",
    "MacDonald",   "Fitzgerald", "Kowalski",   "Nowak",      "Lefèvre",  "Böhm",    "Åkesson",      "Þórsson",
};
const char* const kGiven[] = {"John",      "Mary",     "William", "Elizabeth", "James",   "Sarah", "George", "Anna",
                              "Thomas",    "Margaret", "Henry",   "Catherine", "Charles", "Jane",  "Joseph", "Emma",
                              "Frederick", "Louise",   "Carl",    "Johanna",   "Jörg",    "Zoë",   "André",  "Inés"};
const char* const kTowns[] = {"Boston",  "Salem",    "Gainesville", "Springfield", "Lancaster", "York",
                              "Bremen",  "Köln",     "Kraków",      "Lyon",        "Bergen",    "Cork",
                              "Utrecht", "Göteborg", "Ely",         "Dover"};
const char* const kCounties[] = {"Suffolk County", "Essex County",  "Cooke County", "Sangamon County", "Lancashire",
                                 "Yorkshire",      "Niedersachsen", "Rheinland",    "Małopolska",      "Rhône"};
const char* const kCountries[] = {"USA",    "England", "Germany",     "Poland", "France",
                                  "Norway", "Ireland", "Netherlands", "Sweden"};
// Rare surnames are made of three syllables: 8,000 of them, so that a large tree has more
// surnames than a tafel holds.
const char* const kSyllables[] = {"Al",  "Ber", "Cor", "Dun", "El", "Fen", "Gar",  "Hol", "Is",   "Jor",
                                  "Kel", "Lan", "Mor", "Nor", "Os", "Pen", "Quin", "Ros", "Stan", "Tor"};
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Takes the array by reference so that N is its real length; a list can gain entries without any
// change here.
template <std::size_t N>
const char* Pick(const char* const (&list)[N], std::mt19937& random) {
  return list[random() % N];
}

// Half the dates (forms 5 to 9) are exact, such as 14 MAR 1820; the other forms give ABT 1820, BET
// 1820 AND 1822, MAR 1820, BEF 14 MAR 1820 or 1820 alone.
std::string Date(int year, std::mt19937& random) {
  const unsigned form = random() % 10;
  const std::string y = std::to_string(year);
  // Days stop at 28 so that each one exists in whichever month is drawn, February included. The
  // day and month are drawn even for forms that leave them out.
  const std::string day = std::to_string(1 + random() % 28) + " " + Pick(kMonths, random) + " ";
  switch (form) {
    case 0: return "ABT " + y;
    case 1: return "BET " + y + " AND " + std::to_string(year + 2);
    case 2: return std::string(Pick(kMonths, random)) + " " + y;
    case 3: return "BEF " + day + y;
    case 4: return y;
    default: return day + y;
  }
}

// Town, county and country are drawn independently, so a Polish town may lie in an English county;
// only the shape of the place is realistic. Half the places get a fourth part.
std::string Place(std::mt19937& random) {
  std::string place = std::string(Pick(kTowns, random)) + ", " + Pick(kCounties, random);
  if (random() % 2 == 0) place += ", State";
  return place + ", " + Pick(kCountries, random);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gedcom_generate FILE [PEOPLE]\n");
    return 2;
  }
  // A count that is not a number becomes 0: both loops over people and families are then skipped,
  // and the file holds just the header, the sources and the trailer.
  const long people = argc > 2 ? std::atol(argv[2]) : 200000;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  // Each draw takes the next number of this one sequence, so adding or removing a draw anywhere
  // changes all the records after it.
  std::mt19937 random(20);
  std::fputs(
      "0 HEAD\n1 SOUR GENERATOR\n2 VERS 1.0\n2 NAME Bench Tree\n1 SUBM @SUBM1@\n1 GEDC\n2 VERS 5.5.1\n"
      "2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n0 @SUBM1@ SUBM\n1 NAME Ann Keeper\n1 ADDR 1 Main Street\n"
      "2 CONT Springfield\n1 EMAIL ann@example.org\n",
      out);
  // Families of about four, in generations of 25 years from 1600 on.
  const long surnameCount = sizeof kSurnames / sizeof *kSurnames;
  for (long i = 1; i <= people; ++i) {
    // Four consecutive people share a family: 1 to 4 get F1, 5 to 8 get F2. The family loop
    // further down relies on the same grouping.
    const long family = (i - 1) / 4 + 1;
    // Multiplying before dividing spreads the people over 425 years: number 100,000 of 200,000
    // gets 1600 + 212, plus 0 to 19. Dividing first would give 0 for everyone but the last.
    const int year = 1600 + static_cast<int>((i * 425) / people) + static_cast<int>(random() % 20);
    // Surnames follow a long tail, as in real trees: a few common, many rare.
    const unsigned pick = random() % 1000;
    std::string surname = kSurnames[pick % surnameCount];
    // Four in ten people get a rare surname instead of the listed one.
    if (pick >= 600) {
      const unsigned rare = static_cast<unsigned>(random() % 8000);
      // Reads the number as three digits in base 20, so kSyllables must keep 20 entries: 4321
      // gives 1, 16 and 10, which is Ber, Quin, Kel.
      surname = std::string(kSyllables[rare % 20]) + kSyllables[rare / 20 % 20] + kSyllables[rare / 400];
      // Leaves the first capital and lowers the rest, giving Berquinkel. Working byte by byte is
      // enough because the syllables are plain ASCII; the accented surnames do not come this way.
      for (std::size_t k = 1; k < surname.size(); ++k) surname[k] = static_cast<char>(std::tolower(surname[k]));
    }
    std::fprintf(out, "0 @I%ld@ INDI\n1 NAME %s /%s/\n2 GIVN %s\n2 SURN %s\n1 SEX %c\n", i, Pick(kGiven, random),
                 surname.c_str(), Pick(kGiven, random), surname.c_str(), random() % 2 ? 'M' : 'F');
    if (random() % 10 < 8) {
      // The source number runs from 1 to 50, matching the SOUR records written at the end.
      std::fprintf(out, "1 BIRT\n2 DATE %s\n2 PLAC %s\n2 SOUR @S%ld@\n3 PAGE p. %ld\n", Date(year, random).c_str(),
                   Place(random).c_str(), 1 + i % 50, i % 400);
    } else {
      std::fprintf(out, "1 CHR\n2 DATE %s\n2 PLAC %s\n", Date(year, random).c_str(), Place(random).c_str());
    }
    // Everyone born before 1930 gets a death and burial, later people one time in three. The draw
    // happens only for the later ones.
    if (year < 1930 || random() % 3 == 0) {
      std::fprintf(out, "1 DEAT\n2 DATE %s\n2 PLAC %s\n1 BURI\n2 PLAC %s\n", Date(year + 60, random).c_str(),
                   Place(random).c_str(), Place(random).c_str());
    }
    if (random() % 4 == 0)
      std::fprintf(out, "1 OCCU Farmer\n2 DATE %d\n1 RESI\n2 PLAC %s\n", year + 30, Place(random).c_str());
    if (random() % 5 == 0) {
      std::fputs(
          "1 NOTE Went west with the family in the spring and settled near the river, where the\n"
          "2 CONC  old mill stood; later moved to town.\n2 CONT Letters kept by a cousin.\n",
          out);
    }
    std::fprintf(out, "1 FAMC @F%ld@\n1 CHAN\n2 DATE 3 MAR 2019\n3 TIME 10:11:12\n", family);
  }
  // Rounds up so that a last, partial group still has its family: 10 people make 3 families, and
  // family 3 names persons 9 and 10.
  for (long f = 1; f <= (people + 3) / 4; ++f) {
    std::fprintf(out, "0 @F%ld@ FAM\n1 HUSB @I%ld@\n1 WIFE @I%ld@\n1 MARR\n2 DATE %d\n", f, 4 * f - 3, 4 * f - 2,
                 1620 + static_cast<int>((f * 1700) / people));
  }
  for (int s = 1; s <= 50; ++s) std::fprintf(out, "0 @S%d@ SOUR\n1 TITL Parish register %d\n", s, s);
  std::fputs("0 TRLR\n", out);
  // Closing writes out what is still buffered, so a failure here, such as a full disk, must reach
  // the exit code.
  return std::fclose(out) == 0 ? 0 : 1;
}
