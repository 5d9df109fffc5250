#include "platform/rescue_file.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files.h"

namespace quillet::platform {
namespace {

constexpr int kMostRescueNumbers = 999;
constexpr std::size_t kLongestName = NAME_MAX;

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The rescue name number n (1 has no number) of a file called name, its own name shortened
// when the whole would be longer than a name may be.
std::string RescueName(std::string name, int n) {
  const std::string suffix = std::string(kRescueSuffix) + (n > 1 ? "." + std::to_string(n) : std::string());
  if (name.size() + suffix.size() > kLongestName) name.resize(kLongestName - suffix.size());
  return name + suffix;
}

// Writes a new file: 0, or the errno (EEXIST when the name is taken). Nothing is left behind
// when a write fails.
int WriteNewFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) unlink(path.c_str());
  return error;
}

}  // namespace

bool IsRescueFileName(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos && AllDigits(name.substr(dot + 1))) name = name.substr(0, dot);
  return name.size() > kRescueSuffix.size() && name.ends_with(kRescueSuffix);
}

RescueOutcome WriteRescueFile(std::string_view dosName, std::string_view bytes) {
  const std::string path = ResolveDosName(dosName);
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> folders{slash == std::string::npos ? std::string() : path.substr(0, slash + 1)};
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back(std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/"));
  }
  RescueOutcome outcome;
  outcome.errorCode = ENOENT;
  for (const std::string& folder : folders) {
    for (int n = 1; n <= kMostRescueNumbers; ++n) {
      const std::string candidate = folder + RescueName(name, n);
      outcome.errorCode = WriteNewFile(candidate, bytes);
      if (outcome.ok()) {
        outcome.path = candidate;
        return outcome;
      }
      if (outcome.errorCode != EEXIST) break;  // this folder takes no new file
    }
  }
  return outcome;
}

std::string KeepAsRescueFile(const std::string& waiting, const std::string& target) {
  const auto slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int n = 1; n <= kMostRescueNumbers; ++n) {
    const std::string candidate = folder + RescueName(name, n);
    if (link(waiting.c_str(), candidate.c_str()) == 0) {
      unlink(waiting.c_str());
      return candidate;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: renamed, once the name is seen to be free.
    if (access(candidate.c_str(), F_OK) == 0) continue;
    return rename(waiting.c_str(), candidate.c_str()) == 0 ? candidate : std::string();
  }
  return {};
}

}  // namespace quillet::platform
