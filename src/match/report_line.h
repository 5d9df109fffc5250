#pragma once

#include <string>
#include <string_view>

namespace quillet::match {

// Appends a line of the matching report and its CR LF to report. Lines of other people's files
// end at their CRs and LFs, but may hold a Ctrl-Z, which in the report would end the text for
// the viewer and any other reader of DOS text: such bytes are left out.
void AppendReportLine(std::string& report, std::string_view text);

}  // namespace quillet::match
