#include "shell/data_files.h"

#include "platform/files.h"

namespace quillet::shell {

const char* InstalledDataFolder() {
#ifdef QUILLET_DATA_DIR
  return QUILLET_DATA_DIR;
#else
  return "";
#endif
}

std::string FindDataFile(std::string_view name, std::string_view dataFolder) {
  if (platform::IsPlainFile(name)) return platform::ResolveDosName(name);
  if (!dataFolder.empty()) {
    std::string installed(dataFolder);
    if (installed.back() != '/') installed += '/';
    installed += name;
    if (platform::IsPlainFile(installed)) return platform::ResolveDosName(installed);
  }
  return std::string(name);
}

}  // namespace quillet::shell
