#pragma once

// The temporary files of saves that are not yet renamed over their files, kept where a signal
// handler can find them, and the signals of a run that saves.
//
// A save writes its new bytes to a temporary file beside the file and renames it over the file
// only when it is complete (see SaveGroup). Should the program be ended in between, by Ctrl-C,
// a kill or a closed terminal, the handler removes every temporary file still pending, so no
// half-saved copy is left behind and the files themselves are never touched. The table is a
// fixed array (the folders, and the names of the files in them) that a handler may walk: it
// calls nothing but unlink, takes no lock and allocates nothing. Entries are filled by the
// thread that saves and freed by whichever thread finishes the save (a batch run commits its
// saves on a helper thread). An entry is filled, and a temporary file copied into its file,
// with the signals held back on that thread; a handler that runs on another thread meanwhile
// waits for the entry to be complete or the copy to be done.

#include <signal.h>

#include <csignal>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace quillet::platform {

// Temporary files are named ".quillet-save-" and six letters or digits, whatever the file's own
// name: a name of fixed length, so a file whose own name is as long as a name may be (255
// bytes) can still be saved. Wildcard searches never find such names (see DirectorySearch), so
// a file that a kill -9 left behind is never taken for a tafel or a collection.
inline constexpr const char* kSaveTemporaryPrefix = ".quillet-save-";
bool IsSaveTemporaryName(std::string_view name);

// The temporary file for a save into folder ("." for the working folder), created empty and
// open for writing (its descriptor, or -1 with errno set); path receives its name and slot the
// entry that holds it for the handler (-1 when the table was full: the file is then not
// removed on a signal, but a later save removes it, see RemoveLeftoverTemporaryFiles).
int CreatePendingFile(const std::string& folder, std::string& path, int& slot);
// The file of slot has been renamed over its file or removed: the handler no longer needs it.
void ForgetPendingFile(int slot);
// The complete temporary file of slot is about to be copied into its file (a save in place):
// from now until ForgetPendingFile the handler neither removes it nor ends the program, but
// waits for the copy, so no signal leaves the file half written. False when the program is
// already ending: the copy must then not begin. Call it with the ending signals held on the
// copying thread (EndingSignalsHeld), so the handler never waits on the thread it interrupts.
bool BeginCopyOfPendingFile(int slot);
// A file written from its start that is not yet whole (a matching report being written): the
// handler removes it too, so an ending signal leaves no report cut off half way. Its entry (-1
// when the table is full or the program is ending) is freed by ForgetUnfinishedFile once the
// file is whole or removed.
int RegisterUnfinishedFile(const std::string& path);
void ForgetUnfinishedFile(int slot);
// Removes every pending temporary file and every unfinished file. Safe to call from a signal
// handler (the terminal's handler of a full-screen run, say), after which no new one is
// created.
void RemovePendingFiles();

// Removes the temporary files that an earlier run, ended by kill -9 or a crash, left in folder:
// names of the temporary-file form, plain files of this user, last written more than a minute
// ago. A save in progress writes its file within moments and renames it soon after, so the
// files removed are ones no save is still busy with.
void RemoveLeftoverTemporaryFiles(const std::string& folder);

// The signals that ask the program to end and that it may catch: a closed terminal (SIGHUP),
// a request to stop (SIGTERM, SIGINT, SIGQUIT), a power failure on its way (SIGPWR), the user
// signals, timers and the CPU time limit. SIGKILL cannot be caught.
inline constexpr int kEndingSignals[] = {SIGHUP,    SIGTERM,   SIGINT,  SIGQUIT, SIGPWR,
                                         SIGUSR1,   SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
inline constexpr std::size_t kEndingSignalCount = std::size(kEndingSignals);

// While it lives, the ending signals (kEndingSignals) remove the pending temporary files and then end
// the program with the signal's usual status; a signal that was ignored when it was made (a
// run under nohup, a background job) stays ignored. SIGXFSZ is ignored meanwhile, so a write
// past the file size limit (ulimit -f) fails with EFBIG and takes the ordinary failed-save or
// fatal-file-error path instead of ending the program at once. The previous handling comes
// back when it goes.
class ScopedSaveSignals {
 public:
  ScopedSaveSignals();
  ~ScopedSaveSignals();
  ScopedSaveSignals(const ScopedSaveSignals&) = delete;
  ScopedSaveSignals& operator=(const ScopedSaveSignals&) = delete;

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;
};

// Holds the ending signals (kEndingSignals) back on the calling thread while it lives; a
// thread started meanwhile holds them back for all its life, so a signal is handled elsewhere.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// SIGXFSZ ignored for the rest of the run (see ScopedSaveSignals), and SIGPIPE too: a write
// to a pipe whose reader has gone (a print command that ended early, a closed output) fails
// with EPIPE and is reported like any failed write, instead of ending the program.
void IgnoreFileSizeAndPipeSignals();

}  // namespace quillet::platform
