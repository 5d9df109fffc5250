#include "platform/processors.h"

#include <gtest/gtest.h>

#include <thread>

namespace quillet::platform {
namespace {

TEST(Processors, TheThreadsSettingIsANumberFromOneTo64) {
  const struct {
    const char* text;
    std::optional<int> threads;
  } cases[] = {
      {"1", 1}, {"2", 2}, {"12", 12}, {"64", 64}, {"07", 7},
      {"", std::nullopt}, {"0", std::nullopt}, {"65", std::nullopt}, {"100", std::nullopt},
      {"-1", std::nullopt}, {" 2", std::nullopt}, {"2x", std::nullopt}, {"four", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseThreadsSetting(c.text), c.threads) << '"' << c.text << '"';
  EXPECT_GE(AllowedProcessors(), 1);
}

// A thread keeps to the one processor asked for, and only that thread: the process and its
// other threads may still run on all of theirs. An index beyond them changes nothing.
TEST(Processors, AThreadKeepsToTheProcessorAskedForAndOnlyThatThread) {
  const int allowed = AllowedProcessors();
  for (const int index : {0, allowed - 1, allowed, 3 * allowed + 1, -1}) {
    int kept = 0;
    std::thread([&] {
      KeepToProcessor(index);
      kept = AllowedProcessors();
    }).join();
    const bool keeps = allowed > 1 && index >= 0 && index < allowed;
    EXPECT_EQ(kept, keeps ? 1 : allowed) << index;
  }
  EXPECT_EQ(AllowedProcessors(), allowed);
}

}  // namespace
}  // namespace quillet::platform
