#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/pending_files.h"
#include "platform/read_only_file.h"
#include "platform/progress.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quillet::platform {
namespace {

namespace fs = std::filesystem;
using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;


// "*.*" also matches a name without a dot, and "SMITH.*" matches plain "SMITH". A question mark
// stands for exactly one character, so "?" does not match the empty name. The pattern must cover
// the whole name: "A*B*C" fails on a name with a "D" after the last "c".
TEST(Wildcards, MatchLikeDosWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.TT", "a.tt", true},         {"*.TT", "SMITH.TT", true},   {"*.TT", "SMITH.TXT", false},
      {"*.TT", "SMITH", false},       {"*.*", "README", true},      {"*.*", "a.b.c", true},
      {"*.*", ".hidden", true},       {"*", "anything.x", true},    {"SM?TH.TT", "smyth.tt", true},
      {"SM?TH.TT", "SMTH.TT", false}, {"SMITH.*", "SMITH", true},   {"SMITH.*", "smith.rep", true},
      {"*X*", "abxcd", true},         {"*X*", "abcd", false},       {"?", "", false},
      {"A*B*C", "aXXbYYc", true},     {"A*B*C", "aXXbYYcD", false}, {"*.T?", "x.tt", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
  }
  EXPECT_TRUE(HasWildcard("*.TT"));
  EXPECT_TRUE(HasWildcard("A?.TT"));
  EXPECT_FALSE(HasWildcard("C:\\TT\\SMITH.TT"));
}

// The directory part runs up to and including the last backslash, slash or colon, and the
// extension starts at the last dot after it. The dot in "dir.x\\name" therefore starts no
// extension. Joining the three parts gives the name back.
TEST(FileNameParts, SplitDirectoryNameAndExtension) {
  struct Case {
    const char* name;
    const char* directory;
    const char* base;
    const char* extension;
  };
  const Case cases[] = {
      {"SMITH.TT", "", "SMITH", ".TT"},
      {"C:\\TT\\SMITH.TT", "C:\\TT\\", "SMITH", ".TT"},
      {"reports/jones.rep", "reports/", "jones", ".rep"},
      {"A:SMITH", "A:", "SMITH", ""},
      {"dir.x\\name", "dir.x\\", "name", ""},
      {"archive.tar.gz", "", "archive.tar", ".gz"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNamePart(c.name, kDirectoryPart), c.directory) << c.name;
    EXPECT_EQ(FileNamePart(c.name, kNamePart), c.base) << c.name;
    EXPECT_EQ(FileNamePart(c.name, kExtensionPart), c.extension) << c.name;
  }
}

// Two files that differ only in case are created side by side, so this test needs a case-sensitive
// file system.
TEST(DosNames, ResolvePartByPartIgnoringCase) {
  TempDir dir;
  dir.Write("Reports/smith.tt", "x");
  dir.Write("Reports/Sub/jones.tt", "x");
  dir.Write("exact.TT", "x");
  dir.Write("EXACT.tt", "x");
  // Declared after the temporary folder, so it is destroyed first and the process has left the
  // folder before that is cleaned up.
  ScopedChdir here(dir.Path());

  struct Case {
    const char* dosName;
    const char* path;
  };
  const Case cases[] = {
      {"REPORTS\\SMITH.TT", "Reports/smith.tt"},
      {"reports/sub\\JONES.TT", "Reports/Sub/jones.tt"},
      {"REPORTS\\NEW.TT", "Reports/NEW.TT"},           // a new file keeps the name as typed
      {"MISSING\\SMITH.TT", "MISSING/SMITH.TT"},       // nothing resolves below a missing folder
      {"REPORTS\\", "Reports/"},
      {"exact.TT", "exact.TT"},                        // an exact match wins over a case variant
      {"EXACT.tt", "EXACT.tt"},
      {"C:SMITH.TT", "C:SMITH.TT"},                     // a drive prefix is just part of a name
      {".\\Reports\\..\\Reports\\smith.TT", "./Reports/../Reports/smith.tt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveDosName(c.dosName), c.path) << c.dosName;

  // The host path comes first and the DOS part is appended with backslashes; both kinds of
  // separator must work within one name.
  std::string absolute = ResolveDosName(dir.Path().string() + "\\REPORTS\\SMITH.TT");
  EXPECT_EQ(absolute, (dir.Path() / "Reports/smith.tt").string());
}

// A set, because the order of entries in a folder is not defined.
std::set<std::string> Names(const std::vector<FoundEntry>& entries) {
  std::set<std::string> names;
  for (const FoundEntry& e : entries) names.insert(e.name);
  return names;
}

TEST(DirectorySearch, AttributesAndMasksFollowDos) {
  TempDir dir;
  dir.Write("a.tt", "12345");
  dir.Write("B.TT", "");
  dir.Write("README", "x");
  dir.Write(".hidden.tt", "x");
  dir.Write("sub.tt/inner", "x");  // a folder whose name matches *.TT
  ScopedChdir here(dir.Path());

  // Plain files always come; folders and hidden files only when asked for.
  EXPECT_EQ(Names(ListDirectory("*.TT", kAttrReadOnly | kAttrArchive)), (std::set<std::string>{"a.tt", "B.TT"}));
  EXPECT_EQ(Names(ListDirectory("*.tt", kAttrAnyFile)),
            (std::set<std::string>{"a.tt", "B.TT", ".hidden.tt", "sub.tt"}));
  // Asking for folders also brings "." and "..", but the hidden file stays out because its own
  // attribute was not asked for.
  EXPECT_EQ(Names(ListDirectory("*.*", kAttrDirectory)), (std::set<std::string>{"a.tt", "B.TT", "README", "sub.tt", ".", ".."}));

  // Checks the entries' attributes as well as their names: a writable file carries only the
  // archive bit, a hidden one adds the hidden bit, and a folder has the directory bit alone and
  // size 0.
  for (const FoundEntry& e : ListDirectory("*.*", kAttrAnyFile)) {
    SCOPED_TRACE(e.name);
    if (e.name == "a.tt") {
      EXPECT_EQ(e.attribute, kAttrArchive);
      EXPECT_EQ(e.size, 5u);
    } else if (e.name == ".hidden.tt") {
      EXPECT_EQ(e.attribute, kAttrArchive | kAttrHidden);
    } else if (e.name == "sub.tt" || e.name == "." || e.name == "..") {
      EXPECT_EQ(e.attribute, kAttrDirectory);
      EXPECT_EQ(e.size, 0u);
    }
  }

  // A name without wildcards finds its one entry, by any case, under its real name.
  FoundEntry entry;
  DirectorySearch search;
  ASSERT_TRUE(search.First("A.TT", kAttrAnyFile, entry));
  EXPECT_EQ(entry.name, "a.tt");
  // A plain name can match one entry, so the search is over after the first hit.
  EXPECT_FALSE(search.Next(entry));
  EXPECT_FALSE(search.First("SUB.TT", kAttrArchive, entry));  // a folder, not asked for
  EXPECT_TRUE(search.First("SUB.TT", kAttrDirectory, entry));
  EXPECT_FALSE(search.First("*.XYZ", kAttrAnyFile, entry));
  // A missing folder is reported like a search without matches, not as an error.
  EXPECT_FALSE(search.First("NOFOLDER\\*.*", kAttrAnyFile, entry));
}

TEST(DirectorySearch, ReadOnlyFilesAreMarked) {
  TempDir dir;
  dir.Write("locked.tt", "x");
  dir.Write("open.tt", "x");
  fs::permissions(dir.Path() / "locked.tt", fs::perms::owner_read, fs::perm_options::replace);
  // The files change owner after their permissions are set, so the read-only mode then applies to
  // the user who runs the check.
  quillet::testing::GiveToUnprivileged(dir.Path());
  ScopedChdir here(dir.Path());
  // As a user (root could write every file): the attribute of each entry, or 0 when not found.
  for (const auto& [name, attribute] : {std::pair{"LOCKED.TT", kAttrArchive | kAttrReadOnly}, std::pair{"OPEN.TT", +kAttrArchive}}) {
    // The name is copied into the capture by an initializer because a structured binding cannot be
    // captured directly before C++20. The lambda returns 0 unless exactly one entry was found,
    // which no expected attribute equals.
    EXPECT_EQ(quillet::testing::RunUnprivileged([name = name] {
                auto entries = ListDirectory(name, kAttrAnyFile);
                return entries.size() == 1 ? int{entries[0].attribute} : 0;
              }),
              attribute)
        << name;
  }
}

// A pattern exists when something matches it, and "*.TT" counts as a plain file here because it
// matches one. The empty name is neither file nor folder. Hidden folders are found by their name.
TEST(FileTests, FoldersFilesAndWildcards) {
  TempDir dir;
  dir.Write("smith.tt", "x");
  dir.Write("Folder/x", "x");
  dir.Write(".git/config", "x");
  ScopedChdir here(dir.Path());

  struct Case {
    const char* name;
    bool exists, directory, plain;
  };
  const Case cases[] = {
      {"SMITH.TT", true, false, true}, {"FOLDER", true, true, false}, {".GIT", true, true, false},
      {"*.TT", true, false, true},     {"*.XX", false, false, false}, {"JONES.TT", false, false, false},
      {"folder\\X", true, false, true}, {"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
    EXPECT_EQ(IsDirectory(c.name), c.directory) << c.name;
    EXPECT_EQ(IsPlainFile(c.name), c.plain) << c.name;
  }
}

TEST(Folders, TheWorkingFolderAndWhetherAFolderCanBeRead) {
  TempDir dir;
  dir.Write("Folder/x", "x");
  dir.Write("Locked/x", "x");
  // With no permissions at all even the owner is refused, which is what the EACCES check below
  // relies on.
  fs::permissions(dir.Path() / "Locked", fs::perms::none, fs::perm_options::replace);
  quillet::testing::GiveToUnprivileged(dir.Path());
  {
    ScopedChdir here(dir.Path());
    // The expected path comes from the system rather than from the TempDir, whose path may run
    // through a symbolic link.
    EXPECT_EQ(WorkingFolder(), fs::current_path().string());
  }
  EXPECT_EQ(FolderReadError(dir / "Folder"), 0);
  EXPECT_EQ(FolderReadError(dir / "missing"), ENOENT);
  // As a user: root may enter any folder.
  EXPECT_EQ(quillet::testing::RunUnprivileged([&] { return FolderReadError(dir / "Locked"); }), EACCES);
  // Access is given back so that the folder's contents can be deleted at the end.
  fs::permissions(dir.Path() / "Locked", fs::perms::owner_all, fs::perm_options::replace);

  // A working folder that was removed has no path any more.
  fs::create_directory(dir.Path() / "gone");
  ScopedChdir inGone(dir.Path() / "gone");
  // Removing the folder while the process stands in it leaves a working folder without a path, and
  // the answer must then be empty rather than a stale name.
  fs::remove(dir.Path() / "gone");
  EXPECT_EQ(WorkingFolder(), std::nullopt);
}

// Opening is checked with EXPECT because ASSERT can only be used in a function that returns void.
// If the open fails, the test goes on to compare whatever lines were read.
std::vector<std::string> ReadAllLines(const std::string& name, std::size_t maxLength = std::string::npos) {
  TextFileReader reader;
  EXPECT_EQ(reader.Open(name), 0);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line, maxLength)) lines.push_back(line);
  return lines;
}

// CR, LF and CR LF each end one line. A final line end does not add an empty line, so "\n" is one
// empty line and an empty file has none. Ctrl-Z (0x1A) ends the text wherever it stands; what came
// before it on the same line still counts. Other bytes, NUL included, are kept.
TEST(TextFiles, LineEndsAndCtrlZ) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"a\r\n\r\nb\n\nc\r\rd", {"a", "", "b", "", "c", "", "d"}},
      {"\n", {""}},
      {"\r\n\n", {"", ""}},
      {"keep\x1aignored\r\nlines", {"keep"}},
      {"a\r\n\x1a", {"a"}},
      {"\x1a", {}},
      {std::string("n\0ul\xff\x80", 6) + "\r\n", {std::string("n\0ul\xff\x80", 6)}},
  };
  TempDir dir;
  ScopedChdir here(dir.Path());
  for (const Case& c : cases) {
    dir.Write("T.TT", c.bytes);
    EXPECT_EQ(ReadAllLines("t.tt"), c.lines) << "bytes: " << c.bytes;
    // A second pass after Rewind gives the same lines again.
    TextFileReader reader;
    ASSERT_EQ(reader.Open("T.TT"), 0);
    // Rewind has to clear the end-of-text state as well as the position. If a Ctrl-Z were
    // remembered, the second pass would find no lines.
    for (int pass = 1; pass <= 3; ++pass) {
      Lines lines;
      for (std::string line; reader.ReadLine(line);) lines.push_back(line);
      EXPECT_EQ(lines, c.lines) << "pass " << pass << ", bytes: " << c.bytes;
      reader.Rewind();
    }
  }
}

TEST(TextFiles, LongLinesCutAndCrLfAcrossTheReadBuffer) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  // The CR falls on the last byte of one read of the buffer and its LF on the first of the next
  // (for any buffer size that divides 64 KiB).
  std::string first(64 * 1024 - 1, 'x');
  // With 65535 letters the CR is byte 65535 counted from 0 and the LF is byte 65536. A reader that
  // forgot the CR between two buffers would report an empty line after the first.
  dir.Write("BIG.TT", first + "\r\nsecond\r\n" + std::string(5000, 'y') + "z\n");
  // The limit cuts a line but still skips to its end. The last line of 5001 characters therefore
  // gives one piece of 100, not a series of them.
  auto lines = ReadAllLines("BIG.TT", 100);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(100, 'x'));
  EXPECT_EQ(lines[1], "second");
  EXPECT_EQ(lines[2], std::string(100, 'y'));

  TextFileReader reader;
  ASSERT_EQ(reader.Open("BIG.TT"), 0);
  std::string line;
  // Reading to the end first makes Rewind return from the last buffer to the first, and the line
  // then comes back uncut because no limit is given.
  while (reader.ReadLine(line)) {
  }
  reader.Rewind();
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, first);
}

// A text in UTF-8 comes out in CP437 once DetectUtf8 found it to be UTF-8, with the line
// lengths counted in CP437 characters; a CP437 text (its accents and box characters are no
// valid UTF-8) and plain ASCII come out as they are.
TEST(TextFiles, Utf8TextsAreReadIntoCp437) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    bool utf8;
    Lines lines;  // read with lines cut at 6 characters
  } cases[] = {
      {"M\xC3\xBCller\r\nK\xC3\xB6ln\r\n", true, {"M\x81ller", "K\x94ln"}},
      {"\xEF\xBB\xBFplain\r\nascii", true, {"plain", "ascii"}},
      {"\xC5\x81\xC3\xB3""d\xC5\xBA \xE2\x82\xAC\n", true, {"L\xA2""dz ?"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\r\n", true, {std::string(6, '\x82')}},
      {"M\x81LLER \xC9\xCD\xBB\r\n\xDA\xC4\xBF\r\n", false, {"M\x81LLER", "\xDA\xC4\xBF"}},
      {"caf\xC3\xA9 then \x81\r\n", false, {"caf\xC3\xA9 "}},  // one byte that is not UTF-8 is enough
      {"plain\r\n", false, {"plain"}},
      {"text\x1a\xFF after the end", false, {"text"}},
      {"K\xC3\xB6ln\x1a\xFF after the end", true, {"K\x94ln"}},
  };
  TempDir dir;
  ScopedChdir here(dir.Path());
  for (const Case& c : cases) {
    dir.Write("T.TT", c.bytes);
    TextFileReader reader;
    ASSERT_EQ(reader.Open("T.TT"), 0);
    EXPECT_EQ(reader.DetectUtf8(), c.utf8) << c.bytes;
    Lines lines;
    for (std::string line; reader.ReadLine(line, 6);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }

  // A character across two reads of the buffer, and one that only a late block shows to be
  // invalid.
  const std::string start(32 * 1024 - 1, 'a');
  for (const auto& [bytes, utf8] : {std::pair{start + "\xC3\xBC\r\n" + start, true},
                                    std::pair{start + "\xC3\xBC\r\n" + start + start + "\xFF", false}}) {
    dir.Write("BIG.TT", bytes);
    TextFileReader reader;
    ASSERT_EQ(reader.Open("BIG.TT"), 0);
    EXPECT_EQ(reader.DetectUtf8(), utf8);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line.substr(line.size() - 1), utf8 ? "\x81" : "\xBC");
  }
}

// Failures come back as errno values and leave the reader closed. OpenOrThrow instead raises an
// error that carries the name as it was given, not a resolved path.
TEST(TextFiles, OpenFailuresGiveTheErrno) {
  TempDir dir;
  dir.Write("Folder/x", "x");
  ScopedChdir here(dir.Path());
  TextFileReader reader;
  EXPECT_EQ(reader.Open("NONE.TT"), ENOENT);
  EXPECT_EQ(reader.Open("FOLDER"), EISDIR);
  ASSERT_EQ(mkfifo((dir.Path() / "pipe.tt").c_str(), 0600), 0);
  EXPECT_EQ(reader.Open("PIPE.TT"), EINVAL);  // refused at once instead of waiting for a writer
  std::string bytes;
  EXPECT_EQ(ReadWholeFile("PIPE.TT", bytes), EINVAL);
  EXPECT_FALSE(reader.IsOpen());
  // The exception is caught by hand because its fields are checked as well as its type.
  try {
    reader.OpenOrThrow("NONE.TT");
    FAIL() << "no error thrown";
  } catch (const FatalFileError& error) {
    EXPECT_EQ(error.fileName, "NONE.TT");
    EXPECT_EQ(error.errorCode, ENOENT);
    EXPECT_EQ(error.Message(), "Fatal file error 2 on NONE.TT: " + ErrorText(ENOENT));
  }
}

// The file readers of the data path and the viewer: positioned reads that stop at the end,
// the size, and the identity that tells a run its own report under another name.
TEST(ReadOnlyFiles, ReadAtPositionsAndKnowTheirFile) {
  TempDir dir;
  dir.Write("a.txt", "0123456789");
  dir.Write("copy.txt", "0123456789");
  // Three relations to a.txt are set up: a hard link and a symbolic link lead to the same file,
  // while copy.txt has equal bytes but is a file of its own.
  ASSERT_EQ(link((dir / "a.txt").c_str(), (dir / "hard.txt").c_str()), 0);
  ASSERT_EQ(symlink("a.txt", (dir / "soft.txt").c_str()), 0);
  ReadOnlyFile file;
  ASSERT_EQ(file.Open(dir / "a.txt", "A.TXT"), 0);
  EXPECT_TRUE(file.IsPlainFile());
  EXPECT_FALSE(file.IsDirectory());
  EXPECT_EQ(file.Size(), 10u);
  char bytes[8] = {};
  // Eight bytes are asked for at offset 7 of a 10-byte file, so only three can come back. A short
  // count is not an error, and at offset 10 the count is 0.
  EXPECT_EQ(file.ReadAt(7, bytes, sizeof bytes), 3u);  // the end of the file comes first
  EXPECT_EQ(std::string(bytes, 3), "789");
  EXPECT_EQ(file.Read(bytes, 4), 4u);  // its own position is not moved by positioned reads
  EXPECT_EQ(std::string(bytes, 4), "0123");
  EXPECT_EQ(file.ReadAt(10, bytes, sizeof bytes), 0u);

  // Each name is opened by a reader of its own. The identity is returned by value and stays usable
  // after that reader is gone.
  const auto identityOf = [&](const std::string& name) {
    ReadOnlyFile other;
    EXPECT_EQ(other.Open(dir / name, name), 0);
    return other.Identity();
  };
  EXPECT_TRUE(file.SameFile(identityOf("hard.txt")));
  EXPECT_TRUE(file.SameFile(identityOf("soft.txt")));
  EXPECT_FALSE(file.SameFile(identityOf("copy.txt")));
  // An identity that was never filled in must not match an open file.
  EXPECT_FALSE(file.SameFile(FileIdentity{}));
  OutputFile written;
  ASSERT_EQ(written.Create(dir / "a.txt"), 0);  // a small file: overwritten in place
  // Overwriting in place keeps the file's identity, so the reader opened earlier still recognises
  // it under the writer.
  EXPECT_TRUE(file.SameFile(written.Identity()));
  EXPECT_EQ(written.Write("new"), 0);
  EXPECT_EQ(written.Close(), 0);
  // The size is asked for anew through the open file: it was 10 before the writer put three bytes
  // there.
  EXPECT_EQ(file.Size(), 3u);

  // A failed Open also gives up the file that was open before, so the reader does not go on
  // serving the old one.
  EXPECT_EQ(file.Open(dir / "none.txt", "NONE.TXT"), ENOENT);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_EQ(file.Open(dir.Path().string(), "."), 0);
  EXPECT_TRUE(file.IsDirectory());
  // A pipe without a writer is opened at once, to be told apart, instead of waiting.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(file.Open(dir / "pipe", "PIPE"), 0);
  EXPECT_FALSE(file.IsPlainFile());
  EXPECT_FALSE(file.IsDirectory());
}

// Lists the real names, hidden ones included, so a temporary file left behind by a save shows up.
// "." and ".." are not part of the listing.
std::set<std::string> FolderNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Many texts, some empty, more of them than one call takes and more bytes than a pipe holds:
// the reader gets every byte in order. Under a file size limit the file takes a part of them,
// and the next call fails: the file holds exactly what fitted.
TEST(WriteAllGathered, GoesOnAfterPartialWrites) {
  std::vector<std::string> texts;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    texts.push_back(std::string(static_cast<std::size_t>((i * 7919) % 3000), static_cast<char>('a' + i % 26)));
    expected += texts.back();
  }
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string got;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  });
  EXPECT_EQ(WriteAllGathered(fds[1], views), 0);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_TRUE(got == expected) << got.size() << " bytes of " << expected.size();

  TempDir dir;
  const std::string path = (dir.Path() / "limited").string();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  {
    ScopedSaveSignals signals;  // SIGXFSZ ignored, as in a run
    quillet::testing::ScopedFileSizeLimit limit(10001);
    EXPECT_EQ(WriteAllGathered(fd, views), EFBIG);
  }
  close(fd);
  EXPECT_TRUE(dir.Read("limited") == expected.substr(0, 10001));
}

// Saving must look like an overwrite from outside: the existing file keeps its name in the folder
// and its permissions, and a symbolic link stays a link while its target gets the new contents.
TEST(SafeSave, ReplacesAndCreatesKeepingPermissionsAndLinks) {
  TempDir dir;
  dir.Write("Data/smith.tt", "old contents");
  // Mode 0640 differs from what a new file would get under the common mask, so a save that forgot
  // to carry the mode over is likely to show.
  fs::permissions(dir.Path() / "Data/smith.tt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                  fs::perm_options::replace);
  fs::create_symlink("Data/smith.tt", dir.Path() / "link.tt");
  ScopedChdir here(dir.Path());

  ASSERT_TRUE(SaveFileSafely("DATA\\SMITH.TT", "new\r\n").ok());
  EXPECT_EQ(dir.Read("Data/smith.tt"), "new\r\n");
  EXPECT_EQ(fs::status(dir.Path() / "Data/smith.tt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderNames(dir.Path() / "Data"), std::set<std::string>{"smith.tt"});  // no temporary left

  ASSERT_TRUE(SaveFileSafely("LINK.TT", "through the link").ok());
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.tt"));
  EXPECT_EQ(dir.Read("Data/smith.tt"), "through the link");

  // The mask is fixed for this one save so that the mode can be predicted: 0666 without the bits
  // of 022 is 0644. It is put back at once, because it applies to the whole process.
  mode_t mask = umask(022);
  ASSERT_TRUE(SaveFileSafely("DATA\\NEW.TT", "").ok());
  umask(mask);
  EXPECT_TRUE(dir.Exists("Data/NEW.TT"));
  EXPECT_EQ(fs::status(dir.Path() / "Data/NEW.TT").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A file with more than one name, or another user's file the user may write, is saved in place:
// every name sees the new content, and the file keeps its owner.
TEST(SafeSave, LinkedAndOtherUsersFilesAreSavedInPlace) {
  TempDir dir;
  dir.Write("A.TT", "old");
  ASSERT_EQ(link((dir.Path() / "A.TT").c_str(), (dir.Path() / "B.TT").c_str()), 0);
  ScopedChdir here(dir.Path());
  ASSERT_TRUE(SaveFileSafely("A.TT", "new, longer than the old\r\n").ok());
  EXPECT_EQ(dir.Read("B.TT"), "new, longer than the old\r\n");
  ASSERT_TRUE(SaveFileSafely("B.TT", "short").ok());
  EXPECT_EQ(dir.Read("A.TT"), "short");
  EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"A.TT", "B.TT"}));

  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root to be made";
  // The user nobody saves root's file, which it may write but not own.
  dir.Write("ROOTS.TT", "root's");
  ASSERT_EQ(chmod((dir.Path() / "ROOTS.TT").c_str(), 0666), 0);
  ASSERT_EQ(lchown(dir.Path().c_str(), quillet::testing::kUnprivilegedId, quillet::testing::kUnprivilegedId), 0);
  EXPECT_EQ(quillet::testing::RunUnprivileged([] { return SaveFileSafely("ROOTS.TT", "nobody's save").ok() ? 0 : 1; }), 0);
  EXPECT_EQ(dir.Read("ROOTS.TT"), "nobody's save");
  struct stat info;
  ASSERT_EQ(stat((dir.Path() / "ROOTS.TT").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  // Root saves nobody's file: nobody keeps it.
  ASSERT_EQ(chown((dir.Path() / "ROOTS.TT").c_str(), quillet::testing::kUnprivilegedId, quillet::testing::kUnprivilegedId), 0);
  ASSERT_TRUE(SaveFileSafely("ROOTS.TT", "root's save").ok());
  ASSERT_EQ(stat((dir.Path() / "ROOTS.TT").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, quillet::testing::kUnprivilegedId);
  EXPECT_EQ(dir.Read("ROOTS.TT"), "root's save");
}

TEST(SafeSave, FailuresLeaveTheOriginalUntouched) {
  TempDir dir;
  dir.Write("ro/smith.tt", "precious");
  dir.Write("locked.tt", "also precious");
  dir.Write("Folder.tt/x", "");
  ScopedChdir here(dir.Path());

  // The target is a folder, and the save must refuse it rather than replace it.
  EXPECT_EQ(SaveFileSafely("FOLDER.TT", "x").errorCode, EISDIR);
  EXPECT_EQ(SaveFileSafely("NOWHERE\\NEW.TT", "x").errorCode, ENOENT);

  // A write that fails half way (here: over the file size limit, which binds root too).
  SaveOutcome tooBig;
  {
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead, and the save can report it.
    ScopedSaveSignals signals;  // as a run that saves has: SIGXFSZ ignored
    quillet::testing::ScopedFileSizeLimit limit(4);
    tooBig = SaveFileSafely("RO\\SMITH.TT", "a much longer text");
  }
  // Checked outside the block, when the limit no longer applies to anything the test itself might
  // write.
  EXPECT_EQ(tooBig.errorCode, EFBIG);
  EXPECT_EQ(dir.Read("ro/smith.tt"), "precious");
  // The partly written file must be gone as well, not just the original intact.
  EXPECT_EQ(FolderNames(dir.Path() / "ro"), std::set<std::string>{"smith.tt"});

  // A read-only folder and a read-only file, saved into as their user (root could write them).
  fs::permissions(dir.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  // The folder around locked.tt stays writable, so a rename over the file would be allowed by the
  // system. EACCES must therefore follow from the file's own mode.
  fs::permissions(dir.Path() / "locked.tt", fs::perms::owner_read, fs::perm_options::replace);
  // Handed over after the modes are set, so the unprivileged user is held by them as owner.
  quillet::testing::GiveToUnprivileged(dir.Path());
  for (const char* name : {"RO\\SMITH.TT", "LOCKED.TT"}) {
    EXPECT_EQ(quillet::testing::RunUnprivileged([name] { return SaveFileSafely(name, "lost?").errorCode; }), EACCES)
        << name;
  }
  EXPECT_EQ(dir.Read("ro/smith.tt"), "precious");
  EXPECT_EQ(FolderNames(dir.Path() / "ro"), std::set<std::string>{"smith.tt"});
  EXPECT_EQ(dir.Read("locked.tt"), "also precious");
}

TEST(SaveGroup, FilesAreReplacedOnlyAtTheCommit) {
  TempDir dir;
  dir.Write("a.tt", "old a");
  dir.Write("Data/b.tt", "old b");
  fs::permissions(dir.Path() / "a.tt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                  fs::perm_options::replace);
  fs::create_symlink("a.tt", dir.Path() / "link.tt");
  ScopedChdir here(dir.Path());

  // The number is how many files the group takes before Full reports true; here the third Add
  // reaches it.
  SaveGroup group(3);
  ASSERT_TRUE(group.Add("A.TT", "new a").ok());
  ASSERT_TRUE(group.Add("DATA\\B.TT", "new b").ok());
  EXPECT_FALSE(group.Full());
  // This target does not exist yet, so the commit has to create it rather than replace something.
  ASSERT_TRUE(group.Add("NEW.TT", "new").ok());
  EXPECT_TRUE(group.Full());

  // Until the commit every file is as it was; the new bytes wait in hidden files beside them.
  EXPECT_EQ(dir.Read("a.tt"), "old a");
  EXPECT_EQ(dir.Read("Data/b.tt"), "old b");
  EXPECT_FALSE(dir.Exists("NEW.TT"));
  EXPECT_EQ(FolderNames(dir.Path()).size(), 5u);  // a.tt, link.tt, Data and two waiting files
  EXPECT_TRUE(group.Replaces("LINK.TT"));         // the same file under another name
  EXPECT_TRUE(group.Replaces("data/b.tt"));
  EXPECT_FALSE(group.Replaces("NEW.TT"));  // not there yet: nothing to read too early

  // Commit returns the list of failures, so an empty list means that each file was put in place.
  // The group is empty afterwards and can no longer claim to replace A.TT.
  EXPECT_TRUE(group.Commit().empty());
  EXPECT_TRUE(group.Empty());
  EXPECT_FALSE(group.Replaces("A.TT"));
  EXPECT_EQ(dir.Read("a.tt"), "new a");
  EXPECT_EQ(dir.Read("Data/b.tt"), "new b");
  EXPECT_EQ(dir.Read("NEW.TT"), "new");
  EXPECT_EQ(fs::status(dir.Path() / "a.tt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The waiting files have been renamed or removed: the folders hold the real names only.
  EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"a.tt", "link.tt", "Data", "NEW.TT"}));
  EXPECT_EQ(FolderNames(dir.Path() / "Data"), std::set<std::string>{"b.tt"});
}

// Covers the three ways a save can fall through: a failure while adding, a group dropped without a
// commit, and a target that cannot be replaced at the commit.
TEST(SaveGroup, FailedAndUncommittedSavesLeaveTheFilesAsTheyWere) {
  TempDir dir;
  dir.Write("a.tt", "old a");
  dir.Write("b.tt", "old b");
  dir.Write("c.tt", "old c");
  ScopedChdir here(dir.Path());
  {
    SaveGroup group;
    // Added before the limit is set, because these five bytes would already exceed the four
    // allowed.
    ASSERT_TRUE(group.Add("A.TT", "new a").ok());
    ScopedSaveSignals signals;
    quillet::testing::ScopedFileSizeLimit limit(4);
    EXPECT_EQ(group.Add("B.TT", "a much longer text").errorCode, EFBIG);  // failed at once, nothing left
    // Three original files and the one waiting for a.tt; the failed save of b.tt has removed its
    // own.
    EXPECT_EQ(FolderNames(dir.Path()).size(), 4u);
  }  // never committed
  // Leaving the block destroyed the group, and that alone must discard the waiting bytes and their
  // file.
  EXPECT_EQ(dir.Read("a.tt"), "old a");
  EXPECT_EQ(dir.Read("b.tt"), "old b");
  EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"a.tt", "b.tt", "c.tt"}));

  // A file that cannot be replaced at the commit (here it became a folder meanwhile) fails
  // alone: the others are saved.
  SaveGroup group;
  ASSERT_TRUE(group.Add("A.TT", "new a").ok());
  ASSERT_TRUE(group.Add("B.TT", "new b").ok());
  ASSERT_TRUE(group.Add("C.TT", "new c").ok());
  // The target is swapped for a folder after Add accepted it, so the trouble can only appear at
  // the commit. The file inside keeps the folder from being empty.
  fs::remove(dir.Path() / "b.tt");
  dir.Write("b.tt/inside", "x");
  std::vector<SaveGroup::Failure> failures = group.Commit();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].fileName, "B.TT");
  // Only the presence of an error is checked, since the code may depend on which step notices the
  // folder.
  EXPECT_NE(failures[0].errorCode, 0);
  EXPECT_EQ(dir.Read("a.tt"), "new a");
  EXPECT_EQ(dir.Read("c.tt"), "new c");
  EXPECT_EQ(dir.Read("b.tt/inside"), "x");
  // The waiting file of the failed save is cleaned up too.
  EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"a.tt", "b.tt", "c.tt"}));
}

// A group committed on the helper thread: the files it replaces count as replaced (under any
// of their names) until its failures are taken, and those come before the later saves'.
TEST(SaveGroup, ACommitInFlightIsSeenUntilItsFailuresAreTaken) {
  TempDir dir;
  for (const char* name : {"a.tt", "b.tt", "c.tt", "d.tt"}) dir.Write(name, std::string("old ") + name);
  fs::create_symlink("a.tt", dir.Path() / "link.tt");
  ScopedChdir here(dir.Path());

  SaveGroup group(2);
  ASSERT_TRUE(group.Add("A.TT", "new a").ok());
  ASSERT_TRUE(group.Add("B.TT", "new b").ok());
  EXPECT_TRUE(group.Full());
  fs::remove(dir.Path() / "b.tt");  // cannot be replaced now
  dir.Write("b.tt/inside", "x");
  EXPECT_TRUE(group.CommitInBackground().empty());
  EXPECT_FALSE(group.Empty());
  for (const char* name : {"LINK.TT", "a.TT"}) EXPECT_TRUE(group.Replaces(name)) << name;
  EXPECT_FALSE(group.Replaces("C.TT"));
  ASSERT_TRUE(group.Add("C.TT", "new c").ok());
  EXPECT_TRUE(group.Replaces("c.tt"));

  // Commit waits for the commit in flight: its failure first, then those of the waiting saves.
  std::vector<SaveGroup::Failure> failures = group.Commit();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].fileName, "B.TT");
  EXPECT_EQ(dir.Read("a.tt"), "new a");
  EXPECT_EQ(dir.Read("c.tt"), "new c");
  EXPECT_TRUE(group.Empty());
  EXPECT_FALSE(group.Replaces("LINK.TT"));

  // Taken once the commit is done, without waiting for it; then the files are no longer
  // waited for, and nothing is reported twice.
  ASSERT_TRUE(group.Add("D.TT", "new d").ok());
  fs::remove(dir.Path() / "d.tt");
  dir.Write("d.tt/inside", "x");
  ASSERT_TRUE(group.Add("LINK.TT", "newer a").ok());
  EXPECT_TRUE(group.CommitInBackground().empty());
  for (int wait = 0; wait < 10000 && failures.size() < 2; ++wait) {
    for (SaveGroup::Failure& failure : group.FinishedCommit()) failures.push_back(failure);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[1].fileName, "D.TT");
  EXPECT_NE(failures[1].errorCode, 0);
  EXPECT_TRUE(group.Empty());
  EXPECT_FALSE(group.Replaces("A.TT"));
  EXPECT_EQ(dir.Read("a.tt"), "newer a");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.tt"));
  EXPECT_TRUE(group.Commit().empty());
  EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"a.tt", "b.tt", "c.tt", "d.tt", "link.tt"}));
}

// Weekdays count from Sunday as 0, so Wednesday is 3. The form is strict: two digits for month,
// day, hour and minute, and a "T" in between. 2000 is a leap year because 400 divides it, while
// 1900 is not, so February 29 is refused there.
TEST(Clock, ParsesFixedTimesWithTheirWeekday) {
  struct Case {
    const char* text;
    bool valid;
    int year, month, day, hour, minute, weekday;
  };
  const Case cases[] = {
      {"1994-01-05T09:30", true, 1994, 1, 5, 9, 30, 3},     // a Wednesday
      {"2001-11-15T23:59", true, 2001, 11, 15, 23, 59, 4},  // a Thursday
      {"2000-02-29T00:00", true, 2000, 2, 29, 0, 0, 2},
      {"1900-02-29T00:00", false, 0, 0, 0, 0, 0, 0},
      {"1994-13-01T00:00", false, 0, 0, 0, 0, 0, 0},
      {"1994-01-05T24:00", false, 0, 0, 0, 0, 0, 0},
      {"1994-01-05 09:30", false, 0, 0, 0, 0, 0, 0},
      {"1994-1-5T9:30", false, 0, 0, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto time = ParseLocalTime(c.text);
    ASSERT_EQ(time.has_value(), c.valid) << c.text;
    // A refused text has no fields to compare, and reading them from an empty result would be
    // undefined.
    if (!time) continue;
    EXPECT_EQ(time->year, c.year);
    EXPECT_EQ(time->month, c.month);
    EXPECT_EQ(time->day, c.day);
    EXPECT_EQ(time->hour, c.hour);
    EXPECT_EQ(time->minute, c.minute);
    EXPECT_EQ(time->weekday, c.weekday) << c.text;
  }
}

// The variable is read at each call, so the test can change it and ask again.
// ClockSettingIsMalformed hands back the offending text through its argument.
TEST(Clock, QuilletNowReplacesTheClock) {
  setenv("QUILLET_NOW", "2001-11-15T08:07", 1);
  LocalTime fixed = CurrentLocalTime();
  EXPECT_EQ(fixed.year, 2001);
  EXPECT_EQ(fixed.day, 15);
  EXPECT_EQ(fixed.minute, 7);
  std::string text;
  EXPECT_FALSE(ClockSettingIsMalformed(text));

  // Start-up refuses any other setting (and CurrentLocalTime is never asked then); an empty
  // setting counts as none.
  for (const char* malformed : {"soon", "garbage", "2024-13-40T25:61", "1994-01-05 09:30"}) {
    setenv("QUILLET_NOW", malformed, 1);
    EXPECT_TRUE(ClockSettingIsMalformed(text)) << malformed;
    EXPECT_EQ(text, malformed);
  }
  setenv("QUILLET_NOW", "", 1);
  EXPECT_FALSE(ClockSettingIsMalformed(text));
  // Leaves the variable unset for later tests, and checks that absent and empty settings are
  // treated alike.
  unsetenv("QUILLET_NOW");
  EXPECT_FALSE(ClockSettingIsMalformed(text));
}

TEST(FatalFileError, ControlBytesOfTheNameAreShownEscaped) {
  // The length is passed along because the name contains a NUL, which would otherwise end it after
  // the "A". Codes 2 and 21 are the Linux values of ENOENT and EISDIR.
  EXPECT_EQ(FatalFileError(std::string("A\0B\x1b.TT", 7), ENOENT).Message(),
            "Fatal file error 2 on A\\x00B\\x1b.TT: No such file or directory");
  EXPECT_EQ(FatalFileError(std::string("\0", 1), ENOENT).Message(), "Fatal file error 2 on \\x00: No such file or directory");
  // Folder separators and the PC's own letters stay as they are.
  EXPECT_EQ(FatalFileError("C:\\TT\\M\x9aLLER.TT\x7f", EISDIR).Message(),
            "Fatal file error 21 on C:\\TT\\M\x9aLLER.TT\\x7f: Is a directory");
}

std::string RunProgress(bool terminal, std::chrono::milliseconds interval = std::chrono::milliseconds(0)) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  {
    ConsoleProgress progress(out, terminal, interval);
    progress.Line("Processing SMITH.TT");
    progress.Begin("Importing surname lines... ");
    for (const char* count : {"1 ", "2 ", "10 "}) progress.Update(count);
    progress.Update("9 ");
    progress.End("Done!");
    progress.Begin("Sorting surname lines... ");
    progress.End("Done!");
  }
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

TEST(ConsoleProgress, CountsAreRewrittenOnTerminalsAndFinalElsewhere) {
  EXPECT_EQ(RunProgress(false),
            "Processing SMITH.TT\nImporting surname lines... 9 Done!\nSorting surname lines... Done!\n");
  EXPECT_EQ(RunProgress(true),
            "Processing SMITH.TT\nImporting surname lines... 1 \b\b2 \b\b10 \b\b\b9  \bDone!\n"
            "Sorting surname lines... Done!\n");
  // Updates that come faster than the interval: the first and the last are shown.
  EXPECT_EQ(RunProgress(true, std::chrono::hours(1)),
            "Processing SMITH.TT\nImporting surname lines... 1 \b\b9 Done!\n"
            "Sorting surname lines... Done!\n");
  EXPECT_EQ(RunProgress(false, std::chrono::hours(1)),
            "Processing SMITH.TT\nImporting surname lines... 9 Done!\nSorting surname lines... Done!\n");
}

}  // namespace
}  // namespace quillet::platform
