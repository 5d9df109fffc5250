#pragma once

// The lines of the text files the program writes: tafels, matching reports and the Editlist.
//
// Each line ends in CR LF and never holds a CR, a LF or a Ctrl-Z itself: the next reader would
// end the line there, and a Ctrl-Z ends a DOS text file at once, so every line after it would
// be lost. Every path that builds such a line keeps these bytes out; CheckWrittenLine is the
// net under them, at the places where the lines are put into a file's bytes.

#include <string>
#include <string_view>

namespace quillet::platform {

// True when text holds a CR, a LF or a Ctrl-Z.
bool HoldsLineBreak(std::string_view text);

// Writes what is wrong on standard error (what: the kind of file, "tafel") and aborts.
[[noreturn]] void LineBreakInWrittenLine(std::string_view line, const char* what);

// A line about to be written that holds a CR, a LF or a Ctrl-Z stops the program with a message
// (see LineBreakInWrittenLine), so that a path that lets one in fails the tests that take it
// instead of a user's file. The check is made where assertions are (builds without NDEBUG: the
// Debug and sanitizer builds the test script runs); release builds write the line as given.
inline void CheckWrittenLine(std::string_view line, const char* what) {
#ifndef NDEBUG
  if (HoldsLineBreak(line)) LineBreakInWrittenLine(line, what);
#else
  (void)line;
  (void)what;
#endif
}

// Appends line and CR LF to bytes, checking the line first.
inline void AppendWrittenLine(std::string& bytes, std::string_view line, const char* what) {
  CheckWrittenLine(line, what);
  bytes.append(line);
  bytes.append("\r\n", 2);
}

}  // namespace quillet::platform
