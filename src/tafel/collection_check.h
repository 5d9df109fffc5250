#pragma once

// Whether a file holds more than one tafel, as a collection of other people's tafels does.

#include "platform/files.h"

namespace quillet::tafel {

// True when the open file holds more than one tafel: a name line with a name ("N " and text),
// later a surname line, later another name line with a name. Import takes only the first
// tafel's header, with the surname lines of all of them, so saving such a file back would lose
// the other tafels. (A second N line in the header, before any surname line, is only an excess
// header line.) Lines are taken as import takes them, blanks at both ends dropped. The file is
// read from its start; a read error throws platform::FatalFileError.
bool HoldsMoreThanOneTafel(platform::TextFileReader& file);

}  // namespace quillet::tafel
