#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/pending_files.h"
#include "platform/rescue_file.h"
#include "platform/resolved_name.h"

namespace quillet::platform {

namespace {

// True when the folder open as folderFd lies on a file system mounted for writing.
bool OnWritableFileSystem(int folderFd) {
  struct statvfs info;
  return fstatvfs(folderFd, &info) == 0 && (info.f_flag & ST_RDONLY) == 0;
}

// The DOS attribute of an entry of an open folder; false when it cannot be examined. On a
// writable file system, the user's own file with the owner's write permission is writable
// without asking.
bool ExamineEntry(int folderFd, const std::string& name, FoundEntry& entry, bool writableFileSystem) {
  struct stat info;
  if (fstatat(folderFd, name.c_str(), &info, 0) != 0) return false;
  std::uint8_t attribute = 0;
  if (S_ISDIR(info.st_mode)) {
    attribute = kAttrDirectory;
  } else if (S_ISREG(info.st_mode)) {
    attribute = kAttrArchive;
    const bool ownWritable = writableFileSystem && OwnWritable(info);
    if (!ownWritable && faccessat(folderFd, name.c_str(), W_OK, AT_EACCESS) != 0) attribute |= kAttrReadOnly;
  } else {
    attribute = kAttrSystem;
  }
  if (name.size() > 1 && name[0] == '.' && name != "..") attribute |= kAttrHidden;
  entry.name = name;
  entry.attribute = attribute;
  entry.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  entry.modified = info.st_mtime;
  return true;
}

// Plain and read-only files always match; the other kinds only when the mask allows them.
bool MaskAllows(std::uint8_t mask, std::uint8_t attribute) {
  // What remains is the special kinds the entry has and the mask lacks. A hidden folder therefore
  // needs both the hidden and the directory bit in the mask.
  return (attribute & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~mask) == 0;
}

}  // namespace

struct DirectorySearch::State {
  DIR* folder = nullptr;
  std::string pattern;
  std::uint8_t attributes = 0;
  // A search name without wildcards names one entry, found at First.
  bool single = false;
  bool writableFileSystem = false;  // the folder's, see ExamineEntry

  ~State() {
    if (folder != nullptr) closedir(folder);
  }
};

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() = default;

bool DirectorySearch::First(std::string_view searchName, std::uint8_t attributes, FoundEntry& entry) {
  state_ = std::make_unique<State>();
  state_->attributes = attributes;
  std::size_t cut = searchName.find_last_of("\\/");
  std::string folderName = cut == std::string_view::npos ? "." : ResolveDosName(searchName.substr(0, cut + 1));
  std::string pattern(cut == std::string_view::npos ? searchName : searchName.substr(cut + 1));
  if (pattern.empty()) return false;

  if (!HasWildcard(pattern)) {
    state_->single = true;
    std::string resolved = ResolveDosName(searchName);
    std::size_t slash = resolved.find_last_of('/');
    std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : resolved.substr(0, slash));
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool found = !name.empty() && ExamineEntry(fd, name, entry, false) && MaskAllows(attributes, entry.attribute);
    close(fd);
    return found;
  }

  state_->pattern = pattern;
  state_->folder = opendir(folderName.c_str());
  if (state_->folder == nullptr) return false;
  state_->writableFileSystem = OnWritableFileSystem(dirfd(state_->folder));
  return Next(entry);
}

bool DirectorySearch::Next(FoundEntry& entry) {
  if (!state_ || state_->single || state_->folder == nullptr) return false;
  int fd = dirfd(state_->folder);
  while (dirent* found = readdir(state_->folder)) {
    std::string name = found->d_name;
    // A save's temporary file and a rescue file are never among the files a wildcard stands for.
    if (IsSaveTemporaryName(name) || IsRescueFileName(name) || !WildcardMatch(state_->pattern, name)) continue;
    if (ExamineEntry(fd, name, entry, state_->writableFileSystem) && MaskAllows(state_->attributes, entry.attribute)) return true;
  }
  closedir(state_->folder);
  state_->folder = nullptr;
  return false;
}

std::vector<FoundEntry> ListDirectory(std::string_view searchName, std::uint8_t attributes) {
  std::vector<FoundEntry> entries;
  DirectorySearch search;
  FoundEntry entry;
  for (bool more = search.First(searchName, attributes, entry); more; more = search.Next(entry)) {
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace quillet::platform
