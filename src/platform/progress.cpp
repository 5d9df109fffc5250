/*
 * Writes progress lines to a stream in one of two ways. On a terminal, Update goes back over its
 * previous text, and a text that comes too soon is held; elsewhere Update only stores its text.
 * End writes what is still held, then closes the line.
 */
#include "platform/progress.h"

#include <unistd.h>

namespace quillet::platform {

ConsoleProgress::ConsoleProgress(std::FILE* out, bool rewriteInPlace, std::chrono::milliseconds interval)
    : out_(out), rewriteInPlace_(rewriteInPlace), interval_(interval) {}

ConsoleProgress ConsoleProgress::ForStandardOutput() { return ConsoleProgress(stdout, isatty(STDOUT_FILENO) == 1); }

void ConsoleProgress::Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

void ConsoleProgress::Flush() { std::fflush(out_); }

void ConsoleProgress::Show() {
  if (rewriteInPlace_) std::fflush(out_);
}

void ConsoleProgress::Line(std::string_view text) {
  if (lineOpen_) End("");
  Write(text);
  Write("\n");
  Show();
}

void ConsoleProgress::Begin(std::string_view text) {
  if (lineOpen_) End("");
  Write(text);
  lineOpen_ = true;
  shown_.clear();
  rewritten_ = false;
  pending_ = false;
  Show();
}

void ConsoleProgress::Update(std::string_view text) {
  if (!rewriteInPlace_) {
    shown_.assign(text);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // No timer writes a held text: it waits for End or gives way to a later Update. With 50 ms,
  // updates at 0, 20 and 60 ms write the first and third.
  if (rewritten_ && interval_.count() > 0 && now - lastRewrite_ < interval_) {
    pendingText_.assign(text);
    pending_ = true;
    return;
  }
  Rewrite(text);
  lastRewrite_ = now;
  rewritten_ = true;
}

void ConsoleProgress::Rewrite(std::string_view text) {
  pending_ = false;
  // Back over the previous text, write the new one and blank out what it does not cover.
  std::string output(shown_.size(), '\b');
  output.append(text);
  // From "57 " to "8 ": three backspaces, "8 ", one blank, one backspace, so the cursor ends right
  // after the new text.
  if (text.size() < shown_.size()) {
    std::size_t extra = shown_.size() - text.size();
    output.append(extra, ' ');
    output.append(extra, '\b');
  }
  Write(output);
  shown_.assign(text);
  Show();
}

void ConsoleProgress::End(std::string_view text) {
  if (!rewriteInPlace_) Write(shown_);
  // Must come before shown_ is cleared, as its length tells Rewrite how far to go back.
  if (pending_) Rewrite(pendingText_);
  Write(text);
  Write("\n");
  lineOpen_ = false;
  shown_.clear();
  Show();
}

}  // namespace quillet::platform
