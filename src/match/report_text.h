#pragma once

// The text of a matching report: plain lines ended by CR LF. The report holds nothing until
// the first match of a run; then comes the report header, and for each other tafel with a
// match a block: its header lines relabelled, its matches (the other line as read when asked,
// the processed line, the user's line and an empty line each), and an end rule. Every line is
// appended by AppendReportLine.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "match/report_line.h"
#include "names/counted_string.h"
#include "platform/clock.h"

namespace quillet::match {

inline constexpr std::size_t kReportHeaderLineWidth = 76;
inline constexpr int kStoredHeaderLines = 20;

using ReportHeaderLine = names::CountedString<kReportHeaderLineWidth>;

// The lines of the report header, written when the first match of a run is found.
std::vector<std::string> ReportHeaderLines(bool includeUnprocessed, const platform::LocalTime& now);

// Header lines of another tafel as the report shows them: "N " becomes "Name         : ", a
// second line of the same letter "             : ", and so on for A T S B C D F R.
void RelabelHeaderLines(std::vector<ReportHeaderLine>& lines);

// The report header, dated now.
void AppendReportHeader(std::string& text, bool includeUnprocessed);
// The start of another tafel's block, before its first match: its stored header lines
// (relabelled), an empty line, the "Matches for this TT " rule and an empty line.
void AppendTafelBlockStart(std::string& text, const std::vector<ReportHeaderLine>& header);
// One match: the other line as read (only when includeUnprocessed), the processed line, the
// user's line and an empty line.
void AppendMatch(std::string& text, bool includeUnprocessed, std::string_view asRead, std::string_view processed,
                 std::string_view userLine);
// A match in two parts, each made once: the other line's (its line as read when
// includeUnprocessed, and its processed line), the same for every user line it matches, and the
// user line's (the line and the empty line), the same for every match of a run. A match is the
// one part followed by the other.
void AppendMatchOtherPart(std::string& text, bool includeUnprocessed, std::string_view asRead,
                          std::string_view processed);
void AppendMatchUserPart(std::string& text, std::string_view userLine);
// The end of a block: the "End of Matches for this TT " rule and two empty lines.
void AppendTafelBlockEnd(std::string& text);

}  // namespace quillet::match
