/*
 * Maps names typed the DOS way onto real POSIX paths and answers questions about the files behind
 * them. ResolveDosName is the hinge: IsSpecialFile, IsSameFile and RemoveFile hand its result
 * straight to a system call, while FileExists and IsDirectory go through a DirectorySearch. The
 * functions keep no state of their own between calls, so an answer holds only for the moment it
 * was made. Failures come back as false, an empty result or an errno.
 */
#include "platform/files.h"
#include "platform/resolved_name.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace quillet::platform {

namespace {

// Changes A to Z only, whatever the locale, so bytes from 128 up must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string JoinPath(const std::string& base, std::string_view part) {
  if (base.empty()) return std::string(part);
  if (base.back() == '/') return base + std::string(part);
  return base + "/" + std::string(part);
}

// The entry of folder that equals part without regard to case; empty when there is none.
std::string FindIgnoringCase(const std::string& folder, std::string_view part) {
  // An empty folder is what ResolveDosName has before the first part of a relative name; it stands
  // for the working folder.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (EqualsIgnoringCase(entry->d_name, part)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Plain glob matching of "*" and "?" without regard to case, with backtracking to the last "*".
bool GlobMatch(std::string_view pattern, std::string_view name) {
  // starP and starN remember the last "*" and where the name is tried after it. With "*B" on
  // "ABAB", the B at index 1 uses up the pattern too early, so the star takes one more character
  // at a time until the B at index 3 ends both.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, or a "*" in the name would match it as a plain
    // character and leave nothing to backtrack to.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// Code 0 becomes EIO, because a program ending with 0 would report success.
FatalFileError::FatalFileError(std::string name, int code)
    : std::runtime_error("fatal file error"), fileName(std::move(name)), errorCode(code == 0 ? EIO : code) {}

std::string FatalFileError::Message() const {
  return "Fatal file error " + std::to_string(errorCode) + " on " + EscapeControlBytes(fileName) + ": " +
         ErrorText(errorCode);
}

std::string EscapeControlBytes(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a byte from 128 up would otherwise be negative and index kDigits out
    // of range.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code != 127) {
      shown += c;
    } else {
      shown += "\\x";
      // High half first: byte 26 gives 1 and 10, written "\x1a".
      shown += kDigits[code >> 4];
      shown += kDigits[code & 15];
    }
  }
  return shown;
}

std::string ErrorText(int errorCode) { return std::strerror(errorCode); }

// When known comes back true, status holds the lstat of the returned path, a link described as
// itself, and the caller can spare a second call. It is false for a part matched in another letter
// case, for "." and "..", for a new name and after a trailing separator.
std::string ResolveDosName(std::string_view dosName, struct stat& status, bool& known) {
  known = false;
  std::string name(dosName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.empty()) return name;

  std::string result = name[0] == '/' ? "/" : "";
  bool resolving = true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    if (!part.empty()) {
      std::string exact = JoinPath(result, part);
      known = false;
      // Once a part is missing, nothing below it can exist, so later parts skip both the lstat and
      // the folder scan.
      if (!resolving || part == "." || part == ".." || (known = lstat(exact.c_str(), &status) == 0)) {
        result = exact;
      } else {
        std::string found = FindIgnoringCase(result, part);
        if (found.empty()) {
          resolving = false;  // from here on the name is new: keep it as given
          result = exact;
        } else {
          result = JoinPath(result, found);
        }
      }
    }
    start = end + 1;
  }
  // The loop drops empty parts, so the trailing slash is put back here. The status was taken
  // without it, and with it a link would be followed, so known is cleared.
  if (name.back() == '/') {
    known = false;
    if (result.back() != '/') result += '/';
  }
  return result;
}

std::string ResolveDosName(std::string_view dosName) {
  struct stat status;
  bool known;
  return ResolveDosName(dosName, status, known);
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (GlobMatch(pattern, name)) return true;
  // "NAME.*" also matches a name without extension, as on DOS.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    // "SMITH.*" is tried again as "SMITH", and "*.*" as "*", which matches README.
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

std::string FileNamePart(std::string_view name, int part) {
  std::size_t cut = name.find_last_of("\\/:");
  std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
  std::string_view rest = name.substr(nameStart);
  std::size_t dot = rest.rfind('.');
  // Their dots are no extension: both are names in full.
  if (rest == "." || rest == "..") dot = std::string_view::npos;
  switch (part) {
    case kDirectoryPart:
      return std::string(name.substr(0, nameStart));
    case kNamePart:
      return std::string(rest.substr(0, dot));
    case kExtensionPart:
      return dot == std::string_view::npos ? std::string() : std::string(rest.substr(dot));
    default:
      return {};
  }
}

bool FileExists(std::string_view name) {
  DirectorySearch search;
  FoundEntry entry;
  return search.First(name, kAttrAnyFile, entry);
}

bool IsDirectory(std::string_view name) {
  DirectorySearch search;
  FoundEntry entry;
  // Plain files match whatever the mask, so the attribute found must still be checked.
  return search.First(name, kAttrDirectory | kAttrHidden, entry) && (entry.attribute & kAttrDirectory) != 0;
}

bool IsPlainFile(std::string_view name) { return FileExists(name) && !IsDirectory(name); }

bool IsSpecialFile(std::string_view name) {
  struct stat info;
  if (HasWildcard(name) || stat(ResolveDosName(name).c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::optional<std::string> WorkingFolder() {
  // A path may be longer than any fixed buffer: the buffer grows until it holds the path.
  std::string path(4096, '\0');
  for (;;) {
    if (::getcwd(path.data(), path.size()) != nullptr) {
      path.resize(std::strlen(path.c_str()));
      return path;
    }
    // A larger buffer cures only ERANGE; retrying on other errors would never end.
    if (errno != ERANGE) return std::nullopt;
    path.resize(path.size() * 2);
  }
}

int FolderReadError(const std::string& folder) { return ::access(folder.c_str(), R_OK | X_OK) == 0 ? 0 : errno; }

std::optional<std::string> ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return std::nullopt;
  return program.parent_path().string();
}

bool IsSameFile(std::string_view a, std::string_view b) {
  struct stat first {}, second {};
  // Inode numbers are unique only within one file system, so the device must agree too.
  return ::stat(ResolveDosName(a).c_str(), &first) == 0 && ::stat(ResolveDosName(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int RemoveFile(std::string_view dosName) {
  return ::unlink(ResolveDosName(dosName).c_str()) == 0 ? 0 : errno;
}

}  // namespace quillet::platform
