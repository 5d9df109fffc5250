/*
 * Gives tests throwaway folders, a scoped working folder, whole-file reading and writing, and runs
 * of a program through the shell. RunQuillet finds the binary in the environment and passes it to
 * RunProgram, which sends both output streams to files in a TempDir of its own and reads them back
 * before that folder goes. A ScopedChdir into a TempDir belongs after it in the same scope, so
 * that the change is undone before the folder is removed.
 */
#include "support/temp_dir.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillet::testing {

namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& parent) {
  // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer; pattern
  // then holds the real path.
  std::string pattern = (parent / "quillet-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Errors go to ec, as an exception leaving a destructor would end the process.
  std::error_code ec;
  // Folders made read-only by a test must be writable again before they can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The rights are added while the iterator stands on the folder, before the next increment
    // tries to open it.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const { WriteFileBytes(path_ / name, bytes); }
std::string TempDir::Read(const std::string& name) const { return ReadFileBytes(path_ / name); }
bool TempDir::Exists(const std::string& name) const { return fs::exists(path_ / name); }

ScopedChdir::ScopedChdir(const fs::path& to) : previous_(fs::current_path()) { fs::current_path(to); }
ScopedChdir::~ScopedChdir() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RunResult RunQuillet(const fs::path& folder, const std::string& args, const std::string& environment) {
  const char* binary = std::getenv("QUILLET_BINARY");
  if (binary == nullptr) {
    RunResult result;
    result.err = "QUILLET_BINARY is not set";
    return result;
  }
  return RunProgram(binary, folder, args, environment);
}

RunResult RunProgram(const fs::path& program, const fs::path& folder, const std::string& args,
                     const std::string& environment) {
  const std::string binary = program.string();
  RunResult result;
  TempDir capture;
  std::string outFile = capture / "out";
  std::string errFile = capture / "err";
  // The shell does the cd, so the test's own working folder stays as it is. args and environment
  // are left unquoted for the shell to split into words; the paths must hold no single quote, as
  // that would end their quoting.
  std::string command = "cd '" + folder.string() + "' && env " + environment + " '" + binary + "' " + args +
                        " </dev/null >'" + outFile + "' 2>'" + errFile + "'";
  int status = std::system(command.c_str());
  // -1 means that the shell did not exit normally; a failed cd shows as a non-zero status.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFileBytes(outFile);
  result.err = ReadFileBytes(errFile);
  return result;
}

}  // namespace quillet::testing
