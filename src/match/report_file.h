#pragma once

// The report file of a matching run. Every failure is fatal: creating, writing or closing it
// throws platform::FatalFileError naming the report as the user gave it.

#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace quillet::match {

class ReportFile {
 public:
  // Creates the report of that DOS-style name, or overwrites the one there is.
  explicit ReportFile(std::string name);

  void Write(std::string_view bytes);
  void Close();
  // To recognise the report among the files a run reads.
  platform::FileIdentity Identity() const { return file_.Identity(); }

 private:
  std::string name_;
  platform::OutputFile file_;
};

}  // namespace quillet::match
