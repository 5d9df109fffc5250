#pragma once

// The report file of a matching run. Every failure is fatal: creating, writing or closing it
// throws platform::FatalFileError naming the report as the user gave it. A report that was not
// written whole (a write or the close failed, a full disk, or the run ended by an error before
// Close) is removed, so no cut-off report is left to be taken for a whole one.

#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace quillet::match {

class ReportFile {
 public:
  // Creates the report of that DOS-style name, or overwrites the one there is.
  explicit ReportFile(std::string name);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  void Write(std::string_view bytes);
  void Close();
  // To recognise the report among the files a run reads.
  platform::FileIdentity Identity() const { return file_.Identity(); }

 private:
  void Discard();

  std::string name_;
  std::string path_;  // the file created
  platform::OutputFile file_;
  bool closed_ = false;
};

}  // namespace quillet::match
