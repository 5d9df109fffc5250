/*
 * Turns a screen into text and compares that text with a stored file. CompareWithGolden builds the
 * path and hands over to CompareWithGoldenFile, which gets the text from GoldenText and either
 * writes it, when renewal is asked for, or compares it byte for byte. Only after a mismatch are
 * both texts split into lines to report where they differ.
 */
#include "support/golden_screen.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/cp437.h"
#include "support/case_folders.h"

namespace quillet::testing {
namespace {

// The letters that stand for attributes in a grid, in the order they first appear.
constexpr std::string_view kAttributeLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&*+=?@^~<>()[]{}";

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string GoldenPath(std::string_view name) {
  return std::string(QUILLET_GOLDEN_DIR) + "/" + std::string(name) + ".txt";
}

}  // namespace

std::string GoldenText(const platform::ScreenBuffer& screen, GoldenColours colours) {
  std::string text;
  for (int row = 1; row <= platform::screenRows; ++row) {
    text += WithVersionMark(TrimRight(platform::RowTextUtf8(screen, row))) + "\n";
  }
  if (colours == GoldenColours::ignored) return text;
  // Letters go out by first appearance, row by row, so a new attribute in the top row can reletter
  // cells further down that did not change. order keeps that sequence for the legend, since the
  // map sorts by attribute byte.
  std::map<std::uint8_t, char> letters;
  std::vector<std::uint8_t> order;
  text += "-- attributes --\n";
  for (int row = 1; row <= platform::screenRows; ++row) {
    for (int col = 1; col <= platform::screenColumns; ++col) {
      const std::uint8_t attr = screen.At(col, row).attr;
      auto found = letters.find(attr);
      if (found == letters.end()) {
        // Once the letters have run out, further attributes share '!', though each still gets its
        // own legend line.
        const char letter = order.size() < kAttributeLetters.size() ? kAttributeLetters[order.size()] : '!';
        found = letters.emplace(attr, letter).first;
        order.push_back(attr);
      }
      text += found->second;
    }
    text += "\n";
  }
  for (std::uint8_t attr : order) {
    char line[48];
    // Bits 0 to 3 are the foreground, 4 to 6 the background and 7 blinking: 9F is shown as "9F
    // (colour 15 on 1, blinking)", 1F the same without the blinking.
    std::snprintf(line, sizeof line, "%c = %02X (colour %d on %d%s)\n", letters[attr], attr, attr & 15, (attr >> 4) & 7,
                  attr & 128 ? ", blinking" : "");
    text += line;
  }
  return text;
}

std::string CompareWithGolden(const platform::ScreenBuffer& screen, std::string_view name, GoldenColours colours) {
  return CompareWithGoldenFile(screen, GoldenPath(name), colours);
}

std::string CompareWithGoldenFile(const platform::ScreenBuffer& screen, const std::string& path,
                                  GoldenColours colours) {
  const std::string actual = GoldenText(screen, colours);
  // Renewal comes before the file is read, so it also creates one that is not there yet; its
  // folder must exist, as ofstream makes none. Any value but exactly "1" compares as usual.
  if (const char* renew = std::getenv("QUILLET_RENEW_GOLDEN"); renew != nullptr && std::string_view(renew) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    return out ? "" : "cannot write " + path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no golden screen " + path + " (QUILLET_RENEW_GOLDEN=1 writes it); the screen is:\n" + actual;
  std::ostringstream expectedText;
  expectedText << in.rdbuf();
  if (expectedText.str() == actual) return "";
  const std::vector<std::string> expected = Lines(expectedText.str());
  const std::vector<std::string> shown = Lines(actual);
  std::string difference = "the screen differs from " + path + " (- golden, + shown):\n";
  for (std::size_t k = 0; k < std::max(expected.size(), shown.size()); ++k) {
    const std::string want = k < expected.size() ? expected[k] : "";
    const std::string got = k < shown.size() ? shown[k] : "";
    if (want == got) continue;
    // Lines 1 to 25 are the rows, line 26 the attributes' heading, 27 to 51 their rows.
    const int line = static_cast<int>(k) + 1;
    const int rows = platform::screenRows;
    const std::string where = line <= rows           ? "row " + std::to_string(line)
                              : line <= 2 * rows + 1 ? "attributes of row " + std::to_string(line - rows - 1)
                                                     : "attribute letters";
    difference += where + ":\n- " + want + "\n+ " + got + "\n";
  }
  return difference + "(after an intended change: QUILLET_RENEW_GOLDEN=1 renews the file)";
}

}  // namespace quillet::testing
