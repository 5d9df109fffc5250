/*
 * Turns a port number into an open print job in three steps: the port's setting is looked up,
 * parsed into either a command or a path, and handed to the matching opener. The setting is looked
 * up again on each call to Describe or Open, so a message and a job follow the same rule. The
 * decoding of the line-printer status byte is separate from this path.
 */
#include <cstdlib>

#include "platform/printer.h"

namespace quillet::platform {

int PrinterStatusOfLpStatus(int lpStatus) {
  constexpr int notBusy = 0x80, paperOut = 0x20, selected = 0x10, noError = 0x08;
  if ((lpStatus & (notBusy | paperOut | selected | noError)) == (notBusy | selected | noError)) return kPrinterReady;
  // The order decides which fault is named when several bits are set: 20h alone also lacks the
  // selected bit, yet reports paper out, not off line. What reaches the last line is selected
  // without a fault but not ready, such as 18h.
  if (lpStatus & paperOut) return kPrinterOutOfPaper;
  if (!(lpStatus & selected)) return kPrinterOffLine;
  if (!(lpStatus & noError)) return kPrinterIoError;
  return kPrinterBusy;
}

PrinterDestination ParsePrinterDestination(std::string_view setting) {
  PrinterDestination destination;
  if (setting.empty() || setting[0] != '|') {
    destination.path = std::string(setting);
    return destination;
  }
  destination.isCommand = true;
  std::string word;
  for (char c : setting.substr(1)) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) destination.command.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is cleared before the next word. Runs
      // of blanks add no empty arguments, and "|" alone leaves the command empty, which
      // OpenPrinterCommand refuses with ENOENT.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) destination.command.push_back(std::move(word));
  return destination;
}

std::string PrinterDestination::Describe() const {
  if (!isCommand) return path;
  std::string text;
  for (const std::string& word : command) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string PrinterVariableName(int port) {
  return port == 0 ? "QUILLET_PRN" : "QUILLET_LPT" + std::to_string(port);
}

std::string DefaultPrinterSetting(int port) {
  return port == 0 ? "|lp -o raw" : "/dev/lp" + std::to_string(port - 1);
}

SystemPrinters::SystemPrinters(std::array<std::string, 10> settings)
    : fromEnvironment_(false), settings_(std::move(settings)) {}

PrinterDestination SystemPrinters::DestinationOf(int port) const {
  std::string setting;
  if (port >= 0 && port <= 9) {
    if (!fromEnvironment_) {
      setting = settings_[static_cast<std::size_t>(port)];
    } else if (const char* value = std::getenv(PrinterVariableName(port).c_str())) {
      setting = value;
    }
  }
  // A port outside 0 to 9 never indexes the array and falls back to the default of port 0.
  if (setting.empty()) setting = DefaultPrinterSetting(port < 0 || port > 9 ? 0 : port);
  return ParsePrinterDestination(setting);
}

std::string SystemPrinters::Describe(int port) { return DestinationOf(port).Describe(); }

std::unique_ptr<PrinterOutput> SystemPrinters::Open(int port, PrinterFailure& failure) {
  const PrinterDestination destination = DestinationOf(port);
  if (destination.isCommand) return OpenPrinterCommand(destination.command, failure);
  return OpenPrinterFile(destination.path, failure);
}

}  // namespace quillet::platform
