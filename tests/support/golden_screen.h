#pragma once

#include <string>
#include <string_view>

#include "platform/screen_buffer.h"

namespace quillet::testing {

// Golden screens: a screen drawn on the memory back end, compared as a whole with a file under
// tests/golden/ that shows it as text (one UTF-8 line per row, trailing blanks cut) and, where
// colours matter, as a grid of attributes (one letter per cell, each letter named once below the
// grid with its attribute byte). The program's version shows as "@VERSION@" in the files, so a
// new version changes no golden screen.
//
//   EXPECT_SCREEN(m.tk.screen, "load_screen_first_view", GoldenColours::shown);
//
// A difference fails the test with the lines that differ. After an intended change to a screen,
// renew its files: QUILLET_RENEW_GOLDEN=1 ctest (or the one test program), then read the diff of
// tests/golden/ before committing it.
enum class GoldenColours { ignored, shown };

// The golden form of a screen.
std::string GoldenText(const platform::ScreenBuffer& screen, GoldenColours colours);

// Empty when the screen matches tests/golden/NAME.txt; else what differs, line by line. With
// QUILLET_RENEW_GOLDEN=1 in the environment the file is written instead and the result is empty.
std::string CompareWithGolden(const platform::ScreenBuffer& screen, std::string_view name,
                              GoldenColours colours = GoldenColours::shown);
// The same with the file named by its whole path (a key-script case's screen.txt).
std::string CompareWithGoldenFile(const platform::ScreenBuffer& screen, const std::string& path,
                                  GoldenColours colours = GoldenColours::shown);

}  // namespace quillet::testing

#define EXPECT_SCREEN_FILE(screen, path, ...)                                                  \
  do {                                                                                         \
    const std::string goldenDifference_ =                                                      \
        ::quillet::testing::CompareWithGoldenFile((screen), (path)__VA_OPT__(, ) __VA_ARGS__); \
    EXPECT_TRUE(goldenDifference_.empty()) << goldenDifference_;                               \
  } while (false)

#define EXPECT_SCREEN(screen, name, ...)                                               \
  do {                                                                                 \
    const std::string goldenDifference_ =                                              \
        ::quillet::testing::CompareWithGolden((screen), (name)__VA_OPT__(, ) __VA_ARGS__); \
    EXPECT_TRUE(goldenDifference_.empty()) << goldenDifference_;                       \
  } while (false)
