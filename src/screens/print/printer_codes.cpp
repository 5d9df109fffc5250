#include "screens/print/printer_codes.h"

#include "names/text.h"

namespace quillet::print {

std::string PrinterCodeBytes(std::string_view printerString) {
  std::string bytes;
  const int words = names::WordCount(printerString);
  for (int k = 1; k <= words; ++k) {
    // The last word comes with the blanks that end the text, which would make it no number.
    const std::string word = names::StripChar('R', ' ', names::Words(printerString, k, 1));
    bytes.push_back(static_cast<char>(names::StrToInt(word) & 0xFF));
  }
  return bytes;
}

}  // namespace quillet::print
