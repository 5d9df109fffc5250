#include "shell/data_files.h"

#include <filesystem>
#include <optional>

#include "platform/files.h"

namespace quillet::shell {

namespace {

// The data folder beside the running program (bin/../share/quillet), when it has one: an
// install under another prefix than the configured one keeps its data there.
std::string DataFolderBesideProgram() {
#ifdef QUILLET_DATA_FROM_BIN
  const std::optional<std::string> program = platform::ProgramFolder();
  if (!program) return {};
  const std::string folder = (std::filesystem::path(*program) / QUILLET_DATA_FROM_BIN).lexically_normal().string();
  if (platform::IsDirectory(folder)) return folder;
#endif
  return {};
}

}  // namespace

const char* InstalledDataFolder() {
  static const std::string folder = [] {
    std::string beside = DataFolderBesideProgram();
    if (!beside.empty()) return beside;
#ifdef QUILLET_DATA_DIR
    return std::string(QUILLET_DATA_DIR);
#else
    return std::string();
#endif
  }();
  return folder.c_str();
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
