/*
 * Writes small tafels to a file one at a time, opens each with a TextFileReader and asks
 * HoldsMoreThanOneTafel about it. The answer is yes once an N line with a name follows a surname
 * line that itself came after a first name line.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "tafel/collection_check.h"

namespace quillet::tafel {
namespace {

TEST(HoldsMoreThanOneTafel, ANameLineAfterSurnameLinesStartsAnotherTafel) {
  struct Case {
    const char* what;
    const char* text;
    bool more;
  } cases[] = {
      {"one tafel", "N Ann\r\nA 1 Row\r\nS530 1800 1850 SMITH\r\nW 01 Jan 1990\r\n", false},
      {"two tafels", "N Ann\r\nS530 1800 1850 SMITH\r\nW 01 Jan 1990\r\nN Bob\r\nB600 BERRY\r\n", true},
      {"indented, as import takes them", "  N Ann\r\nS530 SMITH\r\n   N Bob  \r\n", true},
      {"a second N line in the header only", "N Ann\r\nN Bob\r\nS530 1800 1850 SMITH\r\n", false},
      {"a name line without a name after the surnames", "N Ann\r\nS530 SMITH\r\nN \r\nN\r\n", false},
      {"surname lines before any name line", "S530 SMITH\r\nN Ann\r\nB600 BERRY\r\n", false},
      {"no tafel at all", "", false},
  };
  for (const Case& c : cases) {
    quillet::testing::TempDir dir;
    dir.Write("X.TT", c.text);
    platform::TextFileReader file;
    ASSERT_EQ(file.Open((dir.Path() / "X.TT").string()), 0);
    EXPECT_EQ(HoldsMoreThanOneTafel(file), c.more) << c.what;
    // The same open reader is asked twice, since the answer must not depend on how far the first
    // call read.
    EXPECT_EQ(HoldsMoreThanOneTafel(file), c.more) << c.what << ", asked again";
  }
}

}  // namespace
}  // namespace quillet::tafel
