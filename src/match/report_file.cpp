/*
 * Turns each error code of the output file into an exception, so callers check nothing. The
 * constructor creates the file, so a ReportFile can be written to at once.
 */
#include "match/report_file.h"

#include "platform/files.h"

namespace quillet::match {

ReportFile::ReportFile(std::string name) : name_(std::move(name)) {
  if (const int error = file_.Create(platform::ResolveDosName(name_)); error != 0) {
    throw platform::FatalFileError(name_, error);
  }
}

void ReportFile::Write(std::string_view bytes) {
  if (const int error = file_.Write(bytes); error != 0) throw platform::FatalFileError(name_, error);
}

void ReportFile::Close() {
  if (const int error = file_.Close(); error != 0) throw platform::FatalFileError(name_, error);
}

}  // namespace quillet::match
