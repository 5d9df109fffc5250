// What a save leaves behind when the program is ended half way, and the lines it writes.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/pending_files.h"
#include "platform/written_line.h"
#include "support/temp_dir.h"
#include "support/program_mark.h"

namespace quillet::platform {
namespace {

namespace fs = std::filesystem;
using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

std::set<std::string> FolderNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

std::set<std::string> TemporaryNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const std::string& name : FolderNames(folder)) {
    if (IsSaveTemporaryName(name)) names.insert(name);
  }
  return names;
}

TEST(SaveTemporaryNames, AreOfFixedLengthAndNoWildcardFindsThem) {
  const struct {
    const char* name;
    bool temporary;
  } cases[] = {
      {".quillet-save-aB3xY9", true},   {".quillet-save-abcde", false}, {".quillet-save-abcdefg", false},
      {".quillet-save-ab_def", false},  {"quillet-save-abcdef", false}, {".SMITH.TT.save-abcdef", false},
      {".quillet-save-ABCDEF.TT", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSaveTemporaryName(c.name), c.temporary) << c.name;

  // A file whose name is as long as a name may be still saves: the temporary name does not
  // grow with it. While the save waits, no wildcard finds its temporary file.
  TempDir dir;
  const std::string longName = std::string(252, 'L') + ".TT";
  dir.Write(longName, "old");
  ScopedChdir here(dir.Path());
  SaveGroup group;
  ASSERT_TRUE(group.Add(longName, "new").ok());
  ASSERT_EQ(TemporaryNames(dir.Path()).size(), 1u);
  for (const char* pattern : {"*", "*.*", ".*", "?*", ".QUILLET-SAVE-*"}) {
    const std::vector<FoundEntry> found = ListDirectory(pattern, kAttrAnyFile);
    for (const FoundEntry& entry : found) EXPECT_FALSE(IsSaveTemporaryName(entry.name)) << pattern;
  }
  EXPECT_TRUE(group.Commit().empty());
  EXPECT_EQ(dir.Read(longName), "new");
  EXPECT_EQ(FolderNames(dir.Path()), std::set<std::string>{longName});
}

// A kill -9 leaves a temporary file behind. The next save into that folder removes such files
// once they are a minute old: only names of the temporary form that are plain files of this
// user, and none in other folders.
TEST(SaveTemporaryNames, LeftoversOlderThanAMinuteGoAtTheNextSave) {
  TempDir dir;
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const char* name : {".quillet-save-OLD001", ".quillet-save-OLD002", "sub/.quillet-save-OLD003",
                           ".quillet-save-NEW001", "x.quillet-save-OLD004", "SMITH.TT"}) {
    dir.Write(name, "left");
    if (std::string(name).find("OLD") != std::string::npos) fs::last_write_time(dir.Path() / name, old);
  }
  fs::create_directory(dir.Path() / ".quillet-save-OLDDIR");
  fs::last_write_time(dir.Path() / ".quillet-save-OLDDIR", old);
  ScopedChdir here(dir.Path());

  ASSERT_TRUE(SaveFileSafely("SMITH.TT", "saved").ok());
  EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{".quillet-save-NEW001", "x.quillet-save-OLD004", "SMITH.TT",
                                                             "sub", ".quillet-save-OLDDIR"}));
  EXPECT_TRUE(dir.Exists("sub/.quillet-save-OLD003"));
  EXPECT_EQ(dir.Read("SMITH.TT"), "saved");
}

// A child process that saves into dir, runs work and reports how it ended.
int EndOfChild(const fs::path& dir, const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(100);
    work();
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Ctrl-C, a kill and a closed terminal end a run that saves with the signal's own status, and
// the temporary files of the saves not yet renamed are gone: the files are as they were.
TEST(PendingFiles, EndingSignalsRemoveThemAndEndWithTheSignal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    dir.Write("A.TT", "old a");
    dir.Write("B.TT", "old b");
    const int status = EndOfChild(dir.Path(), [sig] {
      ScopedSaveSignals signals;
      SaveGroup group;
      if (!group.Add("A.TT", "new a").ok() || !group.Add("B.TT", "new b").ok()) _exit(101);
      kill(getpid(), sig);
      pause();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"A.TT", "B.TT"}));
    EXPECT_EQ(dir.Read("A.TT"), "old a");
    EXPECT_EQ(dir.Read("B.TT"), "old b");
  }
}

// The signal may come to any thread, at any moment of a save: no temporary file is left, and
// the file is whole, old or new.
TEST(PendingFiles, ASignalInTheMiddleOfSavesOnAnotherThreadLeavesNoTemporaryFile) {
  const std::string newBytes(200000, 'n');
  for (int round = 0; round < 20; ++round) {
    TempDir dir;
    dir.Write("C.TT", "old");
    const int status = EndOfChild(dir.Path(), [&] {
      ScopedSaveSignals signals;
      std::atomic<int> saved{0};
      std::thread saver([&] {
        // This thread holds the signal back, so it comes to the other one while saves go on.
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &ending, nullptr);
        for (;;) {
          SaveFileSafely("C.TT", newBytes);
          ++saved;
        }
      });
      while (saved < round) std::this_thread::yield();
      kill(getpid(), SIGTERM);
      for (;;) pause();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(FolderNames(dir.Path()), std::set<std::string>{"C.TT"}) << round;
    const std::string bytes = dir.Read("C.TT");
    EXPECT_TRUE(bytes == "old" || bytes == newBytes) << round;
  }
}

// A signal while a group is committed on the helper thread, one of its saves in place (a file
// with two names, copied into), at a moment of the commit or just as the copy has begun: no
// temporary file is left, and every file is whole, old or new.
TEST(PendingFiles, ASignalDuringACommitInFlightLeavesEveryFileWhole) {
  const std::string oldBig(2 << 20, 'o'), newBig(2 << 20, 'n');
  const char* small[] = {"A.TT", "B.TT", "C.TT", "D.TT"};
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const bool whenCopying = round < 4;
    TempDir dir;
    dir.Write("BIG.TT", oldBig);
    fs::create_hard_link(dir.Path() / "BIG.TT", dir.Path() / "BIG.OTHER");
    for (const char* name : small) dir.Write(name, "old");
    const int status = EndOfChild(dir.Path(), [&] {
      ScopedSaveSignals signals;
      SaveGroup group(5);
      if (!group.Add("A.TT", "new").ok() || !group.Add("B.TT", "new").ok() || !group.Add("BIG.TT", newBig).ok() ||
          !group.Add("C.TT", "new").ok() || !group.Add("D.TT", "new").ok()) {
        _exit(101);
      }
      const int big = open("BIG.OTHER", O_RDONLY);
      group.CommitInBackground();
      if (whenCopying) {
        char first = 'o';
        while (first == 'o' && pread(big, &first, 1, 0) == 1) {
        }
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(1000 * (round - 4)));
      }
      kill(getpid(), SIGTERM);  // handled on this thread: the helper holds the signals back
      for (;;) pause();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"A.TT", "B.TT", "C.TT", "D.TT", "BIG.TT", "BIG.OTHER"}));
    const std::string big = dir.Read("BIG.TT");
    EXPECT_TRUE(big == oldBig || big == newBig) << big.size() << " bytes, " << std::count(big.begin(), big.end(), 'n')
                                                << " of them new";
    if (whenCopying) {
      EXPECT_EQ(big, newBig);  // the copy had begun: it was finished before the program ended
    }
    EXPECT_EQ(dir.Read("BIG.OTHER"), big);
    for (const char* name : small) {
      const std::string bytes = dir.Read(name);
      EXPECT_TRUE(bytes == "old" || bytes == "new") << name << ": " << bytes;
    }
  }
}

// Under nohup, or in a background job, a signal that was ignored stays ignored.
TEST(PendingFiles, SignalsIgnoredBeforeStayIgnored) {
  TempDir dir;
  const int status = EndOfChild(dir.Path(), [] {
    signal(SIGHUP, SIG_IGN);
    ScopedSaveSignals signals;
    raise(SIGHUP);
    _exit(7);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(WrittenLines, HoldNoLineEndsAndNoCtrlZ) {
  const struct {
    std::string text;
    bool refused;
  } cases[] = {
      {"S530 1850 1900 SMITH\\Boston/Salem", false},
      {std::string("\0\x01\x1b\x7f\xff", 5), false},  // other control bytes are only odd
      {"A\rB", true}, {"A\nB", true}, {"SMITH\\X\x1aY", true}, {"\r\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(HoldsLineBreak(c.text), c.refused) << EscapeControlBytes(c.text);

  std::string bytes;
  AppendWrittenLine(bytes, "Z 0 " + kMark, "tafel");
  EXPECT_EQ(bytes, "Z 0 " + kMark + "\r\n");
#ifdef NDEBUG
  GTEST_SKIP() << "the line check is made in builds with assertions (Debug, sanitizers)";
#else
  EXPECT_DEATH(AppendWrittenLine(bytes, "SMITH\\X\x1aY", "tafel"),
               "a line about to be written to the tafel holds a CR, LF or Ctrl-Z: \"SMITH.X.x1aY\"");
#endif
}

}  // namespace
}  // namespace quillet::platform
