#pragma once

// The report file of a matching run. Every failure is fatal: creating, writing or closing it
// throws platform::FatalFileError naming the report as the user gave it. A report that was not
// written whole (a write or the close failed, a full disk, or the run ended by an error before
// Close) is removed, so no cut-off report is left to be taken for a whole one; so is one that
// an ending signal (Ctrl-C, a kill) cut short.
//
// Small writes are gathered and reach the file a few hundred KB at a time: the system takes
// large writes at a much lower cost per byte. What is gathered is written by Close.
//
// A report file may write behind: the bytes gathered are written on a thread of the file's
// own while the next are gathered, so that a run writing two files writes them side by side.
// A failure of the writing thread is thrown by the next Write, Flush or Close.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/output_file.h"

namespace quillet::match {

class ReportFile {
 public:
  // Creates the report of that DOS-style name, or overwrites the one there is.
  explicit ReportFile(std::string name, bool writeBehind = false);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  void Write(std::string_view bytes);
  // Several blocks one after another, each as Write would take it, in as few system calls as
  // may be (a file that writes behind takes them one by one).
  void WriteBlocks(std::span<const std::string_view> blocks);
  // Passes what was gathered to the file and waits until it is written (Close does it too): a
  // run that writes two files flushes both before it closes either, so that neither is kept
  // when the other fails.
  void Flush();
  void Close();
  // To recognise the report among the files a run reads.
  platform::FileIdentity Identity() const { return file_.Identity(); }

 private:
  void Discard();
  void WriteNow(std::string_view bytes);
  // Hands what is gathered to the writing thread, once it has room for it.
  void HandOn();
  // Waits until the writing thread has written all it was given; throws its failure.
  void WaitWritten();
  void WriteBehind();
  void StopWriting();

  std::string name_;
  std::string path_;  // the file created
  platform::OutputFile file_;
  std::string gathered_;  // written and not yet passed to the file
  bool closed_ = false;

  // The writing thread's, when the file writes behind.
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> handed_;  // handed on and not yet written, the first being written
  std::vector<std::string> spare_;   // written, kept to gather into
  bool stopping_ = false;
  int error_ = 0;
};

}  // namespace quillet::match
