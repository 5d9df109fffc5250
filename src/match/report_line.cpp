/*
 * Passes a line on to AppendWrittenLine, first dropping any Ctrl-Z.
 */
#include "match/report_line.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/written_line.h"

namespace quillet::match {

void AppendReportLine(std::string& report, std::string_view text) {
  constexpr char kCtrlZ = 26;
  // A line without Ctrl-Z needs no copy; otherwise A, Ctrl-Z, B is rebuilt as AB in kept.
  if (std::memchr(text.data(), kCtrlZ, text.size()) == nullptr) {
    platform::AppendWrittenLine(report, text, "matching report");
    return;
  }
  std::string kept;
  std::remove_copy(text.begin(), text.end(), std::back_inserter(kept), kCtrlZ);
  platform::AppendWrittenLine(report, kept, "matching report");
}

}  // namespace quillet::match
