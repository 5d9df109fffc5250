#pragma once

// The report file of a matching run. Every failure is fatal: creating, writing or closing it
// throws platform::FatalFileError naming the report as the user gave it. A report that was not
// written whole (a write or the close failed, a full disk, or the run ended by an error before
// Close) is removed, so no cut-off report is left to be taken for a whole one.
//
// Small writes are gathered and reach the file a few hundred KB at a time: the system takes
// large writes at a much lower cost per byte. What is gathered is written by Close.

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
  // Passes what was gathered to the file (Close does it too): a run that writes two files
  // flushes both before it closes either, so that neither is kept when the other fails.
  void Flush();
  void Close();
  // To recognise the report among the files a run reads.
  platform::FileIdentity Identity() const { return file_.Identity(); }

 private:
  void Discard();
  void WriteNow(std::string_view bytes);

  std::string name_;
  std::string path_;  // the file created
  platform::OutputFile file_;
  std::string gathered_;  // written and not yet passed to the file
  bool closed_ = false;
};

}  // namespace quillet::match
