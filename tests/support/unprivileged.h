#pragma once

#include <grp.h>
#include <unistd.h>

#include <filesystem>

namespace quillet::testing {

// Root may write into every file and folder, so refused writes cannot be tested as root (as in
// CI). For the lifetime of the object a root test runs as the user "nobody" instead, made owner
// of everything in `folder`, and is root again after. For any other user nothing changes.
// Active() is false when the rights could not be given up: the test then skips what needs it.
class ScopedUnprivileged {
 public:
  explicit ScopedUnprivileged(const std::filesystem::path& folder) {
    if (geteuid() != 0) {
      active_ = true;
      return;
    }
    std::error_code ec;
    lchown(folder.c_str(), nobody, nobody);
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      lchown(it->path().c_str(), nobody, nobody);
    }
    // Real and effective ids both (access() asks with the real ones); the saved ids stay root,
    // which lets the destructor take root back.
    groupCount_ = getgroups(maxGroups, groups_);
    if (groupCount_ < 0 || setgroups(0, nullptr) != 0) return;
    if (setresgid(nobody, nobody, 0) != 0 || setresuid(nobody, nobody, 0) != 0) {
      Restore();
      return;
    }
    dropped_ = true;
    active_ = access(folder.c_str(), R_OK | W_OK | X_OK) == 0;  // the path to it must be open to all
  }
  ~ScopedUnprivileged() {
    if (dropped_) Restore();
  }
  ScopedUnprivileged(const ScopedUnprivileged&) = delete;
  ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

  bool Active() const { return active_; }

 private:
  void Restore() {
    setresuid(0, 0, 0);
    setresgid(0, 0, 0);
    setgroups(static_cast<std::size_t>(groupCount_), groups_);
  }

  static constexpr uid_t nobody = 65534;
  static constexpr int maxGroups = 64;
  gid_t groups_[maxGroups] = {};
  int groupCount_ = 0;
  bool active_ = false;
  bool dropped_ = false;
};

}  // namespace quillet::testing
