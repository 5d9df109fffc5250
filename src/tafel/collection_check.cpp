/*
 * Reads a file from its start with two flags as its only memory, and stops at the first name line
 * that proves a second tafel.
 */
#include "tafel/collection_check.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "tafel/document.h"
#include "tafel/import.h"

namespace quillet::tafel {

bool HoldsMoreThanOneTafel(platform::TextFileReader& file) {
  file.Rewind();
  bool nameSeen = false;          // a name line with a name
  bool surnameAfterName = false;  // and a surname line after it
  std::string read;
  while (file.ReadLine(read, kImportLineWidth)) {
    std::string_view line = read;
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    line.remove_suffix(line.size() - std::min(line.find_last_not_of(' ') + 1, line.size()));
    if (line.empty()) continue;
    if (LineKind(line) == '\0') {
      // Surname lines before the first name prove nothing: name, surname, name gives true, but
      // surname, name, name gives false.
      if (nameSeen) surnameAfterName = true;
    } else if (line.size() > 2 && line[0] == 'N' && line[1] == ' ') {
      if (surnameAfterName) return true;
      nameSeen = true;
    }
  }
  return false;
}

}  // namespace quillet::tafel
