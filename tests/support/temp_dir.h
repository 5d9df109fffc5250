#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillet::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Tests write their fixture files here and may chdir into it (ScopedChdir).
class TempDir {
 public:
  TempDir();
  // A fresh folder under parent instead.
  explicit TempDir(const std::filesystem::path& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Writes bytes exactly as given (CP437 text, any line ends).
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Changes the working folder for the lifetime of the object and changes back after.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::filesystem::path& to);
  ~ScopedChdir();
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::filesystem::path previous_;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// The lines, each ended with CR LF, as tafel and list files hold them.
std::string CrLf(const std::vector<std::string>& lines);

// The result of running the quillet program (QUILLET_BINARY) in a folder.
struct RunResult {
  int exitStatus = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};
// Runs `quillet args...` in `folder` with standard input from /dev/null and extra environment
// settings ("NAME=value"); the program's path comes from the QUILLET_BINARY variable.
RunResult RunQuillet(const std::filesystem::path& folder, const std::string& args,
                     const std::string& environment = "");
// The same with another copy of the program.
RunResult RunProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                     const std::string& args, const std::string& environment = "");

}  // namespace quillet::testing
