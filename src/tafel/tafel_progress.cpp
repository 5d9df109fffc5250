/*
 * Turns the steps of importing, sorting and saving a tafel into console lines on a sink: a longer
 * step opens its line with Begin and closes it with End, while a plain fact goes out whole through
 * Line.
 */
#include "tafel/tafel_progress.h"

#include <charconv>

namespace quillet::tafel {

void BatchTafelProgress::ImportStarted(const std::string& fileName) {
  sink_.Line("Processing " + fileName);
  sink_.Begin("Importing header lines... ");
}

void BatchTafelProgress::HeaderPassDone(int linesRead) {
  sink_.End("Done!");
  sink_.Line("File contains " + std::to_string(linesRead) + " total lines");
}

void BatchTafelProgress::ReadAsUtf8(const std::string& fileName) { sink_.Line(platform::ReadAsUtf8Line(fileName)); }

void BatchTafelProgress::SurnamePassStarted() { sink_.Begin("Importing surname lines... "); }

void BatchTafelProgress::SurnameLineRead(int surnameNumber, int) {
  char text[16];
  // One place is held back for the blank added below; the longest int takes 11 characters, so the
  // number fits.
  char* end = std::to_chars(text, text + sizeof text - 1, surnameNumber).ptr;
  *end++ = ' ';
  sink_.Update(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void BatchTafelProgress::SurnamePassDone(int, int) { sink_.End("Done!"); }

void BatchTafelProgress::SortStarted() { sink_.Begin("Sorting surname lines... "); }

void BatchTafelProgress::SortDone() { sink_.End("Done!"); }

void BatchTafelProgress::SaveStarted() { sink_.Line("Saving tiny tafel..."); }

}  // namespace quillet::tafel
