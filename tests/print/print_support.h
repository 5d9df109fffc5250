#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include <vector>

#include "platform/printer.h"
#include "platform/screen_buffer.h"
#include "support/memory_toolkit.h"

namespace quillet::print::testing {

// A printer whose status, failing writes and end a test sets, and which keeps what it was sent.
struct FakePrinter {
  std::deque<int> statuses;          // returned by Status in turn; ready once they are used up
  std::map<int, int> failingWrites;  // write number (from 1) -> the errno it fails with
  platform::PrinterFailure finishFailure;

  std::string printed;  // the bytes of the writes that worked
  int writes = 0;
  int statusQueries = 0;
  int opened = 0;
  int openedPort = -1;
  bool finished = false;
  bool cancelled = false;
};

class FakePrinters : public platform::PrinterPorts {
 public:
  explicit FakePrinters(FakePrinter& printer) : printer_(printer) {}

  std::unique_ptr<platform::PrinterOutput> Open(int port, platform::PrinterFailure&) override {
    ++printer_.opened;
    printer_.openedPort = port;
    return std::make_unique<Output>(printer_);
  }
  std::string Describe(int) override { return "fake"; }

 private:
  struct Output : platform::PrinterOutput {
    explicit Output(FakePrinter& p) : printer(p) {}
    ~Output() override {
      if (!printer.finished) printer.cancelled = true;
    }
    int Write(std::string_view bytes) override {
      ++printer.writes;
      if (auto failing = printer.failingWrites.find(printer.writes); failing != printer.failingWrites.end()) {
        return failing->second;
      }
      printer.printed += bytes;
      return 0;
    }
    int Status() override {
      ++printer.statusQueries;
      if (printer.statuses.empty()) return platform::kPrinterReady;
      const int status = printer.statuses.front();
      printer.statuses.pop_front();
      return status;
    }
    platform::PrinterFailure Finish() override {
      printer.finished = true;
      return printer.finishFailure;
    }
    void Cancel() override { printer.cancelled = true; }
    FakePrinter& printer;
  };

  FakePrinter& printer_;
};

// The screen as it was shown each time a key was waited for: put in place of the toolkit's
// keys, it hands out the scripted keys of m and keeps the screens.
class ScreensAtKeys : public platform::KeySource {
 public:
  explicit ScreensAtKeys(tui::MemoryToolkit& m) : m_(m) { m_.tk.keys = this; }
  ~ScreensAtKeys() override { m_.tk.keys = &m_.keys; }

  platform::KeyEvent WaitKey() override {
    screens.push_back(m_.display.shown);
    return m_.keys.WaitKey();
  }
  bool KeyWaiting() override { return m_.keys.KeyWaiting(); }

  // The CP437 text of length cells from (col, row) on the screen of the key-th wait (from 0).
  std::string TextAt(std::size_t key, int col, int row, int length) const {
    if (key >= screens.size()) return "(no such key)";
    return platform::RowText(screens[key], row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
  }

  std::vector<platform::ScreenBuffer> screens;

 private:
  tui::MemoryToolkit& m_;
};

}  // namespace quillet::print::testing
