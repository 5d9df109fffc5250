/*
 * Tests the steps below a whole print: turning the code string into bytes, asking the settings,
 * and opening, feeding and closing a PrintJob. FakeJob runs these steps on a scripted printer, so
 * that a status, a failed write or a failed finish comes at a chosen moment. SpoolerCommand
 * instead prints through real child processes, using small shell scripts. In both, a fault leads
 * to the " Printer Error " box, where Esc sets abortRequested and cancels the job while another
 * key lets it go on if it can.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>

#include "screens/print/print_job.h"
#include "screens/print/printer_codes.h"
#include "screens/print/printing.h"
#include "print_support.h"
#include "support/memory_toolkit.h"
#include "tui/prompts.h"
#include "support/temp_dir.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::print {
namespace {

using tui::KeyEnter;
using tui::KeyEsc;

TEST(PrinterCodesTest, OneByteForEachWord) {
  const struct {
    const char* printerString;
    // A std::string because the expected bytes may include a zero: "x 300" gives 0 for the x and
    // 300 - 256 = 44, which is 0x2c.
    std::string bytes;
  } cases[] = {
      {"27 15", "\x1b\x0f"},
      {"27 69 ", "\x1b\x45"},  // the blank after the last word is no part of it
      {"  27   15  ", "\x1b\x0f"},
      {"", ""},
      {"x 300", std::string("\0\x2c", 2)},  // not a number is 0; 300 keeps its low 8 bits
  };
  for (const auto& c : cases) EXPECT_EQ(PrinterCodeBytes(c.printerString), c.bytes) << c.printerString;
}

TEST(AskPrintSettingsTest, ShowsEachSettingWithZeroAndStoresWhatIsTyped) {
  tui::MemoryToolkit m;
  testing::ScreensAtKeys shown(m);
  tafel::SetupOptions options;
  options.printLeftMargin = 0;
  options.printLinesPerPage = 58;
  m.Press('3');
  m.Press(KeyEnter);
  // Backspace removes the 0 already shown before 5 is typed. The last Enter accepts the 58 lines
  // per page unchanged.
  m.Press({tui::KeyBackspace, '5', KeyEnter, KeyEnter});
  ASSERT_TRUE(AskPrintSettings(m.tk, options, "Send tiny tafel to printer on port number? "));
  EXPECT_EQ(options.printerPortNumber, 3);
  EXPECT_EQ(options.printLeftMargin, 5);
  EXPECT_EQ(options.printLinesPerPage, 58);
  // Screens are numbered by key wait. The first question takes waits 0 and 1, the second 2 to 4
  // and the third 5, so 0, 2 and 5 show each question before anything is typed.
  EXPECT_EQ(shown.TextAt(0, 2, 6, 44), "Send tiny tafel to printer on port number? 0");
  EXPECT_EQ(shown.TextAt(0, 2, 7, 40), "(use number 0 to send to the PRN device)");
  EXPECT_EQ(shown.TextAt(2, 2, 9, 44), "Enter the left margin to begin printing at 0");
  EXPECT_EQ(shown.TextAt(5, 2, 11, 48), "Print how many lines per page (0=continuous)? 58");
  // The other screens keep their empty zeros.
  m.Press(KeyEnter);
  EXPECT_TRUE(tui::PromptNumber(m.tk, 1, 20, "", 0, {.width = 2}).endedEmpty);
}

TEST(AskPrintSettingsTest, EscAtAnyQuestionKeepsTheAnswersBeforeIt) {
  for (int question = 0; question < 3; ++question) {
    tui::MemoryToolkit m;
    tafel::SetupOptions options;
    for (int k = 0; k < question; ++k) m.Press({'7', KeyEnter});
    // The 7 typed here is dropped by Esc. For question 1, the port keeps the 7 confirmed earlier
    // while the margin stays 0.
    m.Press({'7', KeyEsc});
    EXPECT_FALSE(AskPrintSettings(m.tk, options, "Send report to printer on port number? ")) << question;
    EXPECT_EQ(options.printerPortNumber, question > 0 ? 7 : 0) << question;
    EXPECT_EQ(options.printLeftMargin, question > 1 ? 7 : 0) << question;
    EXPECT_EQ(options.printLinesPerPage, 0) << question;
  }
}

// A job on the fake printer after OpenPrinter, with the keys the test pressed.
struct FakeJob {
  testing::FakePrinter printer;
  // Holds a reference to printer, so printer must be declared before it.
  testing::FakePrinters printers{printer};
  tui::MemoryToolkit m;
  tafel::SetupOptions options;
  // Declared last and so destroyed first: an output still open in the job writes to printer from
  // its destructor.
  PrintJob job;
};

TEST(PrinterErrorTest, TheBoxAsItIsShown) {
  FakeJob f;
  f.printer.statuses = {platform::kPrinterOffLine};
  testing::ScreensAtKeys shown(f.m);
  f.m.Press(KeyEsc);
  EXPECT_FALSE(OpenPrinter(f.m.tk, f.job, f.options, f.printers));
  const tui::ColourScheme& s = f.m.tk.scheme;
  // This is the screen at the only key wait, with the box still open; by now the live screen no
  // longer has it. The call to at throws if no key was waited for.
  const platform::ScreenBuffer& box = shown.screens.at(0);
  EXPECT_EQ(platform::RowText(box, 10).substr(2, 15), " Printer Error ");
  // At counts columns from 1 and substr from 0, so At(3, 10) is the first cell of the title found
  // with substr(2, 15). At(1, 10) lies on the frame beside it.
  EXPECT_EQ(box.At(3, 10).attr, tui::MakeAttr(s.Black, s.LightGray));
  EXPECT_EQ(box.At(1, 10).attr, tui::MakeAttr(s.White, s.Red));
  EXPECT_EQ(platform::RowText(box, 12).substr(2, 77),
            "The printer is not ready.  Please make sure that it is turned on, has paper, ");
  EXPECT_EQ(platform::RowText(box, 13).substr(2, 33), "and is on-line before continuing.");
  EXPECT_EQ(box.At(3, 12).attr, tui::MakeAttr(s.LightGray, s.Red));
  const std::string footer = " ESC=Abort printing, press any other key to continue ";
  EXPECT_EQ(platform::RowText(box, 15).substr(13, footer.size()), footer);
  EXPECT_EQ(box.At(15, 15).attr, tui::MakeAttr(s.Black, s.LightGray));
  EXPECT_TRUE(f.job.abortRequested);
  EXPECT_TRUE(f.printer.cancelled);
  EXPECT_TRUE(f.m.tk.windows.empty());
}

TEST(PrinterErrorTest, EveryStatusButReadyShowsTheBoxUntilReadyOrEsc) {
  const struct {
    const char* what;
    // Esc ends the box without another query, so "busy, then esc" needs two statuses: one at
    // opening and one after the x.
    std::deque<int> statuses;   // at opening, then after each key in the box
    std::vector<tui::KeyCode> keys;
    bool goesOn;
  } cases[] = {
      {"ready", {platform::kPrinterReady}, {}, true},
      {"out of paper, then ready", {platform::kPrinterOutOfPaper, platform::kPrinterReady}, {'x'}, true},
      {"io error, then ready", {platform::kPrinterIoError, platform::kPrinterReady}, {'x'}, true},
      {"busy twice, then ready", {platform::kPrinterBusy, platform::kPrinterBusy, platform::kPrinterReady}, {'x', 'x'}, true},
      {"busy, then esc", {platform::kPrinterBusy, platform::kPrinterBusy}, {'x', KeyEsc}, false},
      {"off line, esc at once", {platform::kPrinterOffLine}, {KeyEsc}, false},
  };
  for (const auto& c : cases) {
    FakeJob f;
    f.printer.statuses = c.statuses;
    // One code byte makes the moment of sending visible: it must go out once the printer is ready,
    // and not at all after Esc.
    f.options.printerString = "27";
    for (tui::KeyCode key : c.keys) f.m.Press(key);
    EXPECT_EQ(OpenPrinter(f.m.tk, f.job, f.options, f.printers), c.goesOn) << c.what;
    EXPECT_EQ(f.m.keys.Remaining(), 0u) << c.what;
    EXPECT_EQ(f.printer.printed, c.goesOn ? "\x1b" : "") << c.what;
    EXPECT_EQ(f.job.abortRequested, !c.goesOn) << c.what;
    // A job given up at opening holds no output, so callers can go by either the return value or
    // the pointer.
    EXPECT_EQ(f.job.output == nullptr, !c.goesOn) << c.what;
  }
}

TEST(PrinterErrorTest, AFaultDuringTheJobShowsTheBoxBeforeTheLineIsSent) {
  FakeJob f;
  ASSERT_TRUE(OpenPrinter(f.m.tk, f.job, f.options, f.printers));
  PrintLine(f.m.tk, f.job, "one");
  // The status is asked before the write. Out of paper opens the box, x causes a second query, and
  // only then is "two" written, once.
  f.printer.statuses = {platform::kPrinterOutOfPaper, platform::kPrinterReady};
  f.m.Press('x');
  PrintLine(f.m.tk, f.job, "two");
  EXPECT_EQ(f.m.keys.Remaining(), 0u);
  EXPECT_EQ(f.printer.printed, "one\r\ntwo\r\n") << "the line waits for the printer instead of being lost";
  // While opening, a busy printer brings up the box. In a running job it does not: no key is
  // scripted here, and the line still goes out.
  f.printer.statuses = {platform::kPrinterBusy};
  PrintLine(f.m.tk, f.job, "three");
  EXPECT_EQ(f.printer.printed, "one\r\ntwo\r\nthree\r\n") << "a busy printer takes the line when it can";
  EXPECT_TRUE(ClosePrinter(f.m.tk, f.job));
  EXPECT_TRUE(f.printer.finished);
}

TEST(PrinterErrorTest, AFailedWriteShowsTheSystemErrorInTheBox) {
  FakeJob f;
  testing::ScreensAtKeys shown(f.m);
  ASSERT_TRUE(OpenPrinter(f.m.tk, f.job, f.options, f.printers));
  // No codes are set, so write 1 is the line "lost". Unlike a bad status, which is found before
  // sending, a failed write loses its line: after the x the job goes on with "next".
  f.printer.failingWrites[1] = ENOSPC;
  f.m.Press('x');
  PrintLine(f.m.tk, f.job, "lost");
  PrintLine(f.m.tk, f.job, "next");
  const std::string errorText = "PRN (fake): No space left on device";
  EXPECT_EQ(shown.TextAt(0, 3, 14, static_cast<int>(errorText.size())), errorText);
  EXPECT_EQ(f.printer.printed, "next\r\n");
  EXPECT_FALSE(f.job.abortRequested);
}

TEST(PrinterErrorTest, AfterEscNothingMoreIsSentAndTheJobIsCancelled) {
  FakeJob f;
  ASSERT_TRUE(OpenPrinter(f.m.tk, f.job, f.options, f.printers));
  f.printer.failingWrites[1] = EIO;
  f.m.Press(KeyEsc);
  PrintLine(f.m.tk, f.job, "fails");
  PrintLine(f.m.tk, f.job, "not sent");
  PrintFormFeed(f.m.tk, f.job);
  EXPECT_FALSE(FinishPrintJob(f.m.tk, f.job));
  EXPECT_EQ(f.printer.printed, "");
  // The count stays at the one failed write, so after Esc neither the second line nor the form
  // feed even reaches the output.
  EXPECT_EQ(f.printer.writes, 1);
  EXPECT_TRUE(f.printer.cancelled);
  EXPECT_FALSE(f.printer.finished);
}

TEST(PrinterErrorTest, AJobThatDoesNotGoOutIsShownWithTheCommandsWords) {
  FakeJob f;
  testing::ScreensAtKeys shown(f.m);
  // Here the writes work and only Finish reports a failure, so the job cannot count as printed
  // before FinishPrintJob returns true. The first text goes to row 13 of the box and the second to
  // row 14.
  f.printer.finishFailure = {0, "lp ended with status 1", "lp: The printer or class does not exist."};
  ASSERT_TRUE(OpenPrinter(f.m.tk, f.job, f.options, f.printers));
  f.m.Press('x');
  EXPECT_FALSE(FinishPrintJob(f.m.tk, f.job));
  EXPECT_EQ(shown.TextAt(0, 3, 10, 15), " Printer Error ");
  EXPECT_EQ(shown.TextAt(0, 3, 12, 39), "The print job did not reach PRN (fake):");
  EXPECT_EQ(shown.TextAt(0, 3, 13, 22), "lp ended with status 1");
  EXPECT_EQ(shown.TextAt(0, 3, 14, 40), "lp: The printer or class does not exist.");
}

TEST(PagePrintingTest, MarginAndFormFeedsBetweenPages) {
  FakeJob f;
  f.options.printLeftMargin = 2;
  f.options.printLinesPerPage = 2;
  ASSERT_TRUE(OpenPrinter(f.m.tk, f.job, f.options, f.printers));
  // With two lines per page the pages are a and b, c and the empty line, then e. The empty line
  // takes up a place and gets its margin of two blanks. The form feed after e comes from
  // FinishPrintJob.
  for (const char* line : {"a", "b", "c", "", "e"}) PrintPageLine(f.m.tk, f.job, f.options, line);
  EXPECT_TRUE(FinishPrintJob(f.m.tk, f.job));
  EXPECT_EQ(f.printer.printed, "  a\r\n  b\r\n\f  c\r\n  \r\n\f  e\r\n\f");
}

// Spooler commands of the test's own: scripts in a temporary folder, never a real printer.
struct SpoolerCommand {
  quillet::testing::TempDir dir;
  tui::MemoryToolkit m;
  testing::ScreensAtKeys shown{m};
  tafel::SetupOptions options;

  std::string Script(const std::string& name, const std::string& body, bool executable = true) {
    dir.Write(name, "#!/bin/sh\n" + body + "\n");
    // Mode 0644 leaves the script readable but not executable, which the "Permission denied" case
    // needs.
    chmod((dir / name).c_str(), executable ? 0755 : 0644);
    return dir / name;
  }
  // Prints a tafel of one surname line on PRN sent to setting.
  tafel::TafelDocument PrintOn(const std::string& setting) {
    platform::SystemPrinters printers(std::array<std::string, 10>{setting});
    tafel::TafelDocument tafel(30);
    // The empty header lines are not printed, so this tafel gives two lines: Z in slot 20 and W in
    // slot 21.
    tafel::NewTafel(tafel, platform::LocalTime{});
    PrintTafel(m.tk, tafel, options, printers);
    // Returned because printing renews its Z and W lines, which the caller compares with what the
    // command received.
    return tafel;
  }
};

TEST(SpoolerTest, TheWholeJobReachesTheCommandOnItsStandardInput) {
  SpoolerCommand s;
  // The script copies its standard input to the file named by its first argument, so the test can
  // read the job back.
  const std::string script = s.Script("spool", "cat > \"$1\"");
  s.m.Press({KeyEnter, KeyEnter, KeyEnter, 'x'});
  const tafel::TafelDocument tafel = s.PrintOn("|" + script + " " + (s.dir / "job"));
  EXPECT_EQ(s.m.keys.Remaining(), 0u);
  // The file is read right after the print, which works only because PrintTafel waits for the
  // command to end.
  EXPECT_EQ(s.dir.Read("job"), std::string(tafel.lines[20].str()) + "\r\n" + std::string(tafel.lines[21].str()) + "\r\n\f");
  EXPECT_EQ(s.m.TextAt(2, 25, 22), "Done! - Press any key.");
}

TEST(SpoolerTest, ACommandThatFailsIsShownAsAPrinterError) {
  SpoolerCommand s;
  const struct {
    const char* what;
    std::string setting;
    // A command that cannot be started shows the system's error text, one that ran shows its exit
    // status. Status 127 is worded as not found, since shells use it for that.
    std::string text;
    std::string detail;
  } cases[] = {
      {"exit status", "|false", "false ended with status 1", ""},
      {"its own words", "|" + s.Script("fire", "echo 'printer on fire' >&2; exit 3"), s.dir / "fire ended with status 3",
       "printer on fire"},
      {"no such command", "|quillet-test-no-such-printer-command -o raw",
       "quillet-test-no-such-printer-command: No such file or directory", ""},
      {"not executable", "|" + s.Script("plain", "exit 0", false), s.dir / "plain: Permission denied", ""},
      {"a program's own status 127", "|" + s.Script("lost", "exit 127"), s.dir / "lost: command not found (status 127)",
       ""},
      {"a bare bar", "|", "No such file or directory", ""},
  };
  for (const auto& c : cases) {
    // The recorder is shared by the cases. Without clearing, index 3 would still be the box of the
    // first case.
    s.shown.screens.clear();
    s.m.Press({KeyEnter, KeyEnter, KeyEnter, 'x'});
    s.PrintOn(c.setting);
    EXPECT_EQ(s.m.keys.Remaining(), 0u) << c.what << ": no Done! after the box";
    // Three questions and the box make four waits. This has to be an ASSERT because screens[3] is
    // read below.
    ASSERT_EQ(s.shown.screens.size(), 4u) << c.what;
    EXPECT_EQ(s.shown.TextAt(3, 3, 10, 15), " Printer Error ") << c.what;
    const std::string shownText = platform::RowText(s.shown.screens[3], 13).substr(2, c.text.size());
    EXPECT_EQ(shownText, c.text.substr(0, 76)) << c.what;
    const std::string detail = platform::RowText(s.shown.screens[3], 14).substr(2, 76);
    // Cuts off the padding blanks. On a blank row find_last_not_of gives npos, and npos + 1 is 0,
    // so the result is the empty text expected when the command said nothing.
    EXPECT_EQ(detail.substr(0, detail.find_last_not_of(' ') + 1), c.detail) << c.what;
  }
}

TEST(SpoolerTest, AnAbortedJobNeverReachesTheCommand) {
  SpoolerCommand s;
  const std::string script = s.Script("spool", "cat > \"$1\"");
  platform::SystemPrinters printers(std::array<std::string, 10>{"|" + script + " " + (s.dir / "job")});
  PrintJob job;
  ASSERT_TRUE(OpenPrinter(s.m.tk, job, s.options, printers));
  PrintLine(s.m.tk, job, "half a job");
  // Set directly in place of an Esc in the box, after one line has already been accepted.
  job.abortRequested = true;
  EXPECT_FALSE(ClosePrinter(s.m.tk, job));
  // The script's redirection would create the file even for empty input. Its absence shows that
  // the command was never started, so lines must be held back until the job is closed.
  EXPECT_FALSE(s.dir.Exists("job"));
}

}  // namespace
}  // namespace quillet::print
