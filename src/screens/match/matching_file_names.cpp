#include "screens/match/matching_file_names.h"

#include <functional>
#include <string>
#include <string_view>

#include "match/matching_report.h"
#include "platform/files.h"
#include "tui/file_name_field.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::match {
namespace {

constexpr const char* kRemark = "(TT extension assumed, wildcards are allowed)";

// Row 6 holds the remark, or, from column 26 over its end, the name typed followed by
// " does not exist.".
void DrawRemark(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::ClearArea(tk, 1, 6, 80, 6, c.LightGray, c.Blue);
  tui::WriteAt(tk, 2, 6, c.LightGray, c.Blue, kRemark);
}

void DrawFileSpecScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("Matching Report Screen"), "",
                       "F1=File Directory Window    ESC=Exit to TT Edit Screen");
  tui::WriteAt(tk, 2, 4, c.LightGray, c.Blue, "Type the name of the tiny tafel file to match with and press ENTER");
  DrawRemark(tk);
  tui::WriteAt(tk, 2, 8, c.LightGray, c.Blue, "The demo folder that comes with Quillet holds GENPOOL.TXT, a small");
  tui::WriteAt(tk, 2, 9, c.LightGray, c.Blue, "collection of made-up tafels of other researchers: match your tafel");
  tui::WriteAt(tk, 2, 10, c.LightGray, c.Blue, "with it to see what a matching report looks like.");
}

// Whether the typed file specification can be matched with; may change it (".TT" added, emptied
// for a folder).
bool AcceptFileSpec(tui::Toolkit& tk, std::string& spec) {
  DrawRemark(tk);
  if (platform::HasWildcard(spec) && platform::FileExists(spec)) return true;
  if (platform::IsDirectory(spec) && tui::HasExtension(spec)) {
    const std::string folder = spec;
    spec.clear();
    tui::ShowFileNameBox(tk, " That's not a File! ", folder, " is a subdirectory!",
                "You must use a different name for the file.", true);
    return false;
  }
  tui::AddExtensionUnlessAFile(spec, ".TT");
  if (tui::NameWithoutFolders(spec) == ".TT") return false;
  if (platform::IsPlainFile(spec)) return true;
  // A wildcard that matches nothing comes here too: it is no plain file.
  tui::ShowFileNameProblem(tk, 6, spec, " does not exist.");
  return false;
}

// What the report must not overwrite: the files it is made from. Creating it empties the file
// before the run reads it, so the run would find nothing, and that file would be lost.
const char* FileInUse(const std::string& report, std::string_view matchFileSpec, std::string_view tafelFileName) {
  if (!tafelFileName.empty() && platform::IsSameFile(report, tafelFileName)) return " is the tafel you are editing!";
  for (const std::string& other : OtherFileNames(matchFileSpec)) {
    if (platform::IsSameFile(report, other)) return " is a file to match with!";
  }
  return nullptr;
}

// Whether the report may be written under the typed name; adds ".REP" to a name without one.
bool AcceptReportName(tui::Toolkit& tk, std::string& report, std::string_view matchFileSpec,
                      std::string_view tafelFileName) {
  if (!tui::HasExtension(report)) report = (report + ".REP").substr(0, tui::kFileNameCapacity);
  const std::string& name = report;
  if (const char* inUse = platform::IsPlainFile(name) ? FileInUse(name, matchFileSpec, tafelFileName) : nullptr) {
    tui::ShowFileNameBox(tk, " File in Use! ", name, inUse, "You must use a different name for the report.", true);
    return false;
  }
  if (platform::IsPlainFile(name)) {
    const tui::KeyCode answer = tui::ShowFileNameBox(tk, " File Exists! ", name, " already exists!",
                                            "Do you wish to overwrite it?  (Y/N)", false);
    return tui::UpperKey(answer) == 'Y';
  }
  if (platform::IsDirectory(name)) {
    tui::ShowFileNameBox(tk, " That's not a Filename! ", name, " is a subdirectory!",
                "You must use a different name for the file.", true);
    return false;
  }
  return true;
}

// Asks for the name on row `row` until accept takes it, with the directory window on `mask`;
// false on Esc. What is typed is remembered in the settings at once.
bool AskFileName(tui::Toolkit& tk, tui::FileName& name, int row, const char* mask,
                 std::function<bool(tui::Toolkit&, std::string&)> accept) {
  const tui::FileNameField field{.column = 2, .row = row, .mask = mask, .accept = std::move(accept)};
  return field.Run(tk, name);
}

}  // namespace

bool AskMatchFileSpec(tui::Toolkit& tk, tafel::MatchOptions& match) {
  DrawFileSpecScreen(tk);
  return AskFileName(tk, match.matchFileSpec, 5, "*.TT", AcceptFileSpec);
}

bool AskReportFileName(tui::Toolkit& tk, tafel::MatchOptions& match, std::string_view tafelFileName) {
  const auto& c = tk.scheme;
  tui::ClearArea(tk, 1, 8, 80, 10, c.LightGray, c.Blue);
  if (match.reportFileName.empty()) match.reportFileName = kDefaultReportFileName;
  tui::WriteAt(tk, 2, 8, c.LightGray, c.Blue, "Type the name of the report file to send the output to and press ENTER");
  tui::WriteAt(tk, 2, 10, c.LightGray, c.Blue, "(REP extension assumed)");
  return AskFileName(tk, match.reportFileName, 9, "*.REP", [&](tui::Toolkit& t, std::string& report) {
    return AcceptReportName(t, report, match.matchFileSpec.str(), tafelFileName);
  });
}

}  // namespace quillet::match
