#include "platform/processors.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillet::platform
