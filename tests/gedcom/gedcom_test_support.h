#pragma once

#include <string>

#include "gedcom/family_tree.h"
#include "gedcom/gedcom_reader.h"

namespace quillet::gedcom::testing {

inline const platform::LocalTime kToday{2027, 1, 2, 5, 0, 0, 6};

// The tree read from bytes held in memory.
inline FamilyTree TreeOf(const std::string& bytes, bool includeLiving = false) {
  GedcomReader reader;
  reader.OpenBytes(bytes);
  GedcomProgress quiet;
  return ReadFamilyTree(reader, "TREE.GED", includeLiving, kToday, quiet);
}

// A file: a header (with CHAR when given), then the records, then TRLR; lines end in LF.
inline std::string Gedcom(const std::string& records, const std::string& charset = "UTF-8") {
  std::string head = "0 HEAD\n1 SOUR TEST\n";
  if (!charset.empty()) head += "1 CHAR " + charset + "\n";
  return head + records + "0 TRLR\n";
}

}  // namespace quillet::gedcom::testing
