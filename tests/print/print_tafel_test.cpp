/*
 * Runs PrintTafel from the first question to the closed printer and checks three things: the bytes
 * sent, the tafel afterwards and the screen. MakeTafel builds the input, and CounterToDateLines
 * with Lines turns the printed tafel back into the expected bytes. PrintToFile prints into a real
 * file, while FakePrinter supplies faults that a file cannot. Keys are scripted before the call,
 * so the number left over shows how far the dialogue went. The order the tests hold to is
 * questions, opening the printer, sorting, then lines.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "print_support.h"
#include "platform/printer.h"
#include "screens/print/printing.h"
#include "support/keys_then_signal.h"
#include "support/memory_toolkit.h"
#include "support/temp_dir.h"
#include "tafel/document.h"
#include "tui/keys.h"
#include "support/program_mark.h"
#include "support/golden_screen.h"

namespace quillet::print {
namespace {

using tui::KeyEnter;
using tui::KeyEsc;

// A tafel with the given header slots filled (the others bare letters) and surname lines.
tafel::TafelDocument MakeTafel(const std::vector<std::pair<int, std::string>>& headers,
                               const std::vector<std::string>& surnames) {
  // The size is the number of surname lines plus 30 for the other lines, but at least 100: 10
  // surnames give 100, 3000 give 3030.
  tafel::TafelDocument tafel(std::max<int>(100, static_cast<int>(surnames.size()) + 30));
  tafel::NewTafel(tafel, platform::LocalTime{});
  for (const auto& [slot, text] : headers) tafel.lines[slot] = text;
  for (const std::string& line : surnames) {
    // The line goes in before the W line, which stays last. A new tafel ends with W in slot 21, so
    // the first surname lands in slot 21 and W moves to 22; the second lands in 22, which keeps
    // the given order.
    tafel::InsertEmptyLine(tafel, tafel.lineCount);
    tafel.lines[tafel.lineCount - 1] = line;
  }
  tafel::UpdateCounterLine(tafel);
  return tafel;
}

std::string SurnameLine(int k) {
  // A k from 0 to 25 gives the endings A to Z, so the order of k is also the sorted order. Tests
  // that compare text or order stay in that range.
  return "S000 1800 1900 SURNAME" + std::string(1, static_cast<char>('A' + k));
}

std::vector<std::string> SurnameLines(int count) {
  std::vector<std::string> lines;
  for (int k = 0; k < count; ++k) lines.push_back(SurnameLine(k));
  return lines;
}

// Form feeds are not added here, so each test has to place them between and after its pages
// itself.
std::string Lines(const std::vector<std::string>& lines, const std::string& margin = "") {
  std::string bytes;
  for (const std::string& line : lines) bytes += margin + line + "\r\n";
  return bytes;
}

// The tafel's lines from the Z line to the W line, as they stand after printing.
std::vector<std::string> CounterToDateLines(const tafel::TafelDocument& tafel) {
  std::vector<std::string> lines;
  // W stands in slot lineCount itself, hence <=. Printing renews the Z and W lines, so lines
  // collected before it could differ from the printed ones.
  for (int slot = tafel::kCounterSlot; slot <= tafel.lineCount; ++slot) lines.emplace_back(tafel.lines[slot].str());
  return lines;
}

// Printing on port 0 sent into a file of a temporary folder.
struct PrintToFile {
  quillet::testing::TempDir dir;
  tui::MemoryToolkit m;
  tafel::SetupOptions options;
  // Only port 0 gets a setting. Its path is made from dir, so dir has to be declared first.
  platform::SystemPrinters printers{std::array<std::string, 10>{dir / "printer.prn"}};

  // The marker tells a printer file that was never created from one that is empty.
  std::string Printed() const { return dir.Exists("printer.prn") ? dir.Read("printer.prn") : "(nothing)"; }
  // Enter at the three questions (keeping the settings), a key after "Done!".
  void Print(tafel::TafelDocument& tafel) {
    m.Press({KeyEnter, KeyEnter, KeyEnter, 'x'});
    PrintTafel(m.tk, tafel, options, printers);
    EXPECT_EQ(m.keys.Remaining(), 0u);
  }
};

TEST(PrintTafelTest, TwelveLinesAtFivePerPageBreakBeforeTheSixthAndEleventh) {
  PrintToFile p;
  p.options.printLinesPerPage = 5;
  tafel::TafelDocument tafel = MakeTafel({}, SurnameLines(10));
  p.Print(tafel);
  const std::vector<std::string> lines = CounterToDateLines(tafel);  // Z, ten surname lines, W
  ASSERT_EQ(lines.size(), 12u);
  const std::vector<std::string> page1(lines.begin(), lines.begin() + 5), page2(lines.begin() + 5, lines.begin() + 10),
      page3(lines.begin() + 10, lines.end());
  // The 12 lines split into 5 + 5 + 2, and the short last page gets its form feed like the full
  // ones.
  EXPECT_EQ(p.Printed(), Lines(page1) + "\f" + Lines(page2) + "\f" + Lines(page3) + "\f");
  EXPECT_EQ(p.m.TextAt(2, 25, 22), "Done! - Press any key.");
  EXPECT_EQ(p.m.AttrAt(2, 25) & 0x80, 0x80) << "blinking";
}

TEST(PrintTafelTest, ContinuousPaperWithAMarginHasOneFormFeedAtTheEnd) {
  PrintToFile p;
  // printLinesPerPage stays at 0, which means continuous paper: however many lines there are, the
  // only form feed is the closing one.
  p.options.printLeftMargin = 10;
  tafel::TafelDocument tafel = MakeTafel({{1, "N Anna Example"}}, SurnameLines(3));
  p.Print(tafel);
  std::vector<std::string> lines{"N Anna Example"};
  for (const std::string& line : CounterToDateLines(tafel)) lines.push_back(line);
  EXPECT_EQ(p.Printed(), Lines(lines, std::string(10, ' ')) + "\f");
}

TEST(PrintTafelTest, PrintsTheSavedFormSortedWithRenewedCounterAndDateLines) {
  setenv("QUILLET_NOW", "1994-01-05T23:59", 1);  // the W line of the print and of the check agree
  PrintToFile p;
  // The surnames go in as C, A, B and must come out with A in slot 21. The counter line is wrong
  // on purpose, so "Z 3" can only come from a recount during the print.
  tafel::TafelDocument tafel = MakeTafel({}, {SurnameLine(2), SurnameLine(0), SurnameLine(1)});
  tafel.lines[tafel::kCounterSlot] = "Z 99";
  p.Print(tafel);
  EXPECT_EQ(tafel.lines[tafel::kCounterSlot].str(), "Z 3" + tafel::kCounterLineMark);
  EXPECT_EQ(tafel.lines[tafel.lineCount].str(), "W 05 Jan 1994");
  EXPECT_EQ(p.Printed(), Lines(CounterToDateLines(tafel)) + "\f");
  EXPECT_EQ(tafel.lines[21].str(), SurnameLine(0));
  EXPECT_EQ(p.m.TextAt(2, 13, 24), "Sorting surname lines...");
  // Row 11 held the lines-per-page question: nothing of it is left beside the status line.
  EXPECT_EQ(p.m.Row(11), " Sending output to printer..." + std::string(51, ' '));
}

TEST(PrintTafelTest, PrinterCodesGoFirstAsBytes) {
  // The blank after the last code must not add a third byte. The codes also go out without a line
  // end, directly before the first line.
  for (const char* codes : {"27 15", "27 15 "}) {
    PrintToFile p;
    p.options.printerString = codes;
    tafel::TafelDocument tafel = MakeTafel({}, SurnameLines(1));
    p.Print(tafel);
    EXPECT_EQ(p.Printed(), "\x1b\x0f" + Lines(CounterToDateLines(tafel)) + "\f") << codes;
  }
}

TEST(PrintTafelTest, EmptyHeaderLinesAreNotPrintedNorCounted) {
  PrintToFile p;
  p.options.printLinesPerPage = 3;
  // Slots 2, 3 and 7 hold just their letter, with or without blanks, and are skipped. Five lines
  // remain, so the page of three ends after Z. If slots 2 and 3 were counted, it would end right
  // after the name.
  tafel::TafelDocument tafel =
      MakeTafel({{1, "N Anna Example"}, {2, "A"}, {3, "A    "}, {4, "A 1 Long Road"}, {7, "T "}}, SurnameLines(1));
  p.Print(tafel);
  const std::vector<std::string> rest = CounterToDateLines(tafel);  // Z, one surname line, W
  EXPECT_EQ(p.Printed(), Lines({"N Anna Example", "A 1 Long Road", rest[0]}) + "\f" + Lines({rest[1], rest[2]}) + "\f");
}

TEST(PrintTafelTest, LongLinesPrintCutAndStayWholeInTheTafel) {
  PrintToFile p;
  // Surname lines are cut at 80 characters, here the 15 before the name and 65 of the S's. Header
  // lines are cut at 40, here "N " and 38 n's.
  const std::string surname = "S530 1800 1900 " + std::string(80, 'S');  // 95 characters
  const std::string name = "N " + std::string(50, 'n');
  tafel::TafelDocument tafel = MakeTafel({{1, name}}, {surname});
  p.Print(tafel);
  const std::vector<std::string> rest = CounterToDateLines(tafel);
  EXPECT_EQ(p.Printed(), Lines({name.substr(0, 40), rest[0], surname.substr(0, 80), rest[2]}) + "\f");
  EXPECT_EQ(tafel.lines[21].str(), surname);
  EXPECT_EQ(tafel.lines[1].str(), name);
}

TEST(PrintTafelTest, EscAtAQuestionPrintsNothing) {
  for (int question = 0; question < 3; ++question) {
    PrintToFile p;
    for (int k = 0; k < question; ++k) p.m.Press(KeyEnter);
    p.m.Press(KeyEsc);
    // The order B, A, C would change if the tafel were sorted, so B still in slot 21 shows that
    // sorting waits for all three answers.
    tafel::TafelDocument tafel = MakeTafel({}, {SurnameLine(1), SurnameLine(0), SurnameLine(2)});
    PrintTafel(p.m.tk, tafel, p.options, p.printers);
    EXPECT_FALSE(p.dir.Exists("printer.prn")) << question;
    EXPECT_EQ(tafel.lines[21].str(), SurnameLine(1)) << "the tafel is not even sorted";
  }
}

TEST(PrintTafelTest, EscInTheErrorBoxAtTheStartPrintsNothing) {
  testing::FakePrinter printer;
  // The first status query finds no paper, which brings up the box; the fourth key, Esc, answers
  // it.
  printer.statuses = {platform::kPrinterOutOfPaper};
  testing::FakePrinters printers(printer);
  tui::MemoryToolkit m;
  tafel::SetupOptions options;
  options.printerPortNumber = 2;
  // With codes set, an empty printed text also proves that the codes are held back until the
  // printer is ready.
  options.printerString = "27 15";
  m.Press({KeyEnter, KeyEnter, KeyEnter, KeyEsc});
  tafel::TafelDocument tafel = MakeTafel({}, {SurnameLine(1), SurnameLine(0), SurnameLine(2)});
  PrintTafel(m.tk, tafel, options, printers);
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(printer.openedPort, 2);
  EXPECT_EQ(printer.printed, "");
  EXPECT_TRUE(printer.cancelled);
  EXPECT_FALSE(printer.finished);
  EXPECT_EQ(tafel.lines[21].str(), SurnameLine(1));
  EXPECT_TRUE(m.tk.windows.empty());
  EXPECT_SCREEN(m.tk.screen, "print_tafel_after_escape");
}

TEST(PrintTafelTest, AFailedLineIsLeftOutAndEscStopsTheJobWithoutAFormFeed) {
  struct Case {
    const char* what;
    tui::KeyCode key;  // in the box after the failed write
    bool printedAll;
  } cases[] = {{"any other key goes on", 'x', true}, {"esc stops", KeyEsc, false}};
  for (const Case& c : cases) {
    testing::FakePrinter printer;
    // Each line is one write. No codes are set and the header lines are empty, so write 1 is the Z
    // line and write 2 the first surname. Setting printerString here would shift the numbers.
    printer.failingWrites[2] = ENOSPC;  // the first surname line
    testing::FakePrinters printers(printer);
    tui::MemoryToolkit m;
    tafel::SetupOptions options;
    m.Press({KeyEnter, KeyEnter, KeyEnter, c.key});
    if (c.printedAll) m.Press('x');  // after "Done!"
    tafel::TafelDocument tafel = MakeTafel({}, SurnameLines(2));
    PrintTafel(m.tk, tafel, options, printers);
    EXPECT_EQ(m.keys.Remaining(), 0u) << c.what;
    const std::vector<std::string> lines = CounterToDateLines(tafel);
    if (c.printedAll) {
      // The failed line is not sent again: the first surname is missing, while the second one, W
      // and the form feed follow.
      EXPECT_EQ(printer.printed, Lines({lines[0], lines[2], lines[3]}) + "\f") << c.what;
      EXPECT_TRUE(printer.finished) << c.what;
    } else {
      EXPECT_EQ(printer.printed, Lines({lines[0]})) << c.what;
      EXPECT_TRUE(printer.cancelled && !printer.finished) << c.what;
    }
  }
}

TEST(PrintTafelTest, APrinterThatCannotBeOpenedLeavesTheTafelAsItWas) {
  quillet::testing::TempDir dir;
  std::array<std::string, 10> settings;
  // The folder "none" does not exist, so opening the printer file fails with the system error
  // checked below.
  settings[1] = dir / "none/p";
  platform::SystemPrinters printers(settings);
  tui::MemoryToolkit m;
  testing::ScreensAtKeys shown(m);
  tafel::SetupOptions options;
  options.printerPortNumber = 1;
  m.Press({KeyEnter, KeyEnter, KeyEnter, 'x'});
  tafel::TafelDocument tafel = MakeTafel({}, {SurnameLine(1), SurnameLine(0), SurnameLine(2)});
  // The surnames are out of order, so comparing every slot with this copy catches both a sort and
  // a renewed Z or W line.
  const tafel::TafelDocument before = tafel;
  PrintTafel(m.tk, tafel, options, printers);
  EXPECT_EQ(m.keys.Remaining(), 0u) << "no Done! after a failure";
  // The box shows at most 76 characters of a line, and the path of the temporary folder may make
  // the headline longer.
  const std::string headline = ("Cannot print on LPT1 (" + settings[1] + "):").substr(0, 76);
  EXPECT_EQ(shown.TextAt(3, 3, 10, 15), " Printer Error ");
  EXPECT_EQ(shown.TextAt(3, 3, 12, static_cast<int>(headline.size())), headline);
  EXPECT_EQ(shown.TextAt(3, 3, 13, 25), "No such file or directory");
  EXPECT_EQ(shown.TextAt(3, 1, 15, 80).find(" press any key "), 32u);
  EXPECT_TRUE(m.tk.windows.empty());
  for (int slot = 1; slot <= tafel.lineCount; ++slot) EXPECT_EQ(tafel.lines[slot], before.lines[slot]) << slot;
}

// A print that hangs (a command that does not end, a fifo whose reader takes nothing) shows the
// " Printer Error " box as busy after a second; Esc there stops the job, and the print screen
// returns without its "Done!" and without passing the key on.
TEST(PrintTafelTest, APrintThatHangsShowsTheBusyBoxAndEscStopsIt) {
  quillet::testing::TempDir dir;
  const std::string fifo = dir / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets this open return although nobody writes yet. With a reader present, the print
  // can open the fifo for writing and then stalls once it is full: 3000 lines of 25 bytes are
  // 75,000 bytes, more than the 65,536 a Linux pipe holds by default.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // a reader that never reads
  ASSERT_GE(reader, 0);
  const struct {
    const char* what;
    std::string setting;
    int surnames;  // enough to fill the fifo
  } cases[] = {
      {"a command that does not end", "|sleep 1000", 3},
      {"a fifo whose reader stalls", fifo, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tui::MemoryToolkit m;
    quillet::testing::KeyWhenShown esc(m.keys, m.tk.screen, "Still busy: PRN (",
                                       {false, KeyEsc});
    m.tk.keys = &esc;
    tafel::SetupOptions options;
    platform::SystemPrinters printers{std::array<std::string, 10>{c.setting}};
    tafel::TafelDocument tafel = MakeTafel({{1, "N Ann Smith"}}, SurnameLines(c.surnames));
    // The x is there for a "Done!" window that must not come, so it has to be the one key left.
    m.Press({KeyEnter, KeyEnter, KeyEnter, 'x'});
    PrintTafel(m.tk, tafel, options, printers);
    EXPECT_TRUE(esc.given);
    EXPECT_EQ(m.keys.Remaining(), 1u) << "the Esc went no further";
    EXPECT_EQ(platform::ScreenText(m.tk.screen).find("Done!"), std::string::npos);
    EXPECT_TRUE(m.tk.windows.empty());
    char drain[65536];
    // Empties the fifo after each case. As the reader does not block, read returns 0 or -1 when
    // nothing is left, which ends the loop.
    while (read(reader, drain, sizeof drain) > 0) {
    }
  }
  close(reader);
}

// Esc typed during a long print to a file stops it between its lines: the job is cut off again,
// and the key is not passed on.
TEST(PrintTafelTest, EscDuringALongPrintToAFileStopsIt) {
  PrintToFile p;
  // Exactly these bytes must remain, so stopping a job may take away its own lines but nothing
  // that stood in the file before.
  p.dir.Write("printer.prn", "earlier job\r\n");
  tafel::TafelDocument tafel = MakeTafel({{1, "N Ann Smith"}}, SurnameLines(1000));
  // Esc is already waiting when the print begins, since the three questions use up just the
  // Enters. The x must stay unread, as neither a box nor "Done!" may ask for a key.
  p.m.Press({KeyEnter, KeyEnter, KeyEnter, KeyEsc, 'x'});
  PrintTafel(p.m.tk, tafel, p.options, p.printers);
  EXPECT_EQ(p.m.keys.Remaining(), 1u);
  EXPECT_EQ(p.Printed(), "earlier job\r\n");
  EXPECT_EQ(platform::ScreenText(p.m.tk.screen).find("Done!"), std::string::npos);
}

}  // namespace
}  // namespace quillet::print
