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

// The source tree's data folder, when the running program is the one in its build folder: the
// build folder is not laid out as an install, but the documents are there in the sources.
std::string SourceDataFolderOfBuild() {
#if defined(QUILLET_BUILD_DIR) && defined(QUILLET_SOURCE_DATA_DIR)
  const std::optional<std::string> program = platform::ProgramFolder();
  if (program && platform::IsSameFile(*program, QUILLET_BUILD_DIR) && platform::IsDirectory(QUILLET_SOURCE_DATA_DIR))
    return QUILLET_SOURCE_DATA_DIR;
#endif
  return {};
}

}  // namespace

const char* InstalledDataFolder() {
  static const std::string folder = [] {
    std::string beside = DataFolderBesideProgram();
    if (!beside.empty()) return beside;
    std::string sources = SourceDataFolderOfBuild();
    if (!sources.empty()) return sources;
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
