// Times the edit screen key by key: edit_bench [SURNAME_LINES [KEYS]] drives the edit screen in
// the memory back end through KEYS scripted keys (10,000) on a generated tafel of
// SURNAME_LINES surname lines (3,500) in no order, and prints the time per key, for each kind of
// key and for a mixture of all of them, against the same keys on a tafel of 300 lines (the
// baseline, a tafel of an ordinary size), and the peak memory. Every key redraws the whole
// list, as on a terminal; what reaches a terminal is not timed (only changed cells go out).
// Target: under 1 ms per key whatever the size of the tafel.
//
// The keys work alike with the line forms built or not: a form is left with Esc, and the "N"
// after it answers the edit screen's "Go back to the Main Menu now?" when no form was open.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "screens/editor/edit_screen.h"
#include "platform/memory_screen.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/keys.h"
#include "tui/toolkit.h"

using namespace quillet;
using tui::KeyCode;

namespace {

const char* const kSyllables[] = {"ab", "ber", "cal", "dor", "el", "fen", "gar", "hol", "is", "jen", "kor", "lan",
                                  "mor", "nel", "ost", "pen", "quin", "ros", "sel", "tor", "ul", "ven", "wes", "yar"};
const char* const kPlaces[] = {"Millbrook", "Eastwick, Hants", "Port Alder", "Stonebridge Co., OH", "Lower Fenby"};

std::string SurnameLine(std::mt19937& random) {
  std::string name;
  for (int i = 0; i < 3; ++i) name += kSyllables[random() % std::size(kSyllables)];
  for (char& c : name) c = static_cast<char>(c - 'a' + 'A');
  const int earliest = 1600 + static_cast<int>(random() % 300);
  return "X123 " + std::to_string(earliest) + "*" + std::to_string(earliest + 50) + "." + name + "\\" +
         kPlaces[random() % std::size(kPlaces)] + "/" + kPlaces[random() % std::size(kPlaces)];
}

// A tafel of Ann Smith's with `lines` surname lines in no order.
void MakeTafel(tafel::TafelDocument& doc, int lines, unsigned seed) {
  std::mt19937 random(seed);
  tafel::NewTafel(doc, platform::LocalTime{});
  doc.fileName = "BENCH.TT";  // never saved: the keys leave without saving
  doc.lines[1] = "N Ann Smith";
  doc.lines[2] = "A 14 Lantern Row";
  for (int i = 0; i < lines; ++i) {
    tafel::InsertEmptyLine(doc, doc.lineCount);
    doc.lines[doc.lineCount - 1] = SurnameLine(random);
  }
  tafel::UpdateCounterLine(doc);
}

using Script = std::vector<KeyCode>;

// Whole rounds of keys, at least `count` of them (a round cut short could leave a question
// open).
Script Repeat(const Script& round, int count) {
  Script keys;
  while (static_cast<int>(keys.size()) < count) keys.insert(keys.end(), round.begin(), round.end());
  return keys;
}

// The edit screen on a tafel of `lines` surname lines through keys, then left without saving,
// `runs` times; the seconds it took, less what entering and leaving cost.
double Drive(int lines, const Script& keys, unsigned seed = 1994, int runs = 1) {
  auto run = [&](const Script& script) {
    platform::MemoryScreen display;
    platform::ScriptedKeys input;
    tui::Toolkit tk(display, input);
    tui::StartToolkit(tk, false);
    tafel::TafelDocument doc;
    MakeTafel(doc, lines, seed);
    tafel::SetupOptions options = tafel::DefaultSetupOptions();
    names::NameCoding coding;
    match::Editlist editlist;
    tui::ViewerState viewer;
    editor::EditSession session{tk, doc, options, coding, editlist, viewer};
    auto push = [&input](KeyCode key) {
      if (tui::IsTyped(key)) {
        input.PushChar(static_cast<std::uint8_t>(key));
      } else if (auto scan = tui::ScanCodeOfKeyCode(key)) {
        input.PushScanCode(*scan);
      }
    };
    for (KeyCode key : script) push(key);
    for (KeyCode key : {tui::KeyEsc, KeyCode('Y'), KeyCode('N')}) push(key);
    const auto start = std::chrono::steady_clock::now();
    editor::RunEditScreen(session);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (input.Remaining() != 0) std::fprintf(stderr, "edit_bench: %zu keys were not read\n", input.Remaining());
    return took.count();
  };
  double took = 0;
  for (int k = 0; k < runs; ++k) took += run(keys) - run({});
  return std::max(0.0, took);
}

struct KeyKind {
  const char* name;
  Script round;
};

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 3500;
  const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
  using namespace tui;
  const Script moves = {KeyHome, KeyPgDn, KeyPgDn, KeyDown, KeyDown, KeyDown, KeyUp, KeyPgUp, KeyEnd, KeyUp, KeyUp};
  // On a surname line near the end, in a header line's group, a new line before the W line.
  const Script forms = {KeyEnd, KeyUp, KeyEnter, KeyEsc, 'N', KeyHome, KeyDown, KeyEnter, KeyEsc, 'N'};
  // A table of 3,500 surname lines is full: each insert, before the first surname line (which
  // moves every line), follows the delete of the last one.
  const Script inserts = {KeyEnd, KeyUp, KeyDel, KeyHome, KeyPgDn, KeyUp, KeyIns, 'S', 'M', 'I', 'T', 'H', KeyEsc, 'N'};
  const Script sorts = {KeyAltS};
  const KeyKind kinds[] = {
      {"moves and page keys", moves},
      {"opening and leaving forms", forms},
      {"deletes and inserts", inserts},
      {"sorts (sorted lines)", sorts},
  };
  constexpr int kBaselineLines = 300;
  // Deletes from the first surname line on (slot 21: PgDn from the N line, then Up), in runs of
  // no more than the baseline tafel has lines, so every one deletes a surname line.
  Script deletes = {KeyPgDn, KeyUp};
  deletes.insert(deletes.end(), kBaselineLines - 1, KeyDel);
  // A mixture of them all.
  Script mixture;
  for (const KeyKind& kind : kinds) mixture.insert(mixture.end(), kind.round.begin(), kind.round.end());

  std::printf("edit screen, %d keys; ms per key on %d surname lines, on %d (the baseline), and the ratio\n", count,
              lines, kBaselineLines);
  auto report = [&](const char* what, const Script& keys, int runs) {
    const double pressed = static_cast<double>(keys.size()) * runs;
    const double big = Drive(lines, keys, 1994, runs) * 1000.0 / pressed;
    const double small = Drive(kBaselineLines, keys, 1994, runs) * 1000.0 / pressed;
    std::printf("  %-30s %8.4f ms %8.4f ms  %5.2f\n", what, big, small, small > 0 ? big / small : 0.0);
  };
  for (const KeyKind& kind : kinds) report(kind.name, Repeat(kind.round, count), 1);
  report("deletes", deletes, std::max(1, count / static_cast<int>(deletes.size())));
  report("all of them, mixed", Repeat(mixture, count), 1);

  // One sort that has work to do: a tafel in no order, sorted by a single AltS.
  const int runs = 50;
  double unsorted = 0;
  for (int run = 0; run < runs; ++run) unsorted += Drive(lines, {KeyAltS}, 1000u + static_cast<unsigned>(run));
  std::printf("  %-30s %8.4f ms\n", "one sort of lines in no order", unsorted * 1000.0 / runs);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %ld KB (a table of %d slots holds %zu KB of lines)\n", usage.ru_maxrss,
              tafel::kMaxLineCapacity, tafel::kMaxLineCapacity * sizeof(tafel::TafelLine) / 1024);
  return 0;
}
