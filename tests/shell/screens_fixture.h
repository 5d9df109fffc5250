#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "screens/shell/interactive_session.h"
#include "support/temp_dir.h"
#include "tafel/setup_options.h"
#include "support/memory_toolkit.h"

namespace quillet::shell {

// A memory toolkit and an interactive session; the shipped documents come from the source
// tree's data folder (QUILLET_TEST_DATA).
struct Screens {
  tui::MemoryToolkit m;
  RunState state;
  RunFlags& flags = state.flags;
  tafel::SetupOptions& options = state.options;
  InteractiveSession session{m.tk, state};

  Screens() {
    options = tafel::DefaultSetupOptions();
    const char* data = std::getenv("QUILLET_TEST_DATA");
    session.dataFolder = data ? data : "";
  }
  std::string Trimmed(std::string s) const { return TrimRight(std::move(s)); }
  static std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

// The same in a fresh working folder, for a test fixture.
struct ScreensFixture : Screens {
  quillet::testing::TempDir dir;
  quillet::testing::ScopedChdir inDir{dir.Path()};
  std::string here = std::filesystem::current_path().string() + "/";
};

}  // namespace quillet::shell
