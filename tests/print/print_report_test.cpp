/*
 * Prints a report through PrintMatchingReport with scripted keys, then compares the bytes in the
 * printer file and the text on the screens. ReportPrint sends port 0 to printer.prn in a temporary
 * folder. Its ScreensAtKeys copies the display at each key wait, because the windows are closed
 * again by the time the call returns. One test follows a whole print, the other a report that
 * cannot be read.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/printer.h"
#include "screens/print/printing.h"
#include "print_support.h"
#include "support/memory_toolkit.h"
#include "support/temp_dir.h"
#include "tui/keys.h"
#include "support/program_mark.h"

namespace quillet::print {
namespace {

using tui::KeyEnter;

struct ReportPrint {
  quillet::testing::TempDir dir;
  tui::MemoryToolkit m;
  testing::ScreensAtKeys shown{m};
  tafel::SetupOptions options;
  platform::SystemPrinters printers{std::array<std::string, 10>{dir / "printer.prn"}};

  std::string Printed() const { return dir.Exists("printer.prn") ? dir.Read("printer.prn") : "(nothing)"; }
};

TEST(PrintMatchingReportTest, EveryLineWithTheMarginAndPageBreaks) {
  ReportPrint p;
  // Blank lines count too: page one holds Report, a blank line and SMITH, page two JONES, a blank
  // line and End, and page three the 300 x's cut to 255.
  p.options.printLinesPerPage = 3;
  p.options.printLeftMargin = 4;
  p.options.printerString = "27 15";
  p.dir.Write("RESULT.REP", "Report\r\n\r\nSMITH\r\nJONES\r\n\r\nEnd\r\n" + std::string(300, 'x') + "\r\n");
  p.m.Press({KeyEnter, KeyEnter, KeyEnter, 'x'});
  PrintMatchingReport(p.m.tk, p.options, p.dir / "result.rep", p.printers);
  EXPECT_EQ(p.m.keys.Remaining(), 0u);
  const std::string m = "    ";
  EXPECT_EQ(p.Printed(), "\x1b\x0f" + m + "Report\r\n" + m + "\r\n" + m + "SMITH\r\n\f" + m + "JONES\r\n" + m +
                             "\r\n" + m + "End\r\n\f" + m + std::string(255, 'x') + "\r\n\f");
  EXPECT_EQ(p.shown.TextAt(0, 2, 1, 37), kMark + " - Print Matching Report");
  EXPECT_EQ(p.shown.TextAt(0, 2, 25, 8), "ESC=Exit");
  EXPECT_EQ(p.shown.TextAt(0, 2, 6, 40), "Send report to printer on port number? 0");
  EXPECT_EQ(p.shown.TextAt(3, 2, 13, 28), "Sending output to printer...");
  EXPECT_EQ(p.shown.TextAt(3, 2, 25, 22), "Done! - Press any key.");
  EXPECT_EQ(p.m.TextAt(2, 25, 8), "ESC=Exit") << "the Done! window is closed again";
  EXPECT_TRUE(p.m.tk.windows.empty());
}

TEST(PrintMatchingReportTest, AReportThatCannotBeReadPrintsNothing) {
  ReportPrint p;
  // Three Enters answer the questions and x closes the error box, so no key is left over for a
  // "Done!" window.
  p.m.Press({KeyEnter, KeyEnter, KeyEnter, 'x'});
  PrintMatchingReport(p.m.tk, p.options, "MISSING.REP", p.printers);
  EXPECT_EQ(p.m.keys.Remaining(), 0u);
  EXPECT_EQ(p.shown.TextAt(3, 3, 10, 8), " Error! ");
  EXPECT_EQ(p.shown.TextAt(3, 3, 11, 38), "The report MISSING.REP cannot be read:");
  EXPECT_EQ(p.shown.TextAt(3, 3, 12, 25), "No such file or directory");
  EXPECT_FALSE(p.dir.Exists("printer.prn"));
  EXPECT_TRUE(p.m.tk.windows.empty());
}

}  // namespace
}  // namespace quillet::print
