#pragma once

// What import and saving tell the user while they run. A batch run writes the console lines
// (BatchTafelProgress); the load screen and the edit screen implement this interface to draw
// the same steps in their own places. Every call has an empty default.

#include <string>

#include "platform/progress.h"

namespace quillet::tafel {

class TafelProgress {
 public:
  virtual ~TafelProgress() = default;

  // Import
  virtual void ImportStarted(const std::string& /*fileName*/) {}
  virtual void HeaderLineRead(int /*linesRead*/) {}  // first pass, after each line of the file
  virtual void HeaderPassDone(int /*linesRead*/) {}
  // After the first pass, when the file is UTF-8 text that is read into CP437.
  virtual void ReadAsUtf8(const std::string& /*fileName*/) {}
  virtual void SurnamePassStarted() {}
  // Second pass, after each stored surname line: its number from 1, and the number of lines
  // the first pass took for surname lines.
  virtual void SurnameLineRead(int /*surnameNumber*/, int /*surnameCandidates*/) {}
  virtual void SurnamePassDone(int /*surnamesImported*/, int /*surnameCandidates*/) {}
  virtual void SortStarted() {}
  virtual void SortDone() {}

  // Saving
  virtual void SaveStarted() {}
  virtual void SaveDone() {}
};

// The console lines of a batch run:
//   Processing SMITH.TT
//   Importing header lines... Done!
//   File contains 64 total lines
//   SMITH.TT read as UTF-8 and converted to CP437      (only for a file in UTF-8)
//   Importing surname lines... 57 Done!      (the count rewritten in place)
//   Sorting surname lines... Done!
//   Saving tiny tafel...
class BatchTafelProgress : public TafelProgress {
 public:
  explicit BatchTafelProgress(platform::ProgressSink& sink) : sink_(sink) {}

  void ImportStarted(const std::string& fileName) override;
  void HeaderPassDone(int linesRead) override;
  void ReadAsUtf8(const std::string& fileName) override;
  void SurnamePassStarted() override;
  void SurnameLineRead(int surnameNumber, int surnameCandidates) override;
  void SurnamePassDone(int surnamesImported, int surnameCandidates) override;
  void SortStarted() override;
  void SortDone() override;
  void SaveStarted() override;

 private:
  platform::ProgressSink& sink_;
};

}  // namespace quillet::tafel
