#pragma once

// Progress lines of long operations (import, saving, a matching run).
//
// The data path writes its progress in console form through a ProgressSink: whole lines, and
// lines whose end is a count or short text rewritten in place while the work goes on
// ("Importing surname lines... 57 Done!"). A batch run hands it a ConsoleProgress; screens
// that want their own layout implement the operation-specific progress interfaces of their
// subsystem (such as tafel::TafelProgress), whose batch form writes to a ProgressSink.

#include <cstdio>
#include <string>
#include <string_view>

namespace quillet::platform {

// The console's note on a file that was read as UTF-8 text into CP437:
// "SMITH.TT read as UTF-8 and converted to CP437".
inline std::string ReadAsUtf8Line(std::string_view fileName) {
  return std::string(fileName) + " read as UTF-8 and converted to CP437";
}

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;

  // A whole line ("Processing SMITH.TT", "" for an empty line).
  virtual void Line(std::string_view text) = 0;
  // Starts a line without ending it ("Importing surname lines... "); the place after the text
  // is where Update writes.
  virtual void Begin(std::string_view text) = 0;
  // Writes text at the place Begin marked, over what the previous Update wrote ("57 ").
  virtual void Update(std::string_view text) = 0;
  // Writes text after the last Update and ends the line ("Done!").
  virtual void End(std::string_view text) = 0;
  // Passes on what is written so far, where the sink holds output back (a log file).
  virtual void Flush() {}
};

// Progress on a console stream. On a terminal every Update is rewritten in place at once and
// every line is shown as it is written; on a pipe or log file only the last Update before End
// is written, so the log line reads as the user last saw it on screen, and the stream passes
// its lines on in blocks (at Flush, or when its buffer is full).
class ConsoleProgress : public ProgressSink {
 public:
  // rewriteInPlace: whether out is a terminal; ForStandardOutput finds out.
  ConsoleProgress(std::FILE* out, bool rewriteInPlace);
  static ConsoleProgress ForStandardOutput();

  void Line(std::string_view text) override;
  void Begin(std::string_view text) override;
  void Update(std::string_view text) override;
  void End(std::string_view text) override;
  void Flush() override;

 private:
  void Write(std::string_view text);
  void Show();  // on a terminal, what was written is shown at once

  std::FILE* out_;
  bool rewriteInPlace_;
  bool lineOpen_ = false;
  std::string shown_;  // what the last Update wrote (on a terminal) or holds back (elsewhere)
};

}  // namespace quillet::platform
