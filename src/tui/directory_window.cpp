/*
 * Runs a full-screen file picker: a specification is split into folder and mask, the folder is
 * listed, and keys move a bar, change folder or pick a name until the window closes. One state
 * record is shared by all steps; its first, current and last are entry numbers from 1, so entry i
 * is entries[i - 1]. ReadListing refills that record after every change of folder or mask, and
 * DrawPage shows the part from first to last. Finish stores the result and ends the key loop.
 */
#include "tui/directory_window.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "names/text.h"
#include "platform/files.h"
#include "tui/keys.h"
#include "tui/prompts.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::tui {
namespace {

// The list takes rows 4 to 23. The prompt field fills its box from column 14 to 66, between the
// frame sides at 13 and 67.
constexpr int rowsPerPage = 20;
constexpr int promptWidth = 53;

std::string WithSlashes(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// Folders are kept with a closing slash, so that a name or mask can be appended directly.
std::string EndWithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The folder as the file system spells it: DOS-style parts are matched without regard to case,
// a relative folder is taken from the working folder.
std::string RealDirectory(const std::string& startDirectory, std::string dir) {
  // A relative folder starts from the working folder, not from the one on show: with "/home/ann/"
  // as the start, "TAFELS/" becomes "/home/ann/TAFELS/" wherever the user has moved since.
  if (dir.empty()) return startDirectory;
  if (dir.front() != '/') dir = startDirectory + dir;
  if (dir == "/") return dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return EndWithSlash(platform::ResolveDosName(dir));
}

// Text longer than the width is returned whole, so it pushes the rest of its line to the right.
std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string TwoDigits(int value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

struct Window {
  Toolkit& tk;
  DirectoryWindowState& st;
  const DirectoryWindowColours& c;
  const ColourScheme& scheme;
  bool closed = false;

  // 80 entries in the short display of four columns, 20 in the detailed one.
  int PageSize() const { return st.columns * rowsPerPage; }
  void FixLast() { st.last = std::min(st.first + PageSize() - 1, st.count); }

  void DrawFrame() {
    ClearArea(tk, 1, 3, 80, 23, c.frameFg, c.frameBg);
    // Painted after the frame area, which covers these columns as well; the other way round the
    // list would lose its background.
    ClearArea(tk, 1, 4, 58, 23, c.frameFg, c.listBg);
    WriteAt(tk, 1, 2, c.frameFg, c.frameBg, RepeatChar(80, 223));
    ClearArea(tk, 1, 1, 80, 1, scheme.titleFg, scheme.titleBg);
    WriteAt(tk, 2, 1, scheme.titleFg, scheme.titleBg, "File Directory");
    ClearArea(tk, 1, 24, 80, 25, scheme.legendFg, scheme.legendBg);
    WriteAt(tk, 2, 25, scheme.legendFg, scheme.legendBg,
            "F1=Help  AltB=Parent dir  AltC=Change dir  SPACE=Toggle display  ESC=Exit");
  }

  void DrawStatistics() {
    auto stat = [&](int row, const char* heading, std::uint64_t value) {
      WriteAt(tk, 60, row, c.headingFg, c.frameBg, heading);
      WriteAt(tk, 60, row + 1, c.frameFg, c.frameBg, std::to_string(value));
    };
    // The count takes in the folders, so they are subtracted here.
    stat(5, "Matching files:", static_cast<std::uint64_t>(st.count - st.directoryCount));
    stat(8, "Total bytes:", st.totalBytes);
    stat(11, "Directories:", static_cast<std::uint64_t>(st.directoryCount));
    const char* note[] = {"Files are shown in", "the order that they", "occur on disk. They", "are not sorted in",
                          "any way."};
    for (int i = 0; i < 5; ++i) WriteAt(tk, 60, 14 + i, c.frameFg, c.frameBg, note[i]);
    WriteAt(tk, 3, 3, c.frameFg, c.frameBg, PathLine(st));
  }

  void DrawPage() {
    FixLast();
    // Any page before the last is full, and its cells overwrite columns 2 to 57 completely. The
    // last may have vacant cells, where the entries drawn before would otherwise stay visible.
    if (st.last == st.count) ClearArea(tk, 2, 4, 57, 23, c.fileFg, c.listBg);
    for (int i = st.first; i <= st.last; ++i) {
      const DirectoryEntry& e = st.entries[i - 1];
      const int offset = i - st.first;
      // The short display runs across, then down: offset 6 lands in column 2 + 14 * 2 = 30 on row
      // 4 + 1 = 5.
      const int col = st.detailed ? 2 : 2 + 14 * (offset % 4);
      const int row = st.detailed ? 4 + offset : 4 + offset / 4;
      int fg = e.IsDirectory() ? c.directoryFg : c.fileFg;
      int bg = c.listBg;
      if (i == st.current) fg = c.highlightFg, bg = c.highlightBg;
      WriteAt(tk, col, row, fg, bg, " " + EntryText(e, st.detailed) + " ");
    }
  }

  // An empty listing leaves first, current and last at their old values, so code that uses them
  // must test count before, as HandleKey does.
  void ReadListing() {
    DrawFrame();
    st.entries.clear();
    st.count = st.directoryCount = 0;
    st.totalBytes = 0;
    WriteAt(tk, 3, 4, c.fileFg + colourBlink, c.listBg, "Reading files");
    ShowScreen(tk);
    // Asked separately, because a search that finds nothing does not tell an unreadable folder
    // from one without matches.
    st.unreadableError = platform::FolderReadError(st.currentDirectory);
    st.unreadable = st.unreadableError != 0;
    auto keep = [&](const platform::FoundEntry& found) {
      DirectoryEntry e;
      e.fileName = found.name;
      // The split is at the first dot: "a.tar.gz" gives "a" and "tar.gz", which EntryText then
      // finds too long for its cell. The parent entry ".." is kept whole as a name.
      const auto dot = found.name == ".." ? std::string::npos : found.name.find('.');
      e.name = found.name.substr(0, dot);
      e.extension = dot == std::string::npos ? "" : found.name.substr(dot + 1);
      e.size = found.size;
      e.stamp = found.modified;
      e.attribute = found.attribute;
      e.index = ++st.count;
      st.totalBytes += found.size;
      if (e.IsDirectory()) ++st.directoryCount;
      st.entries.push_back(std::move(e));
    };
    // Two searches put the folders ahead of the files. Folders are looked for with "*.*", so a
    // mask such as "*.TT" does not hide the way to other folders; the second loop skips folders,
    // which would otherwise be listed twice.
    platform::DirectorySearch search;
    platform::FoundEntry found;
    for (bool ok = search.First(st.currentDirectory + "*.*", platform::kAttrDirectory, found); ok;
         ok = search.Next(found))
      if (found.attribute == platform::kAttrDirectory && found.name != ".") keep(found);
    for (bool ok = search.First(st.currentDirectory + st.mask, platform::kAttrReadOnly | platform::kAttrArchive, found);
         ok; ok = search.Next(found))
      if (found.name != "." && (found.attribute & platform::kAttrDirectory) == 0) keep(found);
    WriteAt(tk, 3, 4, c.fileFg, c.listBg, "             ");
    DrawStatistics();
    if (st.count > 0) {
      st.first = st.current = 1;
      DrawPage();
    } else if (st.unreadable) {
      WriteAt(tk, 3, 4, c.fileFg, c.listBg, "This folder cannot be read: " + platform::ErrorText(st.unreadableError));
    } else {
      WriteAt(tk, 3, 4, c.fileFg, c.listBg, "No files ... ");
    }
  }

  // The name and folder prompts: a double-framed box on rows 12 to 14, its field scrolling over
  // a path as long as the file system takes. The typed case stays: the file system tells names
  // apart by case, though the program finds them without regard to it. False on Esc.
  bool AskText(const std::string& title, std::string& text) {
    const ScopedWindow box(tk, 13, 12, 67, 14, c.boxFg, c.boxBg, kFrameDouble);
    WriteCentredBetween(tk, 13, 68, 12, c.boxTitleFg, c.boxBg, title);
    const TextPrompt field{.width = promptWidth, .capacity = platform::kMaxPathLength, .capitals = false};
    const PromptAnswer<std::string> answer = PromptText(tk, 14, 13, field, "", text);
    // The text is handed back even after Esc, so callers must go by the return value.
    text = answer.value;
    return answer.key != KeyEsc;
  }

  void Finish(std::string result, int status) {
    st.result = std::move(result);
    st.status = status;
    closed = true;
  }

  // What a typed name or specification does. Returns false when nothing was entered.
  bool ApplyEnteredText(std::string text) {
    text = WithSlashes(text);
    if (text.empty()) return false;
    // A bare drive such as "C:" becomes "C:*.*" and so counts as a specification to list, not as a
    // file to pick.
    if (text.back() == ':') text += "*.*";
    if (text.find_first_of("*?") != std::string::npos || text.back() == '/') {
      SplitSpecification(st, text);
      ReadListing();
      return true;
    }
    // A plain name belongs to the folder on show: "SMITH.TT" in "/home/ann/" gives
    // "/home/ann/SMITH.TT". A name with a slash or colon is returned as typed.
    Finish(text.find_first_of("/:") == std::string::npos ? st.currentDirectory + text : text, kDirectoryPicked);
    return true;
  }

  // The key that opened the prompt is the first character of its text. Esc or an emptied field
  // leaves the listing as it was.
  void NamePrompt(char typed) {
    std::string text(1, typed);
    if (AskText("  Enter filename (or Esc)  ", text)) ApplyEnteredText(text);
  }

  // Esc or an empty answer closes the window. A new specification that again finds nothing keeps
  // it open, and the loop in OpenDirectoryWindow asks once more.
  void NoFilesPrompt() {
    std::string text;
    const bool entered = AskText("  No files  - enter filename  ", text);
    if (!entered || !ApplyEnteredText(text)) Finish("", kDirectoryNothingEntered);
  }

  void DirectoryPrompt() {
    std::string text = st.currentDirectory + st.mask;
    if (!AskText("  Directory of Files  ", text)) return;
    // Copied before SplitSpecification overwrites them, so that a specification without any match
    // can be undone. The old folder must then be read again, since its entries were cleared.
    const std::string oldDirectory = st.currentDirectory, oldMask = st.mask;
    SplitSpecification(st, WithSlashes(text));
    ReadListing();
    if (st.count == 0) {
      st.currentDirectory = oldDirectory;
      st.mask = oldMask;
      ReadListing();
    }
  }

  void KeyDefinitions() {
    const ScopedWindow box(tk, 13, 6, 67, 18, c.keysFrameFg, c.keysBg, kFrameSingle);
    WriteAt(tk, 15, 6, c.keysTitleFg, c.keysTitleBg, " Key Definitions ");
    WriteCentredBetween(tk, 13, 67, 18, c.keysTitleFg, c.keysTitleBg, " press any key to continue ");
    const char* keys[][2] = {{"ALT-B", "= Backs up to the parent directory"},
                             {"ALT-C", "= Changes drive/directory"},
                             {"ENTER", "= Selects the highlighted file/directory"},
                             {"SPACE", "= Toggles between two different file displays"}};
    for (int i = 0; i < 4; ++i) {
      WriteAt(tk, 15, 8 + 2 * i, c.keysNameFg, c.keysBg, keys[i][0]);
      WriteAt(tk, 21, 8 + 2 * i, c.keysTextFg, c.keysBg, keys[i][1]);
    }
    // Apart from the loop because this longer word needs its text to start at column 25 instead of
    // 21.
    WriteAt(tk, 15, 16, c.keysNameFg, c.keysBg, "Character");
    WriteAt(tk, 25, 16, c.keysTextFg, c.keysBg, "= Prompts for a search string");
    ReadKey(tk);
  }

  void ToggleDisplay() {
    st.detailed = !st.detailed;
    st.columns = st.detailed ? 1 : 4;
    // The page is found anew by whole pages from entry 1. With 90 entries and the bar on 85, the
    // short display steps to 81; that page would run past the end, so FinalPageStart moves it back
    // to 13, and 85 is still on it.
    st.first = 1;
    while (st.current > st.first + PageSize() - 1) st.first += PageSize();
    if (st.first + PageSize() - 1 > st.count) st.first = FinalPageStart(st);
    DrawFrame();
    DrawStatistics();
    DrawPage();
  }

  void Enter() {
    // This refers into the entries, which ReadListing clears, so it must not be used after that
    // call.
    const DirectoryEntry& e = st.entries[st.current - 1];
    if (e.IsDirectory()) {
      st.currentDirectory = e.fileName == ".." ? ParentDirectory(st.currentDirectory)
                                               : st.currentDirectory + e.fileName + "/";
      ReadListing();
    } else {
      Finish(st.currentDirectory + e.fileName, kDirectoryPicked);
    }
  }

  void MoveTo(int index) {
    st.current = index;
    // Callers may have changed first already, which leaves last out of date; the loops below
    // therefore work out the page's end afresh. In the short display, Down from 78 on page 1 to 80
    // goes to 82, and first becomes 5.
    if (st.current < st.first || st.current > st.last) {
      // Whole rows scroll: the page starts on a row boundary counted from the first entry.
      while (st.current < st.first) st.first -= st.columns;
      while (st.current > st.first + PageSize() - 1) st.first += st.columns;
    }
    DrawPage();
  }

  void HandleKey(KeyCode key) {
    // Must come before the other keys, as they take for granted that there is a current entry.
    if (st.count == 0) {
      // After an emptied listing (a folder left by AltB, say) only the prompts make sense.
      if (key == KeyEsc) Finish("", kDirectoryEscaped);
      else if (key == KeyAltC) DirectoryPrompt();
      else if (key == KeyAltB && st.currentDirectory.size() > 1) {
        st.currentDirectory = ParentDirectory(st.currentDirectory);
        ReadListing();
      } else if (key >= 33 && key <= 126) NamePrompt(static_cast<char>(key));
      return;
    }
    const int page = PageSize();
    switch (key) {
        case KeyEnter: Enter(); return;
        case KeyEsc: Finish("", kDirectoryEscaped); return;
        case KeySpace: ToggleDisplay(); return;
        case KeyAltB:
          if (st.currentDirectory.size() > 1) {
            st.currentDirectory = ParentDirectory(st.currentDirectory);
            ReadListing();
          }
          return;
        case KeyAltC: DirectoryPrompt(); return;
        case KeyF1: KeyDefinitions(); return;
        case KeyUp:
          if (st.current > st.columns) MoveTo(st.current - st.columns);
          return;
        case KeyDown:
          // The bar stays when no entry lies straight below: from 87 of 90 in four columns the
          // target would be 91.
          if (st.current + st.columns <= st.count) MoveTo(st.current + st.columns);
          return;
        case KeyLeft:
          if (st.current > 1) MoveTo(st.current - 1);
          return;
        case KeyRight:
          if (st.current < st.count) MoveTo(st.current + 1);
          return;
        case KeyHome:
          if (st.detailed) {
            st.first = 1;
            MoveTo(1);
          } else {
            // The start of the bar's row: with first 13 and current 18, 5 / 4 * 4 = 4 gives 17.
            MoveTo(st.first + (st.current - st.first) / 4 * 4);
          }
          return;
        case KeyEnd:
          if (st.detailed) {
            if (st.last < st.count) st.first = FinalPageStart(st);
            MoveTo(st.count);
          } else {
            // Three further on from the row's start, but no further than the page's last entry, as
            // the final row can be short.
            MoveTo(std::min(st.first + (st.current - st.first) / 4 * 4 + 3, st.last));
          }
          return;
        case KeyPgUp:
          if (st.current > 1) {
            // Both stop at 1 independently: first 13 and current 88 become 1 and 8, and on the
            // first page the bar goes to entry 1.
            st.first = std::max(1, st.first - page);
            st.current = std::max(1, st.current - page);
            if (st.current > st.first + page - 1) st.current = st.first + page - 1;
            DrawPage();
          }
          return;
        case KeyPgDn:
          if (st.current < st.count) {
            if (st.last < st.count) {
              st.first += page;
              st.current += page;
              // A page that would pass the end is moved back to be the final one, and the bar is
              // held within it. With 90 entries in the short display, first 1 and current 30
              // become 81 and 110, then 13 and 90.
              if (st.first + page - 1 > st.count) st.first = FinalPageStart(st);
              st.current = std::clamp(st.current, st.first, std::min(st.first + page - 1, st.count));
              DrawPage();
            } else {
              MoveTo(st.last);
            }
          }
          return;
        case KeyCtrlHome:
          st.first = 1;
          MoveTo(1);
          return;
        case KeyCtrlEnd:
          st.first = FinalPageStart(st);
          MoveTo(st.count);
          return;
        default:
          break;
      }
    // Reached only from the default case. The range begins at 33 because the space bar switches
    // the display.
    if (key >= 33 && key <= 126) NamePrompt(static_cast<char>(key));
  }
};

}  // namespace

bool DirectoryEntry::IsDirectory() const { return (attribute & platform::kAttrDirectory) != 0; }

std::string ParentDirectory(const std::string& directory) {
  if (directory.size() <= 1) return directory.empty() ? "/" : directory;
  // The search begins before the closing slash, which would otherwise be the one found:
  // "/home/ann/" gives "/home/". Without an earlier slash the folder is returned unchanged.
  const auto cut = directory.rfind('/', directory.size() - 2);
  return cut == std::string::npos ? directory : directory.substr(0, cut + 1);
}

void SplitSpecification(DirectoryWindowState& st, std::string_view specification) {
  const std::string s = WithSlashes(specification);
  const auto lastSlash = s.rfind('/');
  if (!s.empty() && s.back() == '/') {
    st.mask = "*.*";
    st.currentDirectory = RealDirectory(st.startDirectory, s);
  } else if (lastSlash != std::string::npos || (s.find(':') != std::string::npos && s.find(':') != 1)) {
    st.mask = lastSlash == std::string::npos ? s : s.substr(lastSlash + 1);
    st.currentDirectory = RealDirectory(st.startDirectory, lastSlash == std::string::npos ? "" : s.substr(0, lastSlash + 1));
  } else if (s.size() >= 2 && s[1] == ':') {
    // A DOS drive: POSIX has none, so its "current folder" is the working folder.
    st.mask = s.substr(2);
    st.currentDirectory = st.startDirectory;
  } else {
    st.mask = s;
    st.currentDirectory = st.startDirectory;
  }
  // Reached with no mask by an empty specification or a drive alone.
  if (st.mask.empty()) st.mask = "*.*";
}

std::string PathLine(const DirectoryWindowState& st) {
  const std::string line = " " + st.currentDirectory + st.mask + " ";
  // Up to 77 characters show whole; a longer line shows as the mark and its last 75.
  return line.size() > 77 ? names::ShortenFromLeft(line, 76) : line;
}

std::string EntryText(const DirectoryEntry& entry, bool detailed) {
  std::string text;
  if (entry.name.size() > 8 || entry.extension.size() > 3) {
    // Longer than the 8.3 cell: as much of the whole name as fits, and a mark that it goes on.
    text = entry.fileName.substr(0, 11) + "\xaf";
  } else {
    text = entry.name;
    // Padding puts the dots of a column under each other: "SMITH" and "TT" give "SMITH   .TT".
    text.resize(8, ' ');
    text += "." + entry.extension;
  }
  // The width is fixed at 12 because DrawPage adds a blank on each side and sets its columns 14
  // apart.
  text.resize(12, ' ');
  if (!detailed) return text;

  // With a size of up to ten digits the detailed line comes to 54 characters, which with
  // DrawPage's two blanks fill columns 2 to 57.
  text += entry.IsDirectory() ? RightAligned("<DIR>", 10) : RightAligned(std::to_string(entry.size), 10);
  text += "     ";
  std::tm when{};
  localtime_r(&entry.stamp, &when);
  static const char* const months[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                       "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
  if (when.tm_mon >= 0 && when.tm_mon < 12) text += months[when.tm_mon];
  text += TwoDigits(when.tm_mday) + "," + std::to_string(when.tm_year + 1900) + "    ";
  // Twelve-hour clock: noon is 12p and midnight 12a.
  const int hour12 = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  text += RightAligned(std::to_string(hour12), 2) + ":" + TwoDigits(when.tm_min) + (when.tm_hour >= 12 ? "p" : "a");
  text += "  ";
  text += (entry.attribute & platform::kAttrReadOnly) ? 'R' : ' ';
  text += (entry.attribute & platform::kAttrHidden) ? 'H' : ' ';
  text += (entry.attribute & platform::kAttrSystem) ? 'S' : ' ';
  text += (entry.attribute & platform::kAttrArchive) ? 'A' : ' ';
  return text;
}

int FinalPageStart(const DirectoryWindowState& st) {
  // The last 20 entries: of 95, the page starts at 76.
  if (st.detailed) return std::max(1, st.count - (rowsPerPage - 1));
  // The page ends with the row of the last entry; rows start at 1, 5, 9, ...
  const int lastRowStart = (std::max(st.count, 1) - 1) / 4 * 4 + 1;
  // With 90 entries the last row starts at 89, and 19 rows of four earlier is 13. The lower limit
  // of 1 serves listings that fit on one page.
  return std::max(1, lastRowStart - 4 * (rowsPerPage - 1));
}

DirectoryWindowResult OpenDirectoryWindow(Toolkit& tk, std::string_view specification) {
  const ScopedSnapshot callersScreen(tk);
  CursorHidden(tk);
  DirectoryWindowState st;
  DirectoryWindowResult out;
  const std::optional<std::string> workingFolder = platform::WorkingFolder();
  // Relative specifications are built on the working folder, so without one the window ends here
  // with a status of its own.
  if (!workingFolder) {
    out.status = kDirectoryNoWorkingFolder;
    return out;
  }
  st.startDirectory = EndWithSlash(*workingFolder);
  Window w{tk, st, tk.scheme.directory, tk.scheme};
  SplitSpecification(st, specification);
  // Only a first listing that is empty leads to the prompt loop below; one that is emptied later
  // is dealt with in HandleKey.
  w.ReadListing();
  while (st.count == 0 && !w.closed) w.NoFilesPrompt();
  while (!w.closed) w.HandleKey(ReadKey(tk));
  out.result = st.result;
  out.status = st.status;
  return out;
}

}  // namespace quillet::tui
