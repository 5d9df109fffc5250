// The forms of the composite header lines, whose parts are separated by slashes: the C line
// (maximum BPS rate, communication mode, protocol) edited with the B line (the BBS's name and
// number), and the D line (diskette diameter, format, capacity). Each line is taken apart into
// fields when the form opens and put together again when it closes, so a part that does not fit
// is mended on the way (a rate of more than four characters becomes 9600, a mode other than O, A
// or B goes).

#include <algorithm>
#include <array>
#include <string>

#include "screens/editor/form_frame.h"
#include "screens/editor/line_forms.h"
#include "tafel/document.h"
#include "tui/form.h"
#include "tui/keys.h"

namespace quillet::editor {
namespace {

constexpr int kBbsSlot = tafel::HeaderKindOf('B').firstSlot;
constexpr int kCommSlot = tafel::HeaderKindOf('C').firstSlot;
constexpr int kDisketteSlot = tafel::HeaderKindOf('D').firstSlot;
constexpr std::size_t kPartCapacity = 30;

// The parts of a slash-separated line are read from the front of s, which each step shortens.
// A part of several characters: the text before the next "/" (all of s when there is none), cut
// to 30 characters, and the "/" after it dropped. A text of one character, or one that begins
// with "/", gives an empty part and loses one character.
std::string TakePart(std::string_view& s) {
  if (s.size() >= 2 && s.front() != '/') {
    std::string part(s.substr(0, std::min(s.find('/'), kPartCapacity)));
    s.remove_prefix(std::min(part.size() + 1, s.size()));
    return part;
  }
  s.remove_prefix(std::min<std::size_t>(1, s.size()));
  return {};
}

// A part of one character: the first character, with the character after it (the "/") dropped;
// empty, losing one character, as for TakePart.
std::string TakeLetter(std::string_view& s) {
  if (s.size() >= 2 && s.front() != '/') {
    std::string part(1, s.front());
    s.remove_prefix(2);
    return part;
  }
  s.remove_prefix(std::min<std::size_t>(1, s.size()));
  return {};
}

// The last part: what is left, cut to 30 characters.
std::string_view TakeRest(std::string_view s) { return s.substr(0, std::min(s.size(), kPartCapacity)); }

// The three parts with slashes between them; the empty text when all three are empty.
std::string JoinParts(std::string_view a, std::string_view b, std::string_view c) {
  std::string text = std::string(a) + "/" + std::string(b) + "/" + std::string(c);
  return text == "//" ? std::string() : text;
}

struct CommParameters {
  names::CountedString<4> rate;
  names::CountedString<1> mode;
  names::CountedString<30> protocol;
};

CommParameters TakeCommLineApart(std::string_view line) {
  CommParameters parts;
  if (line.empty()) return parts;
  std::string_view s = HeaderText(line);
  const std::string rate = TakePart(s);
  parts.rate = rate.size() > 4 ? std::string("9600") : rate;
  const std::string mode = TakeLetter(s);
  if (mode == "O" || mode == "A" || mode == "B") parts.mode = mode;
  parts.protocol = TakeRest(s);
  return parts;
}

struct DisketteType {
  names::CountedString<1> diameter;  // not compared with 3, 5 and 8
  names::CountedString<30> format;
  names::CountedString<30> capacity;
};

DisketteType TakeDisketteLineApart(std::string_view line) {
  DisketteType parts;
  if (line.empty()) return parts;
  std::string_view s = HeaderText(line);
  parts.diameter = TakeLetter(s);
  parts.format = TakePart(s);
  parts.capacity = TakeRest(s);
  return parts;
}

// The labels, explanation and legend of a composite form; the legend offers F1 for the pick
// lists.
void WriteFormText(EditSession& session, std::span<const char* const> labels, int labelsRow,
                   std::span<const char* const> explanation) {
  int row = labelsRow;
  for (const char* label : labels) WriteLabel(session.tk, 3, row++, label);
  WriteExplanation(session.tk, 3, 14, explanation);
  WriteLegend(session, 17, "F1=Help    ", true, "    ", "AltD=Delete field    ESC=Save and Exit");
}

// The fields of a composite form in a circle down column from row; only Esc ends the form.
tui::InputForm CompositeForm(tui::Toolkit& tk, int fields, int column, int row) {
  tui::InputForm form = tui::CreateForm(tk, fields);
  for (int field = 1; field <= fields; ++field) tui::PlaceInCircle(form, field, column, row + field - 1);
  SetFieldListColours(tk, form);
  form.escapeAllowed = true;
  form.acceptKey = tui::KeyEsc;
  return form;
}

bool IsHelpKey(tui::KeyCode key) { return key == tui::KeyF1 || key == tui::KeyAltH; }

}  // namespace

void PickBpsRate(tui::Toolkit& tk, names::CountedString<4>& rate) {
  static const std::array<std::string, 3> entries = {"1 = 1200", "2 = 2400", "3 = 9600"};
  static const char* const rates[] = {"1200", "2400", "9600"};
  const int chosen = PickFromList(tk, 32, 8, 16, " BPS Rates ", entries, "123");
  if (chosen >= 1 && chosen <= 3) rate = rates[chosen - 1];
}

void PickMode(tui::Toolkit& tk, names::CountedString<1>& mode) {
  static const std::array<std::string, 3> entries = {"O = Originate", "A = Answer", "B = Both"};
  const int chosen = PickFromList(tk, 32, 9, 20, " Modes ", entries, "OAB");
  if (chosen >= 1 && chosen <= 3) mode = std::string_view("OAB").substr(chosen - 1, 1);
}

void PickDiskDiameter(tui::Toolkit& tk, names::CountedString<1>& diameter) {
  static const std::array<std::string, 3> entries = {"3 = 3.5 inch", "5 = 5.25 inch", "8 = 8 inch"};
  const int chosen = PickFromList(tk, 32, 8, 20, " Disk Diameter ", entries, "358");
  if (chosen >= 1 && chosen <= 3) diameter = std::string_view("358").substr(chosen - 1, 1);
}

void EditBbsLines(EditSession& session, int slot) {
  tui::Toolkit& tk = session.tk;
  tafel::LineTable& lines = session.tafel.lines;
  names::CountedString<100> name = HeaderText(lines[kBbsSlot]);
  CommParameters comm = TakeCommLineApart(lines[kCommSlot]);
  {
    tui::ScopedWindow window = OpenFormWindow(tk, 7, 18, " Edit BBS Information Lines ");
    const char* const labels[] = {"BBS name/phone number:", "     maximum BPS rate:      (1200/2400/9600)",
                                  "   communication mode:   (O/A/B)", "   available protocol:"};
    const char* const explanation[] = {"This is optional.  You may specify a Bulletin Board System that you use",
                                       "where others may contact you."};
    WriteFormText(session, labels, 9, explanation);

    tui::InputForm form = CompositeForm(tk, 4, 26, 9);
    tui::BindTextField(form, 1, name, std::string(37, '*'));
    tui::BindTextField(form, 2, comm.rate, "####");
    tui::BindTextField(form, 3, comm.mode, "!");
    tui::BindTextField(form, 4, comm.protocol, std::string(20, '*'));
    form.keyHook = [&](tui::InputForm& running, tui::KeyCode& key, int& field) {
      if (IsHelpKey(key)) {
        if (field == 2) PickBpsRate(tk, comm.rate);
        if (field == 3) PickMode(tk, comm.mode);
        return tui::HookAction::reloadField;
      }
      if (key == tui::KeyAltC && (field == 1 || field == 4)) OfferSpecialChar(session, running, field, 50);
      return tui::HookAction::none;
    };
    tui::DrawForm(tk, form);
    form.Run(tk, slot == kBbsSlot || slot == kCommSlot ? slot - kBbsSlot + 1 : 1);
  }
  lines[kBbsSlot] = HeaderLineAsStored(session, 'B', name.str());
  lines[kCommSlot] = HeaderLineAsStored(session, 'C', JoinParts(comm.rate, comm.mode, comm.protocol));
}

void EditDisketteLine(EditSession& session) {
  tui::Toolkit& tk = session.tk;
  tafel::LineTable& lines = session.tafel.lines;
  DisketteType disk = TakeDisketteLineApart(lines[kDisketteSlot]);
  {
    tui::ScopedWindow window = OpenFormWindow(tk, 8, 18, " Edit Diskette Type Line ");
    const char* const labels[] = {"  diskette diameter:   (3/5/8)",
                                  "    diskette format:                  (MSDOS, CPM, Apple, etc)",
                                  "capacity in K bytes:                  (360, 720, 1440, etc.)"};
    const char* const explanation[] = {"This is optional.  All three fields refer to the type of floppy diskettes",
                                       "that can be used to trade data."};
    WriteFormText(session, labels, 10, explanation);

    tui::InputForm form = CompositeForm(tk, 3, 24, 10);
    tui::BindTextField(form, 1, disk.diameter, "#");
    tui::BindTextField(form, 2, disk.format, std::string(16, '*'));
    tui::BindTextField(form, 3, disk.capacity, std::string(16, '*'));
    form.keyHook = [&](tui::InputForm& running, tui::KeyCode& key, int& field) {
      if (IsHelpKey(key)) {
        if (field == 1) PickDiskDiameter(tk, disk.diameter);
        return tui::HookAction::reloadField;
      }
      if (key == tui::KeyAltC && field == 2) OfferSpecialChar(session, running, field, 43);
      return tui::HookAction::none;
    };
    tui::DrawForm(tk, form);
    form.Run(tk, 1);
  }
  lines[kDisketteSlot] = HeaderLineAsStored(session, 'D', JoinParts(disk.diameter, disk.format, disk.capacity));
}

}  // namespace quillet::editor
