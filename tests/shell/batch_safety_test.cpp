// Batch runs under bad settings, signals, file size limits, collections and odd names: the
// user's files stay whole and the run says what it did not do.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/pending_files.h"
#include "shell/batch.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "tafel/setup_options.h"
#include "support/program_mark.h"

namespace quillet::shell {
namespace {

namespace fs = std::filesystem;
using quillet::testing::RunQuillet;
using quillet::testing::RunResult;
using quillet::testing::TempDir;

const char* kToday = "QUILLET_NOW=1994-01-05T10:00";

std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = quillet::testing::ReadFileBytes(entry.path());
  }
  return files;
}

int TemporaryFiles(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    count += platform::IsSaveTemporaryName(entry.path().filename().string()) ? 1 : 0;
  }
  return count;
}

fs::path TestData() {
  const char* data = std::getenv("QUILLET_TEST_DATA");
  return data ? fs::path(data) : fs::path();
}

// "quillet '*.*' /BATCH" in the demo folder: the collection GENPOOL.TXT is read like any file
// but not saved back as one tafel, the tafels are saved, and the status says not all was.
TEST(BatchCollections, TheDemoCollectionIsNotSavedAsOneTafel) {
  ASSERT_FALSE(TestData().empty()) << "QUILLET_TEST_DATA is not set";
  TempDir dir;
  fs::copy(TestData() / "demo", dir.Path(), fs::copy_options::recursive);
  const std::string collection = dir.Read("GENPOOL.TXT");

  RunResult run = RunQuillet(dir.Path(), "'*.*' /BATCH", kToday);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_EQ(dir.Read("GENPOOL.TXT"), collection);
  EXPECT_NE(run.out.find("Sorting surname lines... Done!\n"
                         "GENPOOL.TXT holds more than one tafel.  Not saved: the file is left unchanged.\n\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(dir.Read("ROUGH.TT").find("W 05 Jan 1994\r\n"), std::string::npos);  // the tafels are saved

  // Checking and matching it are what they were.
  RunResult check = RunQuillet(dir.Path(), "GENPOOL.TXT /BATCH /NOSAVE", kToday);
  EXPECT_EQ(check.exitStatus, 0);
  EXPECT_EQ(check.out.find("more than one tafel"), std::string::npos) << check.out;
}

// The fixed-length temporary name lets names of any length a file may have be saved.
TEST(BatchNames, NamesOf243To255BytesAreSaved) {
  TempDir dir;
  for (std::size_t length : {243u, 250u, 255u}) dir.Write(std::string(length - 3, 'N') + ".TT", "N Long\r\n");
  RunResult run = RunQuillet(dir.Path(), "'*.TT'", kToday);
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(run.out.find("Could not save"), std::string::npos) << run.out;
  std::map<std::string, std::string> files = Files(dir.Path());
  files.erase("QUILLET.CFG");
  EXPECT_EQ(files.size(), 3u);
  for (const auto& [name, bytes] : files) EXPECT_EQ(bytes, "N Long\r\nZ 0 " + kMark + "\r\nW 05 Jan 1994\r\n") << name.size();
}

// What a kill -9 leaves behind is never taken for a tafel, and a later save into the folder
// removes it once it is a minute old.
TEST(BatchNames, LeftTemporaryFilesAreNeverTafelsAndGoAtTheNextSave) {
  TempDir dir;
  dir.Write("QUILLET.CFG", tafel::EncodeSetupOptions(tafel::DefaultSetupOptions()));  // nothing to create
  dir.Write("A.TT", "N Ann\r\n");
  dir.Write(".quillet-save-Old123", "N Left Behind\r\n");
  dir.Write(".quillet-save-New123", "N Just Written\r\n");
  fs::last_write_time(dir.Path() / ".quillet-save-Old123", fs::file_time_type::clock::now() - std::chrono::minutes(5));

  RunResult check = RunQuillet(dir.Path(), "'*' /NOSAVE", kToday);
  EXPECT_EQ(check.exitStatus, 0);
  EXPECT_EQ(check.out.find("quillet-save"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("Processing A.TT\n"), std::string::npos) << check.out;
  EXPECT_EQ(TemporaryFiles(dir.Path()), 2);

  RunResult save = RunQuillet(dir.Path(), "'*.*'", kToday);
  EXPECT_EQ(save.exitStatus, 0);
  EXPECT_EQ(save.out.find("quillet-save"), std::string::npos) << save.out;
  EXPECT_FALSE(dir.Exists(".quillet-save-Old123"));
  EXPECT_EQ(dir.Read(".quillet-save-New123"), "N Just Written\r\n");
}

// Runs the program in folder with the given arguments and sends it the signal once ready()
// holds; returns the wait status.
template <typename Ready>
int RunSignalledWhen(const fs::path& folder, const std::vector<std::string>& arguments, Ready ready, int sig) {
  const char* binary = std::getenv("QUILLET_BINARY");
  if (binary == nullptr) return -1;
  std::vector<char*> argv{const_cast<char*>(binary)};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(100);
    setenv("QUILLET_NOW", "1994-01-05T10:00", 1);
    execv(binary, argv.data());
    _exit(101);
  }
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ready() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(child, sig);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Sent once a save is waiting for its rename (a temporary file is there).
int RunSignalledWhileSaving(const fs::path& folder, const std::string& pattern, int sig) {
  return RunSignalledWhen(folder, {pattern}, [&] { return TemporaryFiles(folder) > 0; }, sig);
}

// Ctrl-C, a kill and a closed terminal during a batch run: the saves that were waiting are
// dropped with their temporary files, every tafel is whole (as it was, or saved), and the run
// ends with the signal's usual status.
TEST(BatchSignals, EndingARunLeavesNoTemporaryFileAndNoTornTafel) {
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "A000 1800 1800 ADAMS\r\n";
  const std::string original = "N Many\r\n" + lines;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    for (int i = 0; i < 800; ++i) dir.Write("T" + std::to_string(i) + ".TT", original);
    const int status = RunSignalledWhileSaving(dir.Path(), "*.TT", sig);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run was not ended by the signal: " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(TemporaryFiles(dir.Path()), 0);
    int saved = 0;
    for (const auto& [name, bytes] : Files(dir.Path())) {
      if (name == "QUILLET.CFG") continue;
      const bool whole = bytes == original || bytes.rfind("N Many\r\nZ 30 " + kMark + "\r\n", 0) == 0;
      EXPECT_TRUE(whole) << name;
      saved += bytes == original ? 0 : 1;
    }
    EXPECT_LT(saved, 800);  // the signal came before the end
  }
}

// A matching run ended by a signal while it writes its report leaves no report cut off half
// way, whether it wrote a new file or over the report of an earlier run; its tafel is kept.
TEST(BatchSignals, EndingAMatchingRunRemovesTheReportItWasWriting) {
  // Each line of the collection meets 3,000 of the user's lines of its code, of which one
  // matches: the run takes a while, and its report grows all the time.
  std::string user = "N Ann\r\nS530 1900 1900 SMITH\r\n";
  for (int i = 0; i < 3000; ++i) user += "S530 1700 1700 SMITH\r\n";
  std::string collection = "N Other\r\nZ 200000\r\n";
  for (int i = 0; i < 200000; ++i) collection += "S530 1900 1900 SMITH\r\n";
  tafel::SetupOptions options = tafel::DefaultSetupOptions();
  options.match.compareYears = true;
  for (const bool oldReport : {false, true}) {
    SCOPED_TRACE(oldReport ? "over an old report" : "a new report");
    TempDir dir;
    dir.Write("ANN.TT", user);
    dir.Write("OTHER.TXT", collection);
    dir.Write("QUILLET.CFG", tafel::EncodeSetupOptions(options));
    const std::string old(2 << 20, 'x');
    if (oldReport) dir.Write("MATCH.REP", old);
    const auto writing = [&] {
      std::string start(1, 'x');
      const int fd = open((dir.Path() / "MATCH.REP").c_str(), O_RDONLY);
      if (fd < 0) return false;
      const bool read = ::read(fd, start.data(), 1) == 1;
      close(fd);
      return read && start != "x";
    };
    const int status = RunSignalledWhen(dir.Path(), {"ANN", "/MATCH", "/NOSAVE"}, writing, SIGTERM);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run was not ended by the signal: " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(dir.Exists("MATCH.REP"));
    EXPECT_EQ(dir.Read("ANN.TT"), user);
  }
}

// Under "ulimit -f" a tafel too large to save is a failed save like any other, and the run
// goes on; a report too large is the fatal file error of its file. The program itself copes
// with the limit's signal: the limit is set for it as the shell's ulimit would.
TEST(BatchSignals, AFileSizeLimitFailsTheSaveAndTheRunGoesOn) {
  TempDir dir;
  std::string big = "N Big\r\n";
  for (int i = 0; i < 400; ++i) big += "B000 1800 1800 BIGNAME" + std::to_string(i) + "\r\n";
  dir.Write("BIG.TT", big);
  dir.Write("A.TT", "N Ann\r\n");
  dir.Write("Z.TT", "N Zed\r\n");
  RunResult run;
  {
    quillet::testing::ScopedFileSizeLimit limit(4096);
    run = RunQuillet(dir.Path(), "'*.TT'", kToday);
  }
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.out.find("Saving tiny tafel...\nCould not save BIG.TT: File too large.  The file is left unchanged.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(dir.Read("BIG.TT"), big);
  EXPECT_EQ(dir.Read("A.TT"), "N Ann\r\nZ 0 " + kMark + "\r\nW 05 Jan 1994\r\n");
  EXPECT_EQ(dir.Read("Z.TT"), "N Zed\r\nZ 0 " + kMark + "\r\nW 05 Jan 1994\r\n");
  EXPECT_EQ(TemporaryFiles(dir.Path()), 0);

  std::string collection;
  for (int i = 0; i < 100; ++i) collection += "N Other " + std::to_string(i) + "\r\nZ 1\r\nA000 1800 1800 ANN\r\n";
  dir.Write("OTHER.TXT", collection);
  dir.Write("ANN.TT", "N Ann\r\nA000 1800 1800 ANN\r\n");
  RunResult match;
  {
    quillet::testing::ScopedFileSizeLimit limit(4096);
    match = RunQuillet(dir.Path(), "ANN /MATCH", kToday);
  }
  EXPECT_EQ(match.exitStatus, EFBIG) << match.out;
  EXPECT_NE(match.err.find("Fatal file error 27 on MATCH.REP: File too large"), std::string::npos) << match.err;
  EXPECT_EQ(dir.Read("ANN.TT"), "N Ann\r\nA000 1800 1800 ANN\r\n");
  EXPECT_FALSE(dir.Exists("MATCH.REP")) << "a report not written whole is removed";
  EXPECT_EQ(TemporaryFiles(dir.Path()), 0);
}

// A fifo among the files a batch run matches with is not waited on: it is named and skipped, and
// the run goes on with the others.
TEST(BatchSignals, AFifoAmongTheOtherFilesIsNamedAndSkipped) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.Path() / "PIPE.TXT").c_str(), 0600), 0);
  dir.Write("OTHER.TXT", "N Other\r\nZ 1\r\nA000 1800 1800 ANN\r\n");
  dir.Write("ANN.TT", "N Ann\r\nA000 1800 1800 ANN\r\n");
  const RunResult run = RunQuillet(dir.Path(), "ANN /MATCH /NOSAVE", kToday);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("PIPE.TXT is not a plain file: skipped\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Matching with OTHER.TXT"), std::string::npos) << run.out;
}

// A QUILLET_NOW that is no time is refused before anything is read or written, so a run meant
// to be repeated never takes the real clock unnoticed.
TEST(BatchSettings, AMalformedQuilletNowIsRefused) {
  TempDir dir;
  dir.Write("SMITH.TT", "N Sam\r\n");
  for (const char* setting : {"garbage", "2024-13-40T25:61"}) {
    RunResult run = RunQuillet(dir.Path(), "SMITH /BATCH", std::string("QUILLET_NOW=") + setting);
    EXPECT_EQ(run.exitStatus, 2) << setting;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              std::string("Quillet: QUILLET_NOW must be a time written YYYY-MM-DDTHH:MM, not \"") + setting + "\".\n");
  }
  EXPECT_EQ(Files(dir.Path()), (std::map<std::string, std::string>{{"SMITH.TT", "N Sam\r\n"}}));  // not even QUILLET.CFG
  EXPECT_EQ(RunQuillet(dir.Path(), "SMITH /BATCH", "QUILLET_NOW=").exitStatus, 0);  // empty: the real clock
}

// A fatal file error names the file with its control bytes escaped, never an empty name.
TEST(BatchSettings, FatalErrorsShowControlBytesOfTheName) {
  TempDir dir;
  fs::create_directory(dir.Path() / "\x01" "BAD.TT");
  RunResult run = RunQuillet(dir.Path(), "\"$(printf '\\001BAD.TT')\" /BATCH", kToday);
  EXPECT_EQ(run.exitStatus, EISDIR);
  EXPECT_NE(run.err.find("Fatal file error 21 on \\x01BAD.TT: Is a directory"), std::string::npos) << run.err;
}

// The case table is the user's setting: read from the working folder only, never from the data
// folder of an installed program, so one build saves the same bytes wherever it is installed.
TEST(BatchSettings, TheCaseTableComesFromTheWorkingFolderOnly) {
  ASSERT_FALSE(TestData().empty());
  const char* binary = std::getenv("QUILLET_BINARY");
  ASSERT_NE(binary, nullptr);
  TempDir install, dir;
  fs::create_directories(install.Path() / "bin");
  fs::create_directories(install.Path() / "share" / "quillet");
  fs::copy_file(binary, install.Path() / "bin" / "quillet");
  fs::copy_file(TestData() / "ALPHABET.DAT", install.Path() / "share" / "quillet" / "ALPHABET.DAT");

  tafel::SetupOptions options = tafel::DefaultSetupOptions();
  options.stripHighAscii = false;  // the accented letters stay, to be upper-cased or not
  dir.Write("QUILLET.CFG", tafel::EncodeSetupOptions(options));
  const std::string tafel = "N Ann\r\nM460 1800 1800 M\x81LLER,M\x81ller\r\n";
  const auto saved = [&] {
    dir.Write("ANN.TT", tafel);
    RunResult run = quillet::testing::RunProgram(install.Path() / "bin" / "quillet", dir.Path(), "ANN /BATCH", kToday);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string bytes = dir.Read("ANN.TT");
    const std::size_t start = bytes.find("1800 1800 ");
    return start == std::string::npos ? bytes : bytes.substr(start + 10, 13);
  };
  EXPECT_EQ(saved(), "M\x81LLER,M\x81LLER");  // the installed table is not used
  fs::copy_file(TestData() / "ALPHABET.DAT", dir.Path() / "ALPHABET.DAT");
  EXPECT_EQ(saved(), "M\x9aLLER,M\x9aLLER");  // a copy in the tafel's folder is
}

}  // namespace
}  // namespace quillet::shell
