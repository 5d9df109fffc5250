#pragma once

// Progress lines of long operations (import, saving, a matching run).
//
// The data path writes its progress in console form through a ProgressSink: whole lines, and
// lines whose end is a count or short text rewritten in place while the work goes on
// ("Importing surname lines... 57 Done!"). A batch run hands it a ConsoleProgress; screens
// that want their own layout implement the operation-specific progress interfaces of their
// subsystem (such as tafel::TafelProgress), whose batch form writes to a ProgressSink.

#include <chrono>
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

// Progress on a console stream. On a terminal an Update is rewritten in place, at most once
// per interval (the first after Begin at once, the last before End always, so the line ends as
// the work did: counts that change thousands of times a second cost no more than about 20
// rewrites), and every line is shown as it is written; on a pipe or log file only the last
// Update before End is written, so the log line reads as the user last saw it on screen, and
// the stream passes its lines on in blocks (at Flush, or when its buffer is full).
class ConsoleProgress : public ProgressSink {
 public:
  static constexpr std::chrono::milliseconds kDefaultInterval{50};
  // rewriteInPlace: whether out is a terminal; ForStandardOutput finds out.
  ConsoleProgress(std::FILE* out, bool rewriteInPlace, std::chrono::milliseconds interval = kDefaultInterval);
  static ConsoleProgress ForStandardOutput();

  void Line(std::string_view text) override;
  void Begin(std::string_view text) override;
  void Update(std::string_view text) override;
  void End(std::string_view text) override;
  void Flush() override;

 private:
  void Write(std::string_view text);
  void Show();  // on a terminal, what was written is shown at once
  void Rewrite(std::string_view text);

  std::FILE* out_;
  bool rewriteInPlace_;
  bool lineOpen_ = false;
  std::string shown_;  // what the last Update wrote (on a terminal) or holds back (elsewhere)
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point lastRewrite_;
  bool rewritten_ = false;  // since Begin
  bool pending_ = false;    // an Update waits for the interval to pass
  std::string pendingText_;
};

}  // namespace quillet::platform
