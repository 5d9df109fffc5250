#pragma once

// The one file-name question of the program: a field of 50 positions for a name of up to 255
// characters, F1 (or AltH) for the file directory window on a mask, and the screen's own rules
// for the name typed. The load screen, the matching screen's two file questions and the GEDCOM
// file question are this field with their own mask and rules.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "names/counted_string.h"
#include "tui/keys.h"
#include "tui/toolkit.h"

namespace quillet::tui {

inline constexpr std::size_t kFileNameCapacity = 255;
using FileName = names::CountedString<kFileNameCapacity>;

struct FileNameField {
  int column = 2;
  int row = 6;
  std::string mask = "*.TT";  // what the directory window lists ("*.GED" for a GEDCOM file)
  // The screen's rules for a name typed (never empty): true takes it. The rules may change the
  // name (an extension added, the field emptied), tell the user why a name is refused, or ask a
  // question (create it? overwrite it?).
  std::function<bool(Toolkit& tk, std::string& name)> accept;
  // The field shows the name as the rules left it when they take it (the next question stands
  // on the same screen), not only when they refuse it.
  bool showTakenName = true;

  // Draws the field showing name, in the form colours of the scheme.
  void Draw(Toolkit& tk, std::string_view name) const;
  // Asks from name until the rules take one: true when they took it, false after Esc. As in
  // every form, name holds what was typed however the question ends (a screen remembers it);
  // a name picked in the directory window replaces the typed one, and ENTER then takes it.
  bool Run(Toolkit& tk, FileName& name) const;
};

// The rules the file questions share. The last part of a path (the file's own name, not its
// folders); whether that part has an extension.
std::string_view NameWithoutFolders(std::string_view name);
bool HasExtension(std::string_view name);
// The box of a refused name over rows 10 to 15: the name and what is wrong with it on row 12
// (the name shortened from the left, so that its end and the whole sentence show), the second
// line on row 13, " press any key " on the bottom border unless footer is off. Returns the key
// that closed it.
KeyCode ShowFileNameBox(Toolkit& tk, std::string_view title, std::string_view name, const std::string& problem,
                        std::string_view second, bool footer = true);
// A refused name under its field: the name (shortened from the left) and what is wrong with it in
// light red on row, from column 26 up to column 79, over whatever stood there from column 25 on.
void ShowFileNameProblem(Toolkit& tk, int row, std::string_view name, std::string_view problem);
// A name without an extension that is no file gets the extension (".TT"), within the capacity.
void AddExtensionUnlessAFile(std::string& name, std::string_view extension);

}  // namespace quillet::tui
