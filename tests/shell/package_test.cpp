#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/program_mark.h"

// Where the program finds its documents when it is not run from a folder that holds them: the
// program of the build folder, and the program the Debian package installs.
namespace {

namespace fs = std::filesystem;
using quillet::testing::ReadFileBytes;
using quillet::testing::TempDir;

struct ShellResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

ShellResult Shell(const std::string& command) {
  TempDir capture;
  const std::string outFile = capture / "out";
  const int status = std::system(("(" + command + ") </dev/null >'" + outFile + "' 2>&1").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(outFile)};
}

bool Have(const std::string& program) { return Shell("command -v " + program).status == 0; }

// Runs the program in an empty folder and opens ABOUT.DOC from the information menu: the
// viewer shows the document instead of saying that it cannot be found.
void ExpectItFindsItsDocuments(const std::string& binary) {
  TempDir dir;
  quillet::testing::TmuxSession tmux("LANG=C.UTF-8 TERM=tmux-256color '" + binary + "'", 80, 25, dir.Path());
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  tmux.SendKeys("6");
  const auto shows = [&](const std::string& text) { return tmux.Screen().find(text) != std::string::npos; };
  ASSERT_TRUE(tmux.WaitUntil([&] { return shows("ABOUT QUILLET v" + kVersionText) || shows("could not be found"); }))
      << tmux.Screen();
  EXPECT_TRUE(shows("ABOUT QUILLET v" + kVersionText)) << tmux.Screen();
}

TEST(DataFolder, TheBuildFoldersProgramFindsTheDocumentsOfItsSources) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("QUILLET_BINARY");
  ASSERT_TRUE(binary);
  ExpectItFindsItsDocuments(binary);
}

// cpack builds the package from the build folder; unpacked, it is the installed layout, with a
// program that runs and finds its documents, the man page and the copyright, and dependencies
// on the libraries the program is linked with.
TEST(DebianPackage, UnpacksIntoAProgramThatRunsAndFindsItsDocuments) {
  if (!Have("dpkg-deb") || !Have("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed";
  TempDir dir;
  const ShellResult built = Shell("'" QUILLET_CPACK "' -G DEB --config '" QUILLET_BUILD_DIR "/CPackConfig.cmake' -B '" +
                                  (dir / "out") + "'");
  ASSERT_EQ(built.status, 0) << built.output;
  const std::string architecture = Shell("dpkg --print-architecture").output;
  const std::string package = dir / ("out/quillet_2.00_" + architecture.substr(0, architecture.find('\n')) + ".deb");
  ASSERT_TRUE(fs::exists(package)) << built.output;

  const ShellResult depends = Shell("dpkg-deb -f '" + package + "' Depends");
  EXPECT_NE(depends.output.find("libncursesw"), std::string::npos) << depends.output;
  EXPECT_NE(depends.output.find("libstdc++"), std::string::npos) << depends.output;

  const fs::path root = dir.Path() / "root";
  ASSERT_EQ(Shell("dpkg-deb -x '" + package + "' '" + root.string() + "'").status, 0);
  for (const char* file : {"usr/bin/quillet", "usr/share/quillet/ABOUT.DOC", "usr/share/quillet/demo/PENHALLW.TT",
                           "usr/share/man/man1/quillet.1.gz", "usr/share/doc/quillet/copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  }
  const quillet::testing::RunResult version = quillet::testing::RunProgram(root / "usr/bin/quillet", dir.Path(), "--version");
  EXPECT_EQ(version.exitStatus, 0) << version.err;
  EXPECT_EQ(version.out, "Quillet 2.00\n");

  if (quillet::testing::HaveTmux()) ExpectItFindsItsDocuments((root / "usr/bin/quillet").string());
  if (Have("lintian")) {
    const ShellResult checked = Shell("lintian '" + package + "'");
    EXPECT_EQ(checked.output.find("E: "), std::string::npos) << checked.output;
  }
}

}  // namespace
