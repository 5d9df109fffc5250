#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace quillet::testing {

// The user and group "nobody": who the tests become when they run as root.
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs work in a forked child process that, when the tests run as root, first becomes the
// user nobody, so that file permissions bind there as they do for any user (root may write
// into read-only folders and files). Returns what work returned (0 to 254), or -1 when the
// child could not give up root or did not end normally. work must not use gtest assertions:
// the parent checks what it returns and what it left on disk. Files work must reach have to
// belong to nobody and lie where nobody can reach them (see GiveToUnprivileged), and a program
// it runs too (CopyOfProgram).
inline int RunUnprivileged(const std::function<int()>& work) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
                           setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0)) {
      _exit(255);
    }
    // The caller's temporary folder (TMPDIR) may be closed to nobody; /tmp is open to all.
    std::error_code ec;
    if (access(std::filesystem::temp_directory_path(ec).c_str(), W_OK | X_OK) != 0) setenv("TMPDIR", "/tmp", 1);
    // An exception must end the child here: left to gtest, the child would run the rest of
    // the test as well and remove the parent's folders.
    int result = 254;
    try {
      result = work();
    } catch (...) {
    }
    std::fflush(nullptr);
    _exit(result < 0 || result > 254 ? 254 : result);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

// Where to make the folders that work in RunUnprivileged reaches: the clone, its build folder
// and the temporary folder (TMPDIR) may all lie in folders nobody cannot enter (a root user's
// home folder, a mktemp -d folder), so as root they go under /tmp, which every user may enter.
inline std::filesystem::path FolderNobodyCanReach() {
  return geteuid() == 0 ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path();
}

// A copy of the program (QUILLET_BINARY) in folder, for work in RunUnprivileged that runs it:
// the build folder may be closed to nobody. Its path; empty when QUILLET_BINARY is not set.
inline std::filesystem::path CopyOfProgram(const std::filesystem::path& folder) {
  const char* binary = std::getenv("QUILLET_BINARY");
  if (binary == nullptr) return {};
  const std::filesystem::path copy = folder / "quillet";
  std::filesystem::copy_file(binary, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

// When the tests run as root, hands folder and everything below it to nobody, so that in
// RunUnprivileged they are the user's own files, bound by their own permissions. folder must
// lie where nobody can reach it (FolderNobodyCanReach).
inline void GiveToUnprivileged(const std::filesystem::path& folder) {
  if (geteuid() != 0) return;
  if (lchown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return;
  }
}

}  // namespace quillet::testing
