/*
 * Checks the batch side of a command line program that loads, sorts and saves tiny tafels: the
 * lines it prints, the status it ends with and the bytes it leaves on disk. Some tests start the
 * program through RunQuillet or RunProgram in a temporary folder with a fixed time. Others stay in
 * process: ParseCommandLine fills the flags of a RunState, and RunBatch then works on that state
 * and writes to a MemoryConsole. The in-process tests change things the whole process shares, such
 * as the working folder, the file size limit or the open file limit, so two of them must not run
 * at once in one process.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "shell/batch.h"
#include "shell/command_line.h"
#include "support/file_size_limit.h"
#include "tafel/setup_options.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "support/case_folders.h"
#include "support/program_mark.h"

namespace quillet::shell {
namespace {

namespace fs = std::filesystem;
using quillet::testing::ExpectedFilesBelow;
using quillet::testing::FilesBelow;
using quillet::testing::ReadFileBytes;
using quillet::testing::RunQuillet;
using quillet::testing::RunResult;
using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

// Fixes the date a started program writes, so a saved tafel ends in "W 05 Jan 1994" and can be
// compared byte for byte. In-process runs do not get it, and their checks stop at "W ".
const char* kToday = "QUILLET_NOW=1994-01-05T10:00";

// Each folder under fixtures/batch is one case: "in" is the starting folder, "command" the
// arguments, "stdout" the exact output and "expected" the files afterwards. A new case needs a new
// folder and no new code.
TEST(BatchFolders, SavedBytesAndConsoleLines) {
  fs::path cases = fs::path(__FILE__).parent_path() / "fixtures" / "batch";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(cases)) {
    if (!entry.is_directory()) continue;
    ++seen;
    const fs::path& folder = entry.path();
    SCOPED_TRACE(folder.filename().string());
    TempDir dir;
    // The program works on a copy, so a run that saves its tafels cannot alter the fixtures.
    fs::copy(folder / "in", dir.Path(), fs::copy_options::recursive);
    std::string command = ReadFileBytes(folder / "command");
    while (!command.empty() && command.back() == '\n') command.pop_back();

    RunResult run = RunQuillet(dir.Path(), command, kToday);
    // A case without a status file expects 0. The number is compared with its line end, so a file
    // for status 1 must hold "1" and one newline.
    std::string status = fs::exists(folder / "status") ? ReadFileBytes(folder / "status") : "0\n";
    EXPECT_EQ(std::to_string(run.exitStatus) + "\n", status) << run.err;
    EXPECT_EQ(run.out, ReadFileBytes(folder / "stdout"));

    auto expected = ExpectedFilesBelow(folder / "expected");
    auto actual = FilesBelow(dir.Path());
    // A settings file left by the run counts only where the case lists one. Any other file that is
    // missing, extra or different fails the comparison, because whole maps of names and bytes are
    // compared.
    if (!expected.count("QUILLET.CFG")) actual.erase("QUILLET.CFG");
    EXPECT_EQ(actual, expected);
  }
  // Without this check an empty fixtures folder would pass, as the loop would have compared
  // nothing.
  EXPECT_GT(seen, 0) << "no cases found in " << cases;
}

// Builds count surname lines with CR LF ends and numbered names: 3 gives NAME0, NAME1 and NAME2,
// and 0 gives an empty string.
std::string SurnameLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "X000 1850 1900 NAME" + std::to_string(i) + "\r\n";
  return lines;
}

TEST(BatchRun, TafelsTooLargeAreNotSavedCutShort) {
  TempDir dir;
  // 3502 is two lines over the limit of 3500. The import line below stops at 3500, while the
  // refusal gives the full 3502, so surplus lines are still counted though they are not kept.
  const std::string big = "N Big Tafel\r\n" + SurnameLines(3502);
  dir.Write("BIG.TT", big);
  dir.Write("OK.TT", "N Small\r\n" + SurnameLines(3));

  // The single quotes are part of the command text: they let the pattern reach the program as
  // typed instead of being expanded on the way.
  RunResult run = RunQuillet(dir.Path(), "'*.TT'", kToday);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(dir.Read("BIG.TT"), big);
  EXPECT_NE(run.out.find("Importing surname lines... 3500 Done!\nSorting surname lines... Done!\n"
                         "BIG.TT holds 3502 surname lines, more than the 3500 a tafel can hold."
                         "  Not saved: the file is left unchanged.\n\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(dir.Read("OK.TT").find("Z 3 " + kMark), std::string::npos);  // the others are still saved

  // The same tafel with /NOSAVE is a check, not a failed save: the status is 0 and the message
  // ends after "can hold." without the "Not saved" sentence. BIG is typed without its extension
  // and finds BIG.TT.
  RunResult check = RunQuillet(dir.Path(), "BIG /BATCH /NOSAVE", kToday);
  EXPECT_EQ(check.exitStatus, 0);
  EXPECT_NE(check.out.find("BIG.TT holds 3502 surname lines, more than the 3500 a tafel can hold.\n"), std::string::npos);
}

TEST(BatchRun, WildcardGroupsAreEveryPlainFileOnce) {
  TempDir dir;
  dir.Write("a.tt", "N Ann\r\nA000 1800 1800 ADAMS\r\n");
  dir.Write("B.TT", "N Bob\r\n");
  // A folder whose name fits the pattern. The blocks expected below hold no entry for it.
  dir.Write("folder.tt/inside", "x");
  dir.Write("notes.txt", "not a tafel");

  RunResult run = RunQuillet(dir.Path(), "'*.TT' /NOSAVE", kToday);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // One block per tafel, each followed by an empty line, in the folder's own order.
  std::set<std::string> blocks;
  std::size_t start = 0;
  // Cuts the output at its empty lines. The piece kept ends with the first of the two newlines,
  // and start moves past both, so after the last block it points just behind it.
  for (std::size_t end; (end = run.out.find("\n\n", start)) != std::string::npos; start = end + 2) {
    blocks.insert(run.out.substr(start, end + 1 - start));
  }
  // Equal only if the output ends with an empty line; text after the last block would leave start
  // short of the end.
  EXPECT_EQ(start, run.out.size());
  const std::string tail = "Sorting surname lines... Done!\n";
  EXPECT_EQ(blocks, (std::set<std::string>{
                        "Processing a.tt\nImporting header lines... Done!\nFile contains 2 total lines\n"
                        "Importing surname lines... 1 Done!\n" + tail,
                        "Processing B.TT\nImporting header lines... Done!\nFile contains 1 total lines\n"
                        "Importing surname lines... Done!\n" + tail}));
  EXPECT_EQ(dir.Read("B.TT"), "N Bob\r\n");

  // Without /NOSAVE a wildcard alone is a batch run that saves every tafel of the group.
  RunResult saved = RunQuillet(dir.Path(), "'*.tt'", kToday);
  EXPECT_EQ(saved.exitStatus, 0);
  EXPECT_EQ(dir.Read("B.TT"), "N Bob\r\nZ 0 " + kMark + "\r\nW 05 Jan 1994\r\n");
  // The save works the code out afresh: ADAMS gives A, then 3 for D, 5 for M and 2 for S, so A000
  // becomes A352. The places left out are filled with UNKNOWN, and the Z line gives the number of
  // surname lines.
  EXPECT_EQ(dir.Read("a.tt"), "N Ann\r\nZ 1 " + kMark + "\r\nA352 1800 1800 ADAMS\\UNKNOWN/UNKNOWN\r\nW 05 Jan 1994\r\n");
}

// A wildcard over a whole folder: only the tafels are saved. The program's own files are never
// taken; a report and notes are read but left as they were, as a collection is.
TEST(BatchRun, OnlyTafelsAreSavedAndTheProgramsOwnFilesAreNeverTaken) {
  TempDir dir;
  // Kept as a map so that the same bytes serve to write the files, to compare them after the
  // wildcard run and to compare them again after the runs that name them.
  const std::map<std::string, std::string> untouched = {
      {"QUILLET.CFG", tafel::EncodeSetupOptions(tafel::DefaultSetupOptions())},
      {"EDITLIST.TXT", "CO\r\nCOUNTY\r\n"},
      {"alphabet.dat", "Case table\r\n\x84\x94\r\n\x8e\x99\r\n"},
      {"POOL.TXT", "N Ann\r\nS530 1800 1850 SMITH\r\nN Bob\r\nJ520 1800 1850 JONES\r\n"},
      {"MATCH.REP", "Matching report\r\nS530 1800 1900 SMITH\r\n"},
      {"NOTES", "S530 1800 1900 SMITH\r\n"},  // surname lines, but neither a name line nor .TT
  };
  for (const auto& [name, bytes] : untouched) dir.Write(name, bytes);
  dir.Write("A.TT", "N Ann\r\nA352 1800 1800 ADAMS\r\n");
  dir.Write("JONES.TXT", "N Bob Jones\r\nJ520 1800 1900 JONES\r\n");  // a name line: a tafel
  dir.Write("empty.tt", "S530 1800 1900 SMITH\r\n");                  // .TT in any case: a tafel

  RunResult run = RunQuillet(dir.Path(), "'*.*'", kToday);
  // The three refusals below make the status 1, although the tafels of the same group are saved.
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  // The names must not appear in the output at all: under a wildcard these files are passed over
  // silently, not read and then refused.
  for (const char* own : {"QUILLET.CFG", "EDITLIST.TXT", "alphabet.dat"})
    EXPECT_EQ(run.out.find(own), std::string::npos) << own << "\n" << run.out;
  for (const std::string line : {"MATCH.REP holds no tiny tafel.  Not saved: the file is left unchanged.\n",
                                 "NOTES holds no tiny tafel.  Not saved: the file is left unchanged.\n",
                                 "POOL.TXT holds more than one tafel.  Not saved: the file is left unchanged.\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  for (const auto& [name, bytes] : untouched) EXPECT_EQ(dir.Read(name), bytes) << name;
  EXPECT_NE(dir.Read("A.TT").find("Z 1 " + kMark), std::string::npos);
  EXPECT_NE(dir.Read("JONES.TXT").find("Z 1 " + kMark), std::string::npos);
  EXPECT_NE(dir.Read("empty.tt").find("Z 1 " + kMark), std::string::npos);

  // Named, an own file is read like any other, and still not saved.
  for (const char* own : {"EDITLIST.TXT", "alphabet.dat", "QUILLET.CFG"}) {
    RunResult named = RunQuillet(dir.Path(), std::string(own) + " /BATCH", kToday);
    EXPECT_EQ(named.exitStatus, 1) << own;
    EXPECT_NE(named.out.find(std::string("Processing ") + own + "\n"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find(std::string(own) + " holds no tiny tafel."), std::string::npos) << named.out;
    EXPECT_EQ(dir.Read(own), untouched.at(own));
  }
  // /NOSAVE saves nothing anyway: no refusal, status 0.
  RunResult checked = RunQuillet(dir.Path(), "MATCH.REP /BATCH /NOSAVE", kToday);
  EXPECT_EQ(checked.exitStatus, 0);
  EXPECT_EQ(checked.out.find("holds no tiny tafel"), std::string::npos);
}

TEST(BatchRun, MissingTafelsHelpAndFatalErrors) {
  TempDir dir;
  // Writing a file below SMITH.TT makes SMITH.TT a folder, which the last part of this test needs
  // for its read error.
  dir.Write("SMITH.TT/inside", "a folder with a tafel's name");
  const std::string missing = "\nYou must specify a Tiny Tafel file to load!  Use QUILLET ? for help.\n\n";
  struct Case {
    const char* args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      // Nothing to do is a failure a script can see.
      {"/batch", 1, missing},
      {"-h /batch", 1, missing},       // -h is a tafel name, and there is no -h.TT
      {"'*.XYZ' /BATCH", 1, missing},  // a wildcard that matches nothing
      {"NOSUCH /BATCH", 1, missing},
      {"NOBODY /MATCH", 1, missing},
  };
  for (const Case& c : cases) {
    RunResult run = RunQuillet(dir.Path(), c.args, kToday);
    EXPECT_EQ(run.exitStatus, c.status) << c.args;
    // The whole output is compared, so these runs may print nothing besides the message.
    EXPECT_EQ(run.out, c.out) << c.args;
  }
  // Letter case matters after a hyphen: -H asks for help, while -h in the table above is taken as
  // a tafel name. Help also wins over /BATCH and ends with 0.
  for (const char* help : {"/?", "'?'", "-?", "-H", "/h", "/Help", "--help"}) {
    RunResult run = RunQuillet(dir.Path(), std::string(help) + " /BATCH", kToday);
    EXPECT_EQ(run.exitStatus, 0) << help;
    EXPECT_NE(run.out.find("Optional command line parameters:"), std::string::npos) << help;
  }
  EXPECT_FALSE(dir.Exists("QUILLET.CFG"));  // help and the missing-tafel message write nothing

  // A tafel that cannot be read ends the run with the errno and a message naming it.
  RunResult fatal = RunQuillet(dir.Path(), "SMITH.TT /BATCH", kToday);
  // The status is the errno value itself, so a script can tell this end from the 1 used for
  // refused or missing tafels.
  EXPECT_EQ(fatal.exitStatus, EISDIR);
  EXPECT_NE(fatal.err.find("SMITH.TT"), std::string::npos) << fatal.err;
  EXPECT_NE(fatal.err.find("Is a directory"), std::string::npos) << fatal.err;
}

TEST(BatchRun, ATafelSavedUnderAnotherNameIsReadAsSaved) {
  TempDir dir;
  dir.Write("A.TT", "N Ann\r\n\r\nA000 1800 1800 ADAMS\r\n");
  // The link's target is relative and is looked up in the link's own folder, so both names lead to
  // one file.
  fs::create_symlink("A.TT", dir.Path() / "B.TT");
  RunResult run = RunQuillet(dir.Path(), "'*.TT'", kToday);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Whichever name comes first, the second reads the tafel as the first saved it.
  EXPECT_NE(run.out.find("File contains 3 total lines"), std::string::npos) << run.out;
  // The first read sees 3 lines: name, empty line and surname. The save drops the empty line and
  // adds Z and W, so the second read sees 4. Two reads of 3 would mean the second name was read
  // before the first save was on disk.
  EXPECT_NE(run.out.find("File contains 4 total lines"), std::string::npos) << run.out;
  // A save through the link must change the file it points to. Putting a new file in the link's
  // place would leave A.TT and B.TT as two separate tafels.
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "B.TT"));
  // The tafel has been saved twice by now and still holds one Z and one W line: a save replaces
  // them instead of adding more.
  EXPECT_EQ(dir.Read("A.TT"), "N Ann\r\nZ 1 " + kMark + "\r\nA352 1800 1800 ADAMS\\UNKNOWN/UNKNOWN\r\nW 05 Jan 1994\r\n");
}

TEST(BatchRun, TafelsInAReadOnlyFolderAreLeftAsTheyWere) {
  // Everything the folder's user needs lies where that user can reach it, wherever the clone is.
  const fs::path reachable = quillet::testing::FolderNobodyCanReach();
  // Three folders with separate tasks: dir becomes read-only, results takes the output, and bin
  // holds the copy of the program that the other user runs.
  TempDir dir(reachable), results(reachable), bin(reachable);
  const fs::path program = quillet::testing::CopyOfProgram(bin.Path());
  const std::string one = "N One\r\nA000 1800 1800 ADAMS\r\n", two = "N Two\r\n";
  dir.Write("ONE.TT", one);
  dir.Write("TWO.TT", two);
  dir.Write("QUILLET.CFG", ReadFileBytes(fs::path(__FILE__).parent_path() / "fixtures" / "batch" / "settings-off" / "in" / "QUILLET.CFG"));
  // Read and execute let the owner list and enter the folder but not create, rename or remove
  // anything in it; replace drops the other bits. This has to follow the writes above, which
  // create files there.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  for (const TempDir* folder : {&dir, &results, &bin}) quillet::testing::GiveToUnprivileged(folder->Path());

  // Run by the folder's user (root could write into it).
  int status = quillet::testing::RunUnprivileged([&] {
    RunResult run = quillet::testing::RunProgram(program, dir.Path(), "'*.TT'", kToday);
    quillet::testing::WriteFileBytes(results.Path() / "out", run.out);
    return run.exitStatus;
  });
  EXPECT_EQ(status, 1);
  std::string out = results.Read("out");
  for (const char* name : {"ONE.TT", "TWO.TT"}) {
    // Both names must be reported, so the first refused save does not end the run.
    EXPECT_NE(out.find("Saving tiny tafel...\n" + SaveFailedLine(name, EACCES) + "\n\n"), std::string::npos) << out;
  }
  EXPECT_EQ(dir.Read("ONE.TT"), one);
  EXPECT_EQ(dir.Read("TWO.TT"), two);
  // The three are ONE.TT, TWO.TT and QUILLET.CFG.
  EXPECT_EQ(FilesBelow(dir.Path()).size(), 3u);  // no temporary file left behind
}

// The console lines of an in-process batch run.
struct MemoryConsole : platform::ProgressSink {
  std::string text;
  // Line and End close a line, Begin leaves it open: Begin("Sorting...") followed by End(" Done!")
  // gives the single line "Sorting... Done!".
  void Line(std::string_view t) override { text.append(t).append("\n"); }
  void Begin(std::string_view t) override { text.append(t); }
  // Progress counts are dropped, so the text holds finished lines without the steps in between.
  void Update(std::string_view) override {}
  void End(std::string_view t) override { text.append(t).append("\n"); }
};

// A full group of saves is committed on a helper thread while the run goes on. A tafel named
// again meanwhile, in another letter case or through a link, is read only once it is saved.
TEST(BatchRun, ATafelNamedAgainWhileItsSaveIsCommittedIsReadAsSaved) {
  TempDir dir;
  // The group holds bare file names, so the process must stand in the temporary folder while
  // RunBatch runs.
  ScopedChdir here(dir.Path());
  const std::string tafel = "N Ann\r\n\r\nA000 1800 1800 ADAMS\r\n";
  RunState state;
  state.options = tafel::DefaultSetupOptions();
  for (int i = 0; i < 64; ++i) dir.Write("T" + std::to_string(i) + ".TT", tafel);
  fs::create_symlink("T1.TT", dir.Path() / "LINK.TT");
  ASSERT_EQ(ParseCommandLine({"*.TT"}, state.flags), CommandLineRequest::kRun);
  // The parser sets the batch flags, but the group it finds comes in the folder's order. Listing
  // it by hand puts the 64 tafels first and the two repeated names last, which is what the test
  // depends on.
  state.flags.wildcardGroup.clear();
  for (int i = 0; i < 64; ++i) state.flags.wildcardGroup.push_back("T" + std::to_string(i) + ".TT");
  // Differs from T0.TT in letter case alone, so on a file system that tells case apart, comparing
  // the names as plain strings would not show that it is the same tafel.
  state.flags.wildcardGroup.push_back("t0.tt");
  state.flags.wildcardGroup.push_back("LINK.TT");

  MemoryConsole console;
  EXPECT_EQ(RunBatch(state, console), 0) << console.text;
  // Counts how often a text occurs in the console output, which the test needs because the reports
  // of 66 reads lie in one string.
  auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = console.text.find(text); at != std::string::npos; at = console.text.find(text, at + 1)) ++n;
    return n;
  };
  // 64 first reads see 3 lines and the 2 repeats see 4. If one repeat had read the old bytes, the
  // counts would be 65 and 1.
  EXPECT_EQ(count("File contains 3 total lines"), 64u);
  EXPECT_EQ(count("File contains 4 total lines"), 2u) << console.text;
  EXPECT_EQ(count("Could not save"), 0u);
  const std::string saved = dir.Read("T0.TT");
  // rfind from position 0 that returns 0 means "starts with". The check ends at "W " because the
  // date after it is that of the day the test runs.
  EXPECT_EQ(saved.rfind("N Ann\r\nZ 1 " + kMark + "\r\nA352 1800 1800 ADAMS\\UNKNOWN/UNKNOWN\r\nW ", 0), 0u) << saved;
  EXPECT_EQ(dir.Read("T1.TT"), saved);
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "LINK.TT"));
  // The link is not among the files counted, hence 64 and not 65.
  EXPECT_EQ(FilesBelow(dir.Path()).size(), 64u);  // the tafels, and no temporary file left behind
}

TEST(BatchRun, AFailedSaveIsReportedAndTheRunGoesOn) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  const std::string first = "N First\r\n", second = "N Second\r\n";
  dir.Write("ONE.TT", first);
  dir.Write("TWO.TT", second);
  RunState state;
  state.options = tafel::DefaultSetupOptions();
  ASSERT_EQ(ParseCommandLine({"*.TT"}, state.flags), CommandLineRequest::kRun);
  ASSERT_EQ(state.flags.wildcardGroup.size(), 2u);

  // Every write beyond a few bytes fails, as on a full disk.
  MemoryConsole console;
  int status;
  {
    // Four bytes are less than either tafel, so neither can be written in full. The inner block
    // lifts the limit before the expectations run and leaves status usable after it.
    quillet::testing::ScopedFileSizeLimit limit(4);
    status = RunBatch(state, console);
  }

  EXPECT_EQ(status, 1);
  EXPECT_EQ(dir.Read("ONE.TT"), first);
  EXPECT_EQ(dir.Read("TWO.TT"), second);
  for (const char* name : {"ONE.TT", "TWO.TT"}) {
    EXPECT_NE(console.text.find("Saving tiny tafel...\n" + SaveFailedLine(name, EFBIG) + "\n\n"), std::string::npos)
        << console.text;
  }
  // The loop builds its expectation with SaveFailedLine itself, so it would accept any wording;
  // this line fixes the wording.
  EXPECT_EQ(SaveFailedLine("ONE.TT", EFBIG), "Could not save ONE.TT: File too large.  The file is left unchanged.");
  EXPECT_EQ(FilesBelow(dir.Path()).size(), 2u);  // no temporary file left behind
}

TEST(CommandLine, SwitchesAndTafelNames) {
  TempDir dir;
  // Empty files are enough here, since the expectations rest on names and on whether each is a
  // file or a folder.
  dir.Write("SMITH.TT", "");
  dir.Write("A.TT", "");
  dir.Write("JONES", "");
  dir.Write("JONES.TT", "");
  dir.Write("LEE/inside", "");
  dir.Write("LEE.TT", "");
  dir.Write("tafels/x.tt", "");
  ScopedChdir here(dir.Path());

  struct Case {
    std::vector<std::string> parameters;
    // In the rows below, given is true when a named tafel or a wildcard match exists. A missing
    // name still shows up in the tafel name: -BATCH is no switch and becomes -BATCH.TT with given
    // false.
    bool batch, match, save, given;
    std::string tafel, reportDirectory;
  };
  const Case cases[] = {
      {{"SMITH", "/BATCH"}, true, false, true, true, "SMITH.TT", ""},
      {{"JONES", "/batch"}, true, false, true, true, "JONES", ""},     // a plain file JONES is used as it is
      {{"LEE", "/Batch"}, true, false, true, true, "LEE.TT", ""},      // a folder LEE does not hide LEE.TT
      {{"MISSING.TT", "A.TT"}, false, false, true, true, "A.TT", ""},  // the first name that exists wins
      {{"A.TT", "SMITH.TT"}, false, false, true, true, "A.TT", ""},
      {{"-BATCH"}, false, false, true, false, "-BATCH.TT", ""},
      {{"/match", "/nosave", "SMITH"}, true, true, false, true, "SMITH.TT", ""},
      {{"/reportdir=c:\\tt", "/BATCH"}, true, false, true, false, "", "c:\\tt\\"},  // the folder as typed
      {{"/REPORTDIR=A:"}, false, false, true, false, "", "A:"},
      {{"/REPORTDIR=", "/UNKNOWN"}, false, false, true, false, "", ""},
      {{"/ReportDir=out\\", "/MONO"}, false, false, true, false, "", "out\\"},
      {{"TAFELS\\*.TT"}, true, false, true, true, "TAFELS\\x.tt", ""},
      {{"C:*.TT"}, false, false, true, false, "C:*.TT", ""},
      {{dir.Path().string() + "/SMITH.TT", "/BATCH"}, true, false, true, true, dir.Path().string() + "/SMITH.TT", ""},
      {{"./SMITH", "/BATCH"}, true, false, true, true, "./SMITH.TT", ""},  // a dot in the folder is no extension
      {{"../" + dir.Path().filename().string() + "/A"}, false, false, true, true,
       "../" + dir.Path().filename().string() + "/A.TT", ""},
  };
  for (const Case& c : cases) {
    // Fresh flags for each row, so a switch set by one row cannot carry over to the next.
    RunFlags flags;
    std::string shown;
    for (const auto& p : c.parameters) shown += p + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(ParseCommandLine(c.parameters, flags), CommandLineRequest::kRun);
    EXPECT_EQ(flags.batchMode, c.batch);
    EXPECT_EQ(flags.matchMode, c.match);
    EXPECT_EQ(flags.saveAfterBatch, c.save);
    EXPECT_EQ(flags.tafelGiven, c.given);
    // Rows with neither a tafel given nor a name expected leave tafelFileName unchecked.
    if (c.given || !c.tafel.empty()) {
      EXPECT_EQ(flags.tafelFileName, c.tafel);
    }
    EXPECT_EQ(flags.reportDirectory, c.reportDirectory);
  }

  RunFlags flags;
  EXPECT_EQ(ParseCommandLine({"/MONO", "/KEEPFONT", "/?", "/BATCH"}, flags), CommandLineRequest::kShowHelp);
  EXPECT_TRUE(flags.forceMono);  // "/KEEPFONT" is taken without a word
  EXPECT_FALSE(flags.batchMode);  // nothing after the help switch is looked at
  EXPECT_EQ(ParseCommandLine({"-h"}, flags), CommandLineRequest::kRun);

  RunFlags group;
  ParseCommandLine({"*.tt"}, group);
  // The pattern is in small letters and still finds the capital names. JONES has no extension, LEE
  // is a folder and x.tt lies in a subfolder, so none of them belongs to the group. A set is used
  // because the folder's order is not fixed.
  EXPECT_EQ(std::set<std::string>(group.wildcardGroup.begin(), group.wildcardGroup.end()),
            (std::set<std::string>{"SMITH.TT", "A.TT", "JONES.TT", "LEE.TT"}));
  EXPECT_EQ(group.wildcardPattern, "*.tt");
  EXPECT_EQ(group.wildcardDirectory, "");
  // The directory part runs up to and including the last colon or backslash, so a file name can be
  // appended to it directly; a bare pattern has an empty one.
  EXPECT_EQ(WildcardDirectory("C:*.TT"), "C:");
  EXPECT_EQ(WildcardDirectory("C:\\TT\\*.TT"), "C:\\TT\\");
}


TEST(BatchRun, TafelsDoneBeforeAFatalErrorAreSaved) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  dir.Write("ONE.TT", "N First\r\n");
  RunState state;
  state.options = tafel::DefaultSetupOptions();
  ASSERT_EQ(ParseCommandLine({"*.TT"}, state.flags), CommandLineRequest::kRun);
  // Added after parsing, because the wildcard lists files that exist. Standing last, it is reached
  // when ONE.TT has already been processed.
  state.flags.wildcardGroup.push_back("GONE.TT");  // listed, then gone before it is read

  MemoryConsole console;
  // The error leaves RunBatch as an exception, so saves still pending must be completed before it
  // gets out; the next check finds ONE.TT already saved.
  EXPECT_THROW(RunBatch(state, console), platform::FatalFileError);
  EXPECT_NE(dir.Read("ONE.TT").find("Z 0 " + kMark), std::string::npos) << console.text;
  // One file means that neither a temporary file nor an empty GONE.TT was created.
  EXPECT_EQ(FilesBelow(dir.Path()).size(), 1u);
}

TEST(BatchRun, ManyTafelsAreSavedWithFewFilesAllowedOpen) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  // 120 tafels against the 48 open files allowed below: a run that kept a file open for each tafel
  // until the end would run out.
  for (int i = 0; i < 120; ++i) dir.Write("T" + std::to_string(i) + ".TT", "N Many\r\n");
  RunState state;
  state.options = tafel::DefaultSetupOptions();
  ASSERT_EQ(ParseCommandLine({"*.TT"}, state.flags), CommandLineRequest::kRun);

  MemoryConsole console;
  int status;
  rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
  rlimit few = previous;
  // Lowers the soft limit alone. The hard limit stays as it was, so the old value can be set again
  // without special rights.
  few.rlim_cur = 48;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  status = RunBatch(state, console);
  // Restored before the files are read back, so the checks themselves do not work under the low
  // limit.
  setrlimit(RLIMIT_NOFILE, &previous);

  EXPECT_EQ(status, 0) << console.text;
  EXPECT_EQ(console.text.find("Could not save"), std::string::npos) << console.text;
  auto files = FilesBelow(dir.Path());
  EXPECT_EQ(files.size(), 120u);
  // Looks at the start of each tafel up to "W ", as the date is that of the real day.
  for (const auto& [name, bytes] : files) EXPECT_EQ(bytes.rfind("N Many\r\nZ 0 " + kMark + "\r\nW ", 0), 0u) << name;
}

}  // namespace
}  // namespace quillet::shell
