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

// Starting a thread on a processor of its own must not pin it there (nor the process, when the
// index is beyond the count): it may still run on every processor it was allowed before.
TEST(Processors, StartingOnAProcessorLeavesTheThreadFreeToMove) {
  const int allowed = AllowedProcessors();
  std::thread([&] {
    for (const int index : {0, 1, allowed - 1, allowed, 3 * allowed + 1, -1}) {
      StartOnProcessor(index);
      EXPECT_EQ(AllowedProcessors(), allowed) << index;
    }
  }).join();
  EXPECT_EQ(AllowedProcessors(), allowed);
}

}  // namespace
}  // namespace quillet::platform
