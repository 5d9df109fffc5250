#pragma once

// The file directory window: a full-screen picker over one folder, listing its subfolders and
// the files matching a mask, with a four-column name display and a one-column detailed one.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "tui/toolkit.h"

namespace quillet::tui {

struct DirectoryEntry {
  std::string fileName;   // the whole name as the folder holds it; what a pick returns
  std::string name;       // the part before the first "."; ".." for the parent entry
  std::string extension;  // the part after the first "."
  std::uint64_t size = 0;
  std::time_t stamp = 0;  // last modification
  std::uint8_t attribute = 0;
  int index = 0;          // position in the listing, from 1
  bool IsDirectory() const;
};

struct DirectoryWindowState {
  std::vector<DirectoryEntry> entries;
  int count = 0;
  int directoryCount = 0;
  std::uint64_t totalBytes = 0;
  std::string currentDirectory;  // always ends in "/"
  std::string mask;              // such as "*.TT"
  std::string startDirectory;    // the working folder when the window opened, ending in "/"
  bool unreadable = false;       // the folder could not be read (not merely empty)
  int unreadableError = 0;
  int current = 0, first = 0, last = 0;
  bool detailed = false;
  int columns = 4;
  std::string result;
  int status = 0;
};

// The status OpenDirectoryWindow returns.
enum DirectoryWindowStatus {
  kDirectoryPicked = 0,       // a file was chosen or a name entered: result holds it
  kDirectoryEscaped = 1,
  kDirectoryNothingEntered = 3,  // empty listing and the name prompt left empty
  kDirectoryNoWorkingFolder = 99,
};

struct DirectoryWindowResult {
  std::string result;
  int status = kDirectoryEscaped;
};

// Opens the window on a specification: a mask ("*.TT"), a folder ending in "/" or "\", a path
// with a mask, or a DOS drive letter with a mask (POSIX has no drives: the working folder is
// listed). The screen and cursor are put back when it closes.
DirectoryWindowResult OpenDirectoryWindow(Toolkit& tk, std::string_view specification);

// The pieces, for the window itself and its tests.
void SplitSpecification(DirectoryWindowState& st, std::string_view specification);
// " " + folder + mask + " ", or character 17 and its last 75 characters when over 77.
std::string PathLine(const DirectoryWindowState& st);
// The text of an entry's cell without its surrounding blanks: 12 characters, or the detailed
// line of 54.
std::string EntryText(const DirectoryEntry& entry, bool detailed);
// The first index of the page that ends with the last entry.
int FinalPageStart(const DirectoryWindowState& st);
// The folder above one ending in "/": "/a/b/" gives "/a/"; the root stays the root.
std::string ParentDirectory(const std::string& directory);

}  // namespace quillet::tui
