#pragma once

// ResolveDosName with the status of the file it found, for the platform's own use: saving
// looks at a file's status anyway and need not ask for it twice.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace quillet::platform {

// As ResolveDosName; known is true when the path returned was seen on the way, and status
// then holds its lstat (a symbolic link is not followed). A name found in another letter case,
// or not found at all, leaves known false.
std::string ResolveDosName(std::string_view dosName, struct stat& status, bool& known);

// True when status is of the user's own file with the owner's write permission: the user may
// write it without the system being asked, unless its file system is mounted read-only.
inline bool OwnWritable(const struct stat& status) {
  static const uid_t user = geteuid();
  return status.st_uid == user && (status.st_mode & S_IWUSR) != 0;
}

}  // namespace quillet::platform
