#include "tafel/tafel_progress.h"

namespace quillet::tafel {

void BatchTafelProgress::ImportStarted(const std::string& fileName) {
  sink_.Line("Processing " + fileName);
  sink_.Begin("Importing header lines... ");
}

void BatchTafelProgress::HeaderPassDone(int linesRead) {
  sink_.End("Done!");
  sink_.Line("File contains " + std::to_string(linesRead) + " total lines");
}

void BatchTafelProgress::SurnamePassStarted() { sink_.Begin("Importing surname lines... "); }

void BatchTafelProgress::SurnameLineRead(int surnameNumber, int) { sink_.Update(std::to_string(surnameNumber) + " "); }

void BatchTafelProgress::SurnamePassDone(int, int) { sink_.End("Done!"); }

void BatchTafelProgress::SortStarted() { sink_.Begin("Sorting surname lines... "); }

void BatchTafelProgress::SortDone() { sink_.End("Done!"); }

void BatchTafelProgress::SaveStarted() { sink_.Line("Saving tiny tafel..."); }

}  // namespace quillet::tafel
