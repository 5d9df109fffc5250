#pragma once

// The console for the command-line help and the exit screen: standard output as lines of text,
// written before the full-screen program takes the terminal or after it has given it back. On
// a terminal the text can come in the PC's colours and a page can start on a clear screen; when
// someone sits at the terminal, a page can wait for a key.

#include <memory>
#include <ostream>
#include <string_view>

namespace quillet::platform {

class Console {
 public:
  // Text goes to out. colour: the PC colours are sent as the terminal's colour codes;
  // clearing: ClearScreen clears the terminal. This console reads no keys.
  Console(std::ostream& out, bool colour, bool clearing);
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Standard output: it clears when it is a terminal, and writes in colour there too unless
  // colourAllowed is false or NO_COLOR says otherwise (ConsoleInColour). It reads keys when
  // standard input is a terminal as well.
  static std::unique_ptr<Console> ForStandardOutput(bool colourAllowed);

  // Text in the current colour.
  void Write(std::string_view text);
  // What follows in the PC colour 0-15; nothing on a console without colour.
  void SetColour(int pcColour);
  // Back to the terminal's own colour; nothing on a console without colour.
  void ResetColour();
  // A clear terminal with the cursor at its top left; nothing on a console that does not clear.
  void ClearScreen();
  // Sends what was written so far.
  void Flush();

  // Whether someone can press a key (standard input is a terminal).
  virtual bool CanReadKey() const { return false; }
  // Waits for one key, without echo, and returns its code: 27 for Esc alone; a function or
  // cursor key gives the code of the byte after its ESC. 0 when no key can be read.
  virtual int ReadOneKey() { return 0; }

 private:
  std::ostream& out_;
  bool colour_;
  bool clearing_;
};

// Whether a console on a terminal writes in colour: on a terminal, when colour is allowed (no
// "/MONO") and NO_COLOR is unset or empty (noColour is its value, or null when it is not set).
bool ConsoleInColour(bool outputIsTerminal, bool colourAllowed, const char* noColour);

// The terminal's escape sequence for the PC colour 0-15 as the text colour.
const char* AnsiColour(int pcColour);

}  // namespace quillet::platform
