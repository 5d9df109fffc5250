#pragma once

// Files with DOS-style names on a POSIX file system.
//
// Tafels, QUILLET.CFG, EDITLIST.TXT and the other files are named the way DOS users type them:
// "\" or "/" between folders, any letter case, wildcards "*" and "?" in the last part. These
// functions map such names onto the real files, search folders with DOS-style attributes,
// read text files line by line and save files without ever losing the old copy.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillet::platform {

// ---------------------------------------------------------------------------------------------
// Fatal file errors

// A strictly checked file operation failed. Only the shell's start-up catches it: it restores
// the terminal, prints Message() on standard error and ends the program with errorCode.
struct FatalFileError : std::runtime_error {
  FatalFileError(std::string fileName, int errorCode);

  std::string fileName;  // the name as the program used it
  int errorCode;         // the errno of the failure, never 0

  // "Fatal file error 13 on SMITH.TT: Permission denied"; control bytes of the name are shown
  // escaped ("\x00"), so that the message always names something the user can see.
  std::string Message() const;
};

// text with every control byte (below 32, and 127) written as "\x" and two hexadecimal digits,
// for messages that name outside text ("A\x00B"); other bytes stay as they are.
std::string EscapeControlBytes(std::string_view text);

// ---------------------------------------------------------------------------------------------
// DOS-style names

// The POSIX path to open for a DOS-style name. "\" and "/" both separate folders. The name is
// resolved one part at a time: a part that exists exactly is taken as it is, otherwise the
// first entry of its parent folder that equals it without regard to letter case (A-Z = a-z)
// is taken; from the first part that matches nothing on, the rest stays as given, so a new
// file is created with the name as typed. "SMITH.TT" finds smith.tt, "REPORTS\X.REP" finds
// reports/X.REP. A drive prefix such as "C:" is just part of a name that does not exist.
std::string ResolveDosName(std::string_view dosName);

// The longest path the file system takes (PATH_MAX less its ending NUL).
inline constexpr int kMaxPathLength = 4095;

// True when name holds "*" or "?".
bool HasWildcard(std::string_view name);

// DOS wildcard match, without regard to letter case: "*" matches any run of characters, "?"
// exactly one, and a pattern ending in ".*" also matches names without that dot ("*.*"
// matches every name, "SMITH.*" matches SMITH and SMITH.TT).
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The parts of a name as path splitting gives them: kDirectoryPart is everything up to and
// including the last "\", "/" or ":" ("C:\TT\"), kNamePart the name without extension
// ("SMITH"), kExtensionPart the extension from its last dot (".TT", empty without a dot).
enum FileNamePartKind { kDirectoryPart = 1, kNamePart = 2, kExtensionPart = 3 };
std::string FileNamePart(std::string_view name, int part);

// ---------------------------------------------------------------------------------------------
// Directory search

// Attribute bits of a directory entry, as DOS had them.
enum : std::uint8_t {
  kAttrReadOnly = 0x01,     // a file the user cannot write
  kAttrHidden = 0x02,       // a name beginning with "." (but not "." and "..")
  kAttrSystem = 0x04,       // neither a plain file nor a folder: a device, pipe or socket
  kAttrVolumeLabel = 0x08,  // never found here: POSIX has no volume labels
  kAttrDirectory = 0x10,    // a folder
  kAttrArchive = 0x20,      // a plain file
  kAttrAnyFile = 0x3F,      // every attribute allowed
};

struct FoundEntry {
  std::string name;           // the entry's real name in its folder
  std::uint8_t attribute = 0;
  std::uint64_t size = 0;     // bytes; 0 for folders
  std::time_t modified = 0;   // last modification
};

// A search of one folder for the entries matching the last part of a search name
// ("*.TT", "REPORTS\*.REP", "SMITH.TT"). As on DOS, plain and read-only files always match;
// hidden, system and directory entries only when their bit is in the attribute mask. "." and
// ".." come like other folders. Entries come in the file system's own order, unsorted; a
// search continued while files of the folder are being replaced may meet changed entries, so
// callers that change the folder list it first (ListDirectory). Entries that cannot be
// examined (vanished, dangling links) are passed over, and so are the temporary files of saves
// (IsSaveTemporaryName) and rescue files (IsRescueFileName): no wildcard ever takes one for a
// tafel or a collection.
class DirectorySearch {
 public:
  DirectorySearch();
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // Starts the search; false when nothing matches or the folder cannot be read.
  bool First(std::string_view searchName, std::uint8_t attributes, FoundEntry& entry);
  // The next matching entry; false when there is none.
  bool Next(FoundEntry& entry);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Every entry a search for searchName finds, in search order.
std::vector<FoundEntry> ListDirectory(std::string_view searchName, std::uint8_t attributes);

// ---------------------------------------------------------------------------------------------
// File tests

// True when a search for name with every attribute allowed finds an entry: a folder, a hidden
// file or a wildcard that matches anything counts too.
bool FileExists(std::string_view name);
// True when name (or the first match of a wildcard) is a folder. Hidden folders count too, so
// that no folder is ever opened as a text file.
bool IsDirectory(std::string_view name);
// FileExists and not IsDirectory.
bool IsPlainFile(std::string_view name);
// True when name (no wildcard) is neither a plain file nor a folder: a device, a fifo or a socket
// (through links too), which a reader of files must not wait on or read without end.
bool IsSpecialFile(std::string_view name);
// True when two DOS-style names open the same file (through links too); false when either is
// missing.
bool IsSameFile(std::string_view a, std::string_view b);
// Removes the file a DOS-style name names (a link itself, not its target): 0, or the errno when
// it cannot be removed. A folder is never removed.
int RemoveFile(std::string_view dosName);

// ---------------------------------------------------------------------------------------------
// Folders

// The working folder as an absolute path; nothing when it cannot be determined (it was
// removed, or a folder above it cannot be read).
std::optional<std::string> WorkingFolder();
// 0 when the folder (a POSIX path) can be listed and entered, else the errno that says why not.
int FolderReadError(const std::string& folder);
// The folder of the running program's file, as an absolute path; nothing when the system does
// not tell.
std::optional<std::string> ProgramFolder();

// ---------------------------------------------------------------------------------------------
// Text files

// Reads a text file of CP437 bytes line by line. A line ends at CR LF, at a lone CR or at a
// lone LF; a Ctrl-Z (code 26) ends the text. The last line needs no line end. Read errors are
// strictly checked: they throw FatalFileError.
class TextFileReader {
 public:
  TextFileReader();
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens a DOS-style name for reading: 0, or the errno when it cannot be opened. Only plain
  // files are opened: a folder gives EISDIR, a pipe or device EINVAL.
  int Open(std::string_view dosName);
  // Open, strictly checked.
  void OpenOrThrow(std::string_view dosName);
  bool IsOpen() const;
  void Close();
  const std::string& FileName() const { return fileName_; }  // the name as given to Open

  // The next line without its line end; false at the end of the text. A line longer than
  // maxLength keeps its first maxLength bytes and the rest is skipped.
  bool ReadLine(std::string& line, std::size_t maxLength = std::string::npos);
  // Back to the start of the file, for a second pass. A text that fit in the buffer is read
  // again from it, so both passes see the same bytes.
  void Rewind();

  // Looks at the whole text (up to a Ctrl-Z) from its start. When it looks like UTF-8
  // (LooksLikeUtf8), every line from now on is read as UTF-8 and comes out in CP437
  // (Utf8ToCp437Nearest), so maxLength counts CP437 characters. The file is read from its start
  // again afterwards. True when it is read as UTF-8.
  bool DetectUtf8();
  bool ReadsUtf8() const { return utf8_; }

 private:
  bool FillBuffer();
  bool ReadBytesOfLine(std::string& line, std::size_t maxLength);

  int fd_ = -1;
  std::string fileName_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool endOfText_ = false;
  bool skipLineFeed_ = false;  // the last line ended with a CR: a LF right after it belongs to it
  std::size_t fills_ = 0;      // reads that brought bytes since the file's start
  bool wholeText_ = false;     // the buffer holds the whole text, from the file's start to its end
  bool utf8_ = false;          // lines are converted from UTF-8
  std::string utf8Line_;       // the bytes of a line before its conversion
};

// The bytes of a whole plain file by its DOS-style name: 0, or the errno when it cannot be
// opened (as TextFileReader::Open) or read.
int ReadWholeFile(std::string_view dosName, std::string& bytes);

// ---------------------------------------------------------------------------------------------
// Files another program may change

// What a file was when the program read or wrote it: where it is on its file system, its size,
// when it was last written, and a hash of its bytes (a change within the file system's clock
// tick leaves size and time alike).
struct FileState {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t hash = 0;
};

// The state of the plain file a DOS-style name opens (through links); exists is false when
// there is none or it cannot be read.
FileState ReadFileState(std::string_view dosName);

// True when the file now holds other bytes than it held then: another program wrote it, or
// created it where there was none. A file that is gone now counts as unchanged (saving simply
// writes it again), and so does one rewritten with the same bytes.
bool FileChangedSince(const FileState& then, const FileState& now);

// ---------------------------------------------------------------------------------------------
// Saving

// Writes all of bytes to fd, going on after interrupted and partial writes: 0, or the errno of
// the write that failed (EIO for one that wrote nothing).
int WriteAll(int fd, std::string_view bytes);
// The same for several texts one after another, as few calls as the system allows.
int WriteAllGathered(int fd, std::span<const std::string_view> texts);

struct SaveOutcome {
  int errorCode = 0;  // 0 when saved, else the errno of the step that failed
  // A save in place (below) that failed part-way: the file may be damaged, and the whole new
  // content is kept under this name beside it.
  std::string keptIn{};
  bool ok() const { return errorCode == 0; }
};

// Replaces the file with bytes without ever leaving it half written: the bytes go to a new
// temporary file in the same folder, are flushed to disk and renamed over the old file, which
// keeps its permissions and owner; a symbolic link is saved through to its target. A file with
// more than one name (hard links), or one whose owner or group the new file could not be given
// (another user's file the user may write), is saved in place instead: the complete, flushed
// temporary file is copied into it, so every name sees the new content and the owner stays.
// Should that copy fail part-way, the temporary file is kept as a rescue file (keptIn). On any failure the old file is untouched and the temporary file removed. A file that
// does not exist yet is created under the name as given (its folder found as ResolveDosName
// finds it).
SaveOutcome SaveFileSafely(std::string_view dosName, std::string_view bytes);

// Many saves committed together, as a batch run makes them: the same safe save as
// SaveFileSafely, with the flush to disk shared. Add writes a file's new bytes to its temporary
// file at once (and reports at once what fails there); Commit flushes every temporary file
// written since the last commit in one pass, then renames each over its file. Until then the
// old file is untouched; a save that fails at Commit leaves its old file as it was.
//
// CommitInBackground hands the waiting saves to a helper thread that commits them while the
// caller goes on adding the next ones; at most one commit is in flight. Its failures come
// from FinishedCommit once it is done, or from the next CommitInBackground or Commit, which
// wait for it. A save counts as done only when the commit that holds it has returned.
class SaveGroup {
 public:
  // limit: how many saves may wait for a commit (see Full); while a commit is in flight, up
  // to kMostWaitingPerLimit times as many.
  explicit SaveGroup(std::size_t limit = 64);
  static constexpr std::size_t kMostWaitingPerLimit = 5;
  // Waits for a commit in flight. Saves that were never committed are dropped: their
  // temporary files are removed and their files left as they were.
  ~SaveGroup();
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;

  // A save that could not be finished: the name as given to Add, and the errno.
  struct Failure {
    std::string fileName;
    int errorCode;
    std::string keptIn{};  // see SaveOutcome
  };

  // Writes bytes to a temporary file beside the file dosName names. A failure here leaves
  // nothing behind and is returned at once.
  SaveOutcome Add(std::string_view dosName, std::string_view bytes);
  // True when as many saves wait as the limit allows and no commit is in flight (or, while one
  // is, when kMostWaitingPerLimit times as many wait): time to Commit. A slow commit so lets
  // the next group grow instead of holding the caller up.
  bool Full() const;
  // True when a waiting save, or one of the commit in flight, will replace the file dosName
  // opens (the same file, also through a link or in another letter case): read it only after
  // Commit.
  bool Replaces(std::string_view dosName) const;
  // True when no save waits and no commit is in flight.
  bool Empty() const;
  // Waits for the commit in flight, then flushes and renames every waiting save; the saves
  // that failed, in the order they were added.
  std::vector<Failure> Commit();
  // Waits for the commit in flight, then starts committing the waiting saves on a helper
  // thread (or here, should no thread be available); the failures of the commit waited for
  // (and of this one, when it was made here).
  std::vector<Failure> CommitInBackground();
  // The failures of the commit in flight once it is done (it is then no longer in flight);
  // nothing while it runs or when none was started. Never waits.
  std::vector<Failure> FinishedCommit();

 private:
  struct Pending;
  struct InFlight;
  // Flushes and renames saves; the failures. Handles on the files replaced, when saves holds
  // more than one, go to oldFiles.
  static std::vector<Failure> CommitPending(std::vector<Pending>& saves, std::vector<int>& oldFiles);
  // Waits for the commit in flight: its failures.
  std::vector<Failure> WaitForCommit();
  // Closes handles on replaced files on a helper thread (the one of the last commit is waited for).
  void ReleaseOldFiles(std::vector<int> fds);

  std::vector<Pending> pending_;
  std::size_t limit_;
  std::size_t mostWaiting_;  // while a commit is in flight
  std::thread releaser_;
  std::unique_ptr<InFlight> inFlight_;
  std::vector<std::string> sweptFolders_;  // folders cleared of an earlier run's temporary files
};

// The system's text for an errno ("Permission denied").
std::string ErrorText(int errorCode);

}  // namespace quillet::platform
