#include "shell/command_line.h"

#include "names/text.h"
#include "platform/files.h"
#include "tafel/document.h"

namespace quillet::shell {

namespace {

// word must be given in capitals, since only parameter is raised before the comparison.
bool SameIgnoringCase(const std::string& parameter, const char* word) {
  names::CaseTable plain;
  return names::UpperCase(parameter, plain) == word;
}

bool IsHelpSwitch(const std::string& p) {
  return p == "/?" || p == "?" || p == "-?" || p == "-H" || p == "--help" || SameIgnoringCase(p, "/H") ||
         SameIgnoringCase(p, "/HELP");
}

// A tafel that can be opened: a wildcard match that is neither a folder nor a device, nor one
// of the program's own files.
bool IsTafelEntry(const platform::FoundEntry& entry) {
  return (entry.attribute & (platform::kAttrDirectory | platform::kAttrVolumeLabel | platform::kAttrSystem)) == 0 &&
         !tafel::IsProgramOwnFile(entry.name);
}

// A folder SMITH does not hide SMITH.TT; a plain file SMITH is used as it is. Only a dot in
// the name itself makes an extension: "./SMITH" and "../tafels/SMITH" are SMITH.TT there.
std::string WithTafelExtension(const std::string& name) {
  const bool hasExtension = !platform::FileNamePart(name, platform::kExtensionPart).empty();
  return !hasExtension && !platform::IsPlainFile(name) ? name + ".TT" : name;
}

void TakeTafelName(const std::string& parameter, RunFlags& flags) {
  flags.tafelFileName = parameter;
  if (platform::HasWildcard(parameter)) {
    flags.wildcardPattern = parameter;
    flags.wildcardDirectory = WildcardDirectory(parameter);
    flags.wildcardGroup.clear();
    for (const platform::FoundEntry& entry : platform::ListDirectory(parameter, platform::kAttrAnyFile)) {
      if (IsTafelEntry(entry)) flags.wildcardGroup.push_back(entry.name);
    }
    if (flags.wildcardGroup.empty()) {
      flags.wildcardPattern.clear();
      return;
    }
    flags.tafelFileName = flags.wildcardDirectory + flags.wildcardGroup.front();
    flags.batchMode = true;
    flags.tafelGiven = true;
    return;
  }
  flags.tafelFileName = WithTafelExtension(parameter);
  if (platform::FileExists(flags.tafelFileName)) flags.tafelGiven = true;
}

}  // namespace

std::string WildcardDirectory(const std::string& pattern) {
  // "C:\TT\*.TT" gives "C:\TT\", "A:*.TT" gives "A:" and "*.TT" gives an empty folder.
  std::size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string::npos) cut = pattern.find(':');
  return cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
}

CommandLineRequest ParseCommandLine(const std::vector<std::string>& parameters, RunFlags& flags) {
  static constexpr std::string_view kReportDir = "/REPORTDIR=";
  static constexpr std::string_view kGedcom = "/GEDCOM=";
  std::string firstName;  // the tafel a family-tree file makes, which need not exist
  for (const std::string& p : parameters) {
    if (IsHelpSwitch(p)) return CommandLineRequest::kShowHelp;
    if (p == "--version") return CommandLineRequest::kShowVersion;
    if (SameIgnoringCase(p, "/BATCH")) {
      flags.batchMode = true;
    } else if (SameIgnoringCase(p, "/CSV")) {
      flags.writeCsv = true;
    } else if (SameIgnoringCase(p, "/KEEPFONT")) {
      // Taken and ignored: a terminal keeps its own font, so there is none to keep.
    } else if (SameIgnoringCase(p, "/MATCH")) {
      flags.matchMode = true;
      flags.batchMode = true;
    } else if (SameIgnoringCase(p, "/MONO")) {
      flags.forceMono = true;
    } else if (SameIgnoringCase(p, "/NOSAVE")) {
      flags.saveAfterBatch = false;
    } else if (p.size() > kReportDir.size() && SameIgnoringCase(p.substr(0, kReportDir.size()), "/REPORTDIR=")) {
      // As typed: on this system a folder named in capitals is another folder.
      flags.reportDirectory = p.substr(kReportDir.size());
      char last = flags.reportDirectory.back();
      if (last != '\\' && last != '/' && last != ':') flags.reportDirectory += '\\';
    } else if (p.size() >= kGedcom.size() && SameIgnoringCase(p.substr(0, kGedcom.size()), "/GEDCOM=")) {
      // Taken with nothing after it too, so the run says what is missing instead of opening
      // the screens.
      flags.gedcomFileName = p.substr(kGedcom.size());
      flags.gedcomRun = true;
      flags.batchMode = true;
    } else if (SameIgnoringCase(p, "/LIVING")) {
      flags.includeLiving = true;
    } else if (p.empty() || (p[0] == '/' && p.find('/', 1) == std::string::npos)) {
      // Unknown switches are ignored ("/REPORTDIR=" with nothing after it too).
    } else {
      if (firstName.empty()) firstName = p;
      if (!flags.tafelGiven) TakeTafelName(p, flags);
    }
  }
  if (flags.gedcomRun) {
    // One tafel, made whether or not it exists; a wildcard is kept as typed, to be refused.
    const bool single = !firstName.empty() && !platform::HasWildcard(firstName);
    flags.tafelFileName = single ? WithTafelExtension(firstName) : firstName;
    flags.tafelGiven = !firstName.empty();
    flags.wildcardPattern.clear();
    flags.wildcardGroup.clear();
  }
  return CommandLineRequest::kRun;
}

}  // namespace quillet::shell
