// A family-tree file read and made into a tafel, the tafel saved, and the saved file imported
// again.
//
// Input: a byte of settings (the normalisation switches, living people, whether the tree goes
// into a loaded tafel), a byte for the size of the line table, the unknown place (a length byte
// and its characters), then the bytes of the GEDCOM file.
//
// What must hold: reading ends (no hang, no crash) on any bytes, and reading it in parts on
// several threads finds the same; the saved file has lines of at
// most 40 (header) and 80 characters, none holding a CR, a LF or a Ctrl-Z; the tafel holds no
// more surname lines than its table; and importing the saved file and saving it again gives the
// same bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "gedcom/family_tree.h"
#include "gedcom/tafel_from_tree.h"
#include "platform/text_encoding.h"
#include "tafel/sort_save.h"

namespace {

using namespace quillet;
using fuzz::Check;

std::string Figures(const gedcom::FamilyTree& tree) {
  return "people " + std::to_string(tree.people) + ", living " + std::to_string(tree.living) + ", without " +
         std::to_string(tree.withoutSurname) + ", skipped " + std::to_string(tree.skippedLines) + ", surnames " +
         std::to_string(tree.surnames.size()) + (tree.complete ? ", complete" : "") + ", submitter " +
         tree.submitter.name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::uint8_t tableSize = input.Byte();
  tafel::SetupOptions options;
  fuzz::SetCleaningBits(options, flags);
  const bool includeLiving = input.Bit(flags, 6);
  const bool intoLoadedTafel = input.Bit(flags, 7);
  // QUILLET.CFG gives no control characters in the unknown place.
  for (char c : input.Text()) {
    if (static_cast<unsigned char>(c) >= 32) options.unknownPlace += c;
  }
  names::NameCoding coding;
  const int capacity = tableSize >= 128 ? tafel::kMinLineCapacity + (tableSize - 128) : tafel::kMaxLineCapacity;

  const std::string bytes(input.Rest());
  gedcom::GedcomProgress quiet;
  auto read = [&](const gedcom::ReadingThreads& threads) {
    gedcom::GedcomReader reader;
    reader.OpenBytes(bytes);
    return gedcom::ReadFamilyTree(reader, "TREE.GED", includeLiving, fuzz::Today(), quiet, threads);
  };
  const gedcom::FamilyTree tree = read({1, 1});
  // Read in parts on several threads, the file gives the same tree.
  const gedcom::FamilyTree inParts = read({1 + tableSize % 4, 16});
  Check(inParts.people == tree.people && inParts.living == tree.living &&
            inParts.withoutSurname == tree.withoutSurname && inParts.skippedLines == tree.skippedLines &&
            inParts.complete == tree.complete && inParts.surnames.size() == tree.surnames.size() &&
            inParts.submitter.name == tree.submitter.name,
        "reading the file in parts gives another tree", Figures(tree) + " / " + Figures(inParts));

  tafel::TafelDocument document(capacity);
  if (intoLoadedTafel) {
    fuzz::ImportBytes(document,
                      "N Ann Keeper\r\nA 1 Road\r\nZ 2 Quillet v2.00\r\nS530 1800*1850:SMITH\\Boston/Salem\r\n"
                      "L000 1700.1750 LEE\r\nW 05 Jan 1994\r\n",
                      options, coding);
  }
  gedcom::PutTreeIntoTafel(document, tree, intoLoadedTafel, options, coding, fuzz::Today());
  Check(document.lineCount >= tafel::kFirstSurnameSlot && document.lineCount <= capacity,
        "the W line lies outside the table");

  const std::string saved = tafel::RenewedFileBytes(document, fuzz::Today());
  const std::vector<std::string> lines = fuzz::WrittenLines(saved, "the tafel made from the tree");
  for (const std::string& line : lines) {
    Check(line.size() <= tafel::kSurnameLineWidth, "a saved line is longer than 80 characters", line);
  }
  // A saved tafel whose CP437 bytes happen to form UTF-8 (the sharp s, code 225, and accented
  // letters after it, and no other high byte) is read as UTF-8 the next time, as any tafel is;
  // only its form is checked then.
  if (platform::LooksLikeUtf8(saved)) return 0;
  tafel::TafelDocument again(capacity);
  fuzz::ImportBytes(again, saved, options, coding);
  const std::string resaved = tafel::RenewedFileBytes(again, fuzz::Today());
  Check(resaved == saved, "loading the tafel made from the tree changes it",
        fuzz::Escaped(saved) + "\n--\n" + fuzz::Escaped(resaved));
  return 0;
}
