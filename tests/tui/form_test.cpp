/*
 * Runs input forms against an in-memory toolkit and checks the bound variables, the cursor, the
 * current field and the screen cells. A test builds a form around local variables, queues its
 * whole script of keys and then runs the form, which reads that script until a key ends it. Keys
 * have to be queued before the run, because a script that runs dry throws instead of waiting. Two
 * fixtures carry much of the work: one with a single text field for editing rules, one with three
 * linked fields for moving, validation, hooks and prompts.
 */
#include <gtest/gtest.h>

#include <string>

#include "names/counted_string.h"
#include "support/memory_toolkit.h"
#include "tui/form.h"
#include "tui/pick_menu.h"
#include "tui/prompts.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

using Keys = std::vector<KeyCode>;

// Only queues the keys; nothing is handled until a form runs. Successive calls add to the same
// script, so they can be mixed with Type as long as the calls follow the order of the keystrokes.
void Press(MemoryToolkit& m, const Keys& keys) {
  for (KeyCode k : keys) m.Press(k);
}

// One text field at (10, 5) bound to `value`, run from field 1 with the given keys.
struct OneField {
  // The toolkit stands before the form because members are built in this order and CreateForm
  // already uses it. The form stays bound to `value`, so both live in the same object.
  MemoryToolkit m;
  std::string value;
  InputForm form = CreateForm(m.tk, 1);
  KeyCode ended = 0;

  OneField(std::string start, std::string_view mask, bool clearOnFirstKey = false, bool autoAdvance = false)
      : value(std::move(start)) {
    PlaceField(form, 1, {.column = 10, .row = 5});
    SetFieldOptions(form, 1, clearOnFirstKey, autoAdvance);
    // The mask sets the width, one character per position. The cursor starts behind the bound
    // text, but no further than the last position: "abc" in five positions gives 4, "1234" in four
    // gives 4.
    BindTextField(form, 1, value, mask);
  }
  // The keys go behind whatever the test queued earlier, and the last one must end the form. If
  // the form ended too early, the count of remaining keys would show it; if it did not end, the
  // read past the script would throw.
  void Run(const Keys& keys) {
    Press(m, keys);
    ended = form.Run(m.tk, 1);
    EXPECT_EQ(m.keys.Remaining(), 0u) << "the form must end on the last key";
  }
  // Field numbers start at 1, but the vector of fields at 0, so field 1 is fields[0]. The cursor
  // itself counts from 1.
  int Cursor() const { return form.fields[0].line.cursor; }
};

// A row starts with the cursor behind the text, or on the last position when the field is full. In
// the row with "abc" in three positions that is 3: x replaces c, the cursor cannot go further, and
// y then replaces x, giving "aby" with the cursor still on 3. In the last row Home and Right lead
// to 2, where b is inserted between a and c, so the cursor ends on 3.
TEST(FormFieldTest, EditingKeys) {
  struct Case {
    const char* what;
    const char* start;
    const char* mask;
    Keys keys;       // before the closing F10
    const char* typed;  // typed after the keys
    const char* result;
    int cursor;
  } cases[] = {
      {"overwrite replaces the first digit", "1234", "####", {KeyHome}, "9", "9234", 2},
      {"a letter is not a number", "1234", "####", {KeyHome}, "x", "1234", 1},
      {"E, e, - and . are numeric", "", "####", {}, "E-.e", "E-.e", 4},
      {"insert mode: a full field takes nothing", "1234", "####", {KeyHome, KeyIns}, "5", "1234", 1},
      {"insert mode inserts", "abc", "*****", {KeyHome, KeyIns}, "x", "xabc", 2},
      {"right stops after the text", "abc", "**********", {KeyHome, KeyRight, KeyRight, KeyRight, KeyRight, KeyRight}, "", "abc", 4},
      {"end of an empty text", "", "*****", {KeyEnd}, "", "", 1},
      {"end of a full text is the last position", "abcde", "*****", {KeyHome, KeyEnd}, "", "abcde", 5},
      {"left stops at 1", "ab", "*****", {KeyLeft, KeyLeft, KeyLeft, KeyLeft}, "", "ab", 1},
      {"backspace deletes before the cursor", "abc", "*****", {KeyBackspace}, "", "ab", 3},
      {"backspace at 1 does nothing", "abc", "*****", {KeyHome, KeyBackspace}, "", "abc", 1},
      {"del deletes under the cursor", "abc", "*****", {KeyHome, KeyDel}, "", "bc", 1},
      {"del after the text does nothing", "abc", "*****", {KeyDel}, "", "abc", 4},
      {"AltD empties", "abc", "*****", {KeyAltD}, "z", "z", 2},
      {"! upper-cases", "", "!!!!", {}, "ab", "AB", 3},
      {"mixed mask", "", "!**", {}, "abc", "Abc", 3},
      {"overwrite on the last position stays there", "abc", "***", {}, "xy", "aby", 3},
      {"insert mode lasts while typing", "ac", "****", {KeyHome, KeyRight, KeyIns}, "b", "abc", 3},
  };
  for (const Case& c : cases) {
    OneField f(c.start, c.mask);
    Press(f.m, c.keys);
    f.m.Type(c.typed);
    f.Run({KeyF10});
    EXPECT_EQ(f.value, c.result) << c.what;
    EXPECT_EQ(f.Cursor(), c.cursor) << c.what;
  }
}

// Home and Del turn "abc" into "bc", and Esc then ends the form. The variable still has the new
// text: Esc tells the caller how the form ended but does not undo edits, so a caller that wants to
// cancel has to keep its own copy.
TEST(FormFieldTest, ChangesAreStoredAtOnceWhicheverWayTheFormEnds) {
  OneField f("abc", "*****");
  f.Run({KeyHome, KeyDel, KeyEsc});
  EXPECT_EQ(f.value, "bc");
  EXPECT_EQ(f.ended, KeyEsc);
}

// Esc is read and dropped, and the form goes on to F10. Had Esc ended the form, F10 would be left
// in the script and Run would report it.
TEST(FormFieldTest, EscWithoutPermissionDoesNotEnd) {
  OneField f("abc", "*****");
  f.form.escapeAllowed = false;
  f.Run({KeyEsc, KeyF10});
  EXPECT_EQ(f.ended, KeyF10);
}

// In the first row X is the first key, so "*.TT" is wiped before X goes in. In the second, End
// uses up the first-key flag and X is appended at position 5.
TEST(FormFieldTest, ClearOnFirstKey) {
  struct Case {
    Keys keys;
    const char* typed;
    const char* result;
  } cases[] = {
      {{}, "X", "X"},
      {{KeyEnd}, "X", "*.TTX"},
      {{KeyHome}, "X", "X.TT"},  // any key first clears the first-key flag; overwrite then replaces
  };
  for (const Case& c : cases) {
    OneField f("*.TT", "************", true);
    Press(f.m, c.keys);
    f.m.Type(c.typed);
    f.Run({KeyF10});
    EXPECT_EQ(f.value, c.result) << c.typed;
  }
}

TEST(FormFieldTest, DrawsTextPadAndColours) {
  OneField f("ab", "****");
  // The colours are given as text, pad, background, first for the active field and then for the
  // inactive one. An attribute holds the background in its high half: inactive text 1 on 7 is 0x71
  // and its pad 8 on 7 is 0x78, while active text 14 on 0 is 0x0E.
  SetFormColours(f.form, 14, 7, 0, 1, 8, 7, 15, 4);
  // Drawn before any run, the field has the inactive colours; the run below makes it current and
  // repaints it in the active ones.
  DrawForm(f.m.tk, f.form);
  EXPECT_EQ(f.m.TextAt(10, 5, 4), "ab\xFA\xFA");
  EXPECT_EQ(f.m.AttrAt(10, 5), 0x71);
  EXPECT_EQ(f.m.AttrAt(12, 5), 0x78);
  f.Run({KeyF10});
  EXPECT_EQ(f.m.AttrAt(11, 5), 0x0E);
  EXPECT_EQ(f.m.AttrAt(13, 5), 0x07);
  // The text cursor is on position 3, behind "ab", and the field begins at column 10, so the
  // screen cursor is at 10 + 3 - 1 = 12.
  EXPECT_EQ(f.m.tk.screen.cursor.column, 12);
  EXPECT_EQ(f.m.tk.screen.cursor.bottom, 7) << "the underline cursor";
}

// Just the first four characters can be edited. X replaces d on the last position, Y replaces a
// after Home, and the hidden "efgh" is joined on again when the text is stored. The fifth cell
// read from the screen is blank, so the rest never spills out of the field.
TEST(FormFieldTest, LongerBoundTextKeepsItsHiddenRest) {
  OneField f("abcdefgh", "****");
  EXPECT_EQ(f.Cursor(), 4);
  f.m.Type("X");
  f.m.Press(KeyHome);
  f.m.Type("Y");
  f.Run({KeyF10});
  EXPECT_EQ(f.value, "YbcXefgh");
  EXPECT_EQ(f.m.TextAt(10, 5, 5), "YbcX ");
}

TEST(FormFieldTest, TypedHighCharacterIsTextAndSkipsTheHook) {
  OneField f("", "***");
  std::vector<int> hooked;
  // The hook leaves the key as it is and returns none, so it only listens. F10 is in the list too:
  // the hook gets the ending key before the form acts on it, and could swallow it.
  f.form.keyHook = [&](InputForm&, KeyCode& key, int&) {
    hooked.push_back(key);
    return HookAction::none;
  };
  f.m.TypeHigh(187);
  f.m.TypeHigh(196);  // the box character F10 once shared its code with is text too
  f.m.Press(KeyF1);
  f.Run({KeyF10});
  EXPECT_EQ(f.value, "\xBB\xC4");
  EXPECT_EQ(hooked, (std::vector<int>{KeyF1, KeyF10}));
}

// A form of two text fields and a yes/no field, as a small setup screen would have.
struct ThreeFields {
  // The bound variables and the toolkit precede the form, which refers to them. The twelve
  // characters of `name` match its twelve-position mask.
  MemoryToolkit m;
  names::CountedString<12> name = "SMITH";
  std::string year = "1850";
  bool flag = true;
  InputForm form = CreateForm(m.tk, 3);

  ThreeFields() {
    // Puts the fields at column 10 on rows 5, 6 and 7, the cells that the tests below read. The
    // neighbours form a ring, so moving on from field 3 leads to field 1.
    for (int field = 1; field <= 3; ++field) PlaceInCircle(form, field, 10, 4 + field);
    BindTextField(form, 1, name, "!!!!!!!!!!!!");
    BindTextField(form, 2, year, "####");
    SetFieldOptions(form, 2, false, true);
    BindYesNoField(form, 3, flag);
  }
  // Returns the key that ended the form. A start of 0 keeps the field that was current before,
  // which lets a test continue an earlier run.
  KeyCode Run(int start, const Keys& keys) {
    Press(m, keys);
    const KeyCode ended = form.Run(m.tk, start);
    EXPECT_EQ(m.keys.Remaining(), 0u);
    return ended;
  }
  int Current() const { return form.current; }
};

TEST(FormMoveTest, MovingKeysFollowTheNeighbours) {
  struct Case {
    int start;
    Keys keys;
    int field;
  } cases[] = {
      {1, {KeyEnter}, 2}, {1, {KeyTab, KeyTab}, 3}, {3, {KeyCtrlRight}, 1}, {1, {KeyShiftTab}, 3},
      {2, {KeyCtrlLeft}, 1}, {1, {KeyUp}, 3}, {1, {KeyDown}, 2}, {3, {KeyDown}, 1},
  };
  for (const Case& c : cases) {
    ThreeFields f;
    Keys keys = c.keys;
    // F10 ends the form in the field that was reached, and `current` keeps that number after the
    // run. From field 3, Down gives 1; from field 1, Up gives 3.
    keys.push_back(KeyF10);
    f.Run(c.start, keys);
    EXPECT_EQ(f.Current(), c.field) << "from " << c.start;
  }
}

TEST(FormMoveTest, AutoAdvanceOnTheLastPosition) {
  ThreeFields f;
  // AltD empties the year, so the four digits fill it from position 1. The last digit lands on
  // position 4 and triggers the advance to field 3 without a moving key.
  f.m.Press(KeyAltD);
  f.m.Type("1901");
  f.Run(2, {KeyF10});
  EXPECT_EQ(f.year, "1901");
  EXPECT_EQ(f.Current(), 3);
  // Full field, cursor on the last position: any printable key moves on, in insert mode too.
  ThreeFields g;
  g.m.Press(KeyIns);
  g.m.Type("7");
  g.Run(2, {KeyF10});
  EXPECT_EQ(g.year, "1850");
  EXPECT_EQ(g.Current(), 3);
}

// Enter takes the form from field 1 to field 2. The name, typed in small letters, is stored in
// capitals by its mask, its cells on row 5 go back to the inactive colours, and row 6 now has the
// active ones.
TEST(FormMoveTest, LeavingStoresAndRedrawsInactive) {
  ThreeFields f;
  SetFormColours(f.form, 14, 7, 0, 1, 7, 7, 15, 4);
  f.m.Press(KeyAltD);
  f.m.Type("jones");
  f.Run(1, {KeyEnter, KeyF10});
  EXPECT_EQ(f.name.str(), "JONES");
  EXPECT_EQ(f.m.AttrAt(10, 5), 0x71);
  EXPECT_EQ(f.m.AttrAt(10, 6), 0x0E);
}

// Field 3 is checked whenever a key would leave it or end the form. In the second row the field
// shows X, so Enter, Tab, Up and F10 are all refused; after n it holds N, and the second F10 ends
// the form there. An accepted Enter moves round the ring to field 1.
TEST(FormYesNoTest, ValidationHoldsTheUserUntilYOrN) {
  struct Case {
    const char* what;
    Keys keys;
    const char* typed;
    Keys after;
    bool flag;
    int field;
    const char* shown;
  } cases[] = {
      {"y is shown as Y", {KeyAltD}, "y", {KeyEnter}, true, 1, "Y"},
      {"x cannot be left", {KeyAltD}, "x", {KeyEnter, KeyTab, KeyUp, KeyF10, KeyBackspace, 'n', KeyF10}, false, 3, "N"},
      {"a blank becomes Y on leaving", {KeyAltD}, " ", {KeyEnter}, true, 1, "Y"},
      {"empty passes as No", {KeyAltD}, "", {KeyEnter}, false, 1, "N"},
  };
  for (const Case& c : cases) {
    ThreeFields f;
    Press(f.m, c.keys);
    f.m.Type(c.typed);
    Press(f.m, c.after);
    // Rows that left for field 1 finish their keys with Enter, which only moves, so they still
    // need a key that ends the form.
    if (c.field == 1) f.m.Press(KeyF10);
    f.form.Run(f.m.tk, 3);
    EXPECT_EQ(f.m.keys.Remaining(), 0u) << c.what;
    EXPECT_EQ(f.flag, c.flag) << c.what;
    EXPECT_EQ(f.Current(), c.field) << c.what;
    if (c.field == 3) {
      EXPECT_EQ(f.m.TextAt(10, 7, 1), c.shown) << c.what;
    }
  }
  ThreeFields x;
  x.m.Press(KeyAltD);
  x.m.Type("x");
  x.m.Press(KeyEnter);
  // The refused Enter leaves nothing to read, so the exception passes out through the form. That
  // gives a look at the waiting state: the X still on the screen and field 3 still current.
  EXPECT_THROW(x.form.Run(x.m.tk, 3), platform::ScriptedKeysExhausted);
  EXPECT_EQ(x.m.TextAt(10, 7, 1), "X");
  EXPECT_EQ(x.Current(), 3);
}

TEST(FormEndTest, AcceptKeyEnterEndsAfterStoringAndTabInAOneFieldFormStays) {
  OneField f("ab", "****");
  // Replaces the default F10. Enter would otherwise move to the next field; as the accept key it
  // ends the form, after the typed c has been stored.
  f.form.acceptKey = KeyEnter;
  f.m.Type("c");
  f.Run({KeyTab, KeyEnter});
  EXPECT_EQ(f.value, "abc");
  EXPECT_EQ(f.ended, KeyEnter);
  EXPECT_EQ(f.form.current, 1);
}

TEST(FormEndTest, AcceptKeyEscSavesOnEsc) {
  ThreeFields f;
  f.form.acceptKey = KeyEsc;
  f.m.Press(KeyAltD);
  f.m.Type("q");
  // The yes/no field holds "Q": Esc, the accept key, is refused until it validates.
  f.m.Press(KeyEsc);
  f.m.Press(KeyBackspace);
  f.m.Type("y");
  f.m.Press(KeyEsc);
  // The flag was already true when it was bound. Clearing it now means that the true expected
  // below can only come from the form storing its "Y"; the form works on the text it loaded at the
  // bind, so this change does not reach the field.
  f.flag = false;
  f.form.Run(f.m.tk, 3);
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(f.m.keys.Remaining(), 0u);
}

TEST(FormRunTest, RunAgainKeepsTextsAndCursor) {
  ThreeFields f;
  // Leaves the cursor on position 2. The second run starts from there, so X overwrites the M of
  // "SMITH"; a reset cursor would have put it elsewhere.
  f.Run(1, {KeyHome, KeyRight, KeyEsc});
  f.m.Type("X");
  f.Run(0, {KeyF10});  // 0 is no field number: stays in field 1
  EXPECT_EQ(f.name.str(), "SXITH");
}

// The hook changes the variables behind the form's back, and its return value decides which fields
// are read again. With none, the screen goes on showing "SMITH" and "1850" although the variables
// differ. A move through `field` is separate from reloading, so either works without the other.
TEST(FormHookTest, HookActions) {
  struct Case {
    const char* what;
    HookAction action;
    int moveTo;
    const char* name;   // what the hook writes into the variables
    const char* year;
    const char* shownName;
    const char* shownYear;
    int field;
  } cases[] = {
      {"none reloads nothing", HookAction::none, 0, "BROWN", "1700", "SMITH", "1850", 1},
      {"the current field reloaded", HookAction::reloadField, 0, "BROWN", "1700", "BROWN", "1850", 1},
      {"every field reloaded", HookAction::reloadAll, 0, "BROWN", "1700", "BROWN", "1700", 1},
      {"every field reloaded, with a move", HookAction::reloadAll, 2, "BROWN", "1700", "BROWN", "1700", 2},
      {"a move alone", HookAction::none, 3, "BROWN", "1700", "SMITH", "1850", 3},
  };
  for (const Case& c : cases) {
    ThreeFields f;
    DrawForm(f.m.tk, f.form);
    f.form.keyHook = [&](InputForm&, KeyCode& key, int& field) {
      // F10 must come through untouched, or the form would not end.
      if (key != KeyF3) return HookAction::none;
      f.name = c.name;
      f.year = c.year;
      if (c.moveTo) field = c.moveTo;
      key = 0;  // swallowed
      return c.action;
    };
    f.Run(1, {KeyF3, KeyF10});
    EXPECT_EQ(f.m.TextAt(10, 5, 5), c.shownName) << c.what;
    EXPECT_EQ(f.m.TextAt(10, 6, 4), c.shownYear) << c.what;
    EXPECT_EQ(f.Current(), c.field) << c.what;
  }
}

TEST(FormHookTest, InsertFieldCharIgnoresTheMask) {
  ThreeFields f;
  // A typed letter would be upper-cased by the mask; InsertFieldChar puts the byte in as given.
  // The cursor is behind "SMITH", so it lands at the end. Setting the key to 0 keeps AltS itself
  // from being handled further.
  f.form.keyHook = [&](InputForm& form, KeyCode& key, int& field) {
    if (key == KeyAltS) {
      InsertFieldChar(form, field, '\x82');  // small e acute into an upper-casing field
      key = 0;
    }
    return HookAction::none;
  };
  f.Run(1, {KeyAltS, KeyF10});
  EXPECT_EQ(f.name.str(), "SMITH\x82");
}

TEST(FormPromptTest, PromptShowsWhileCurrentAndRestoresTheCells) {
  ThreeFields f;
  // Fills the whole row with dashes, so any cell that a prompt covers and fails to give back shows
  // up in the comparison at the end.
  WriteAt(f.m.tk, 1, 24, 7, 1, std::string(80, '-'));
  // Column 0 is no position but asks for the middle of the row: these 13 characters start at
  // column 33.
  SetFieldPrompt(f.form, 2, 0, 24, "Year of birth");
  SetFieldPrompt(f.form, 3, 5, 24, "Y or N");
  const std::string before = f.m.Row(24);
  f.Run(2, {KeyEsc});
  // The prompt outlives the run: Esc has ended the form, yet the text still stands. It comes down
  // when a later run makes another field current.
  EXPECT_EQ(f.m.TextAt(33, 24, 14), "Year of birth-");
  EXPECT_EQ(f.m.AttrAt(33, 24), 0x4E);
  f.Run(0, {KeyEnter, KeyEsc});  // on to field 3: the first prompt comes down
  EXPECT_EQ(f.m.TextAt(33, 24, 13), "-------------");
  EXPECT_EQ(f.m.TextAt(5, 24, 7), "Y or N-");
  f.Run(1, {KeyEsc});  // starting elsewhere takes a standing prompt down
  EXPECT_EQ(f.m.Row(24), before);
}

TEST(FormCreateTest, ANewFormHasTheEngineDefaults) {
  MemoryToolkit m;
  const InputForm form = CreateForm(m.tk, 2);
  EXPECT_EQ(form.acceptKey, KeyF10);
  EXPECT_TRUE(form.escapeAllowed);
  EXPECT_FALSE(form.insertMode);
  EXPECT_FALSE(form.drawn);
  EXPECT_EQ(form.padChar, 250);
  // The members are listed as text, background, pad, which differs from the argument order of
  // SetFormColours.
  EXPECT_EQ((std::array{form.activeText, form.activeBg, form.activePad, form.inactiveText, form.inactiveBg,
                        form.inactivePad, form.promptFg, form.promptBg}),
            (std::array<Colour, 8>{15, 1, 0, 1, 7, 7, 14, 4}));
}

// The line forms open help windows, pick lists, prompts and the special-characters box from their
// key hooks: a hook that runs a whole second form, a prompt and a pick menu returns to the first
// form, which goes on with its own fields, keys and screen.
TEST(FormHookTest, AHookRunsAnotherFormAPromptAndAPickMenuThenTheFormGoesOn) {
  ThreeFields f;
  std::string inner = "in";
  bool answer = false;
  std::optional<int> choice;
  f.form.keyHook = [&](InputForm&, KeyCode& key, int&) {
    if (key != KeyF1) return HookAction::none;
    InputForm second = CreateForm(f.m.tk, 1);
    PlaceField(second, 1, {.column = 40, .row = 10});
    BindTextField(second, 1, inner, "******");
    second.acceptKey = KeyEnter;
    // The second form, the prompt and the menu read from the same script as the outer form, so the
    // keys below are queued in exactly the order in which these calls use them.
    EXPECT_EQ(second.Run(f.m.tk, 1), KeyEnter);
    answer = PromptYesNo(f.m.tk, 2, 20, "Sure? ", answer).value;
    PickMenu menu;
    InitPickMenu(f.m.tk, menu);
    menu.entries[0] = " One ", menu.entries[1] = " Two ";
    menu.entryCount = 2;
    choice = menu.Run(f.m.tk);
    // Written while the outer form is waiting in its hook; reloadAll makes it pick up "AFTER".
    f.name = "AFTER";
    key = 0;
    return HookAction::reloadAll;
  };
  f.m.Press(KeyF1);
  f.m.Type("ner");  // into the second form
  f.m.Press(KeyEnter);
  f.m.Type("y");    // the prompt
  f.m.Press(KeyDown);
  f.m.Press(KeyEnter);  // the menu's second entry
  // Puts the cursor behind the reloaded "AFTER", so that S is appended.
  f.m.Press(KeyEnd);
  f.m.Type("S");    // back in the first form
  EXPECT_EQ(f.Run(1, {KeyEnter, KeyF10}), KeyF10);
  EXPECT_EQ(inner, "inner");
  EXPECT_TRUE(answer);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(f.name.str(), "AFTERS");
  EXPECT_EQ(f.Current(), 2);
  EXPECT_EQ(f.m.TextAt(10, 5, 6), "AFTERS");
}

// Each number stands for one kind of misuse: 1 a bad field count, 4 an unknown field in options or
// placing, 6 a field placed off the 80 by 25 screen, 8 a prompt for an unknown field, 9 a prompt
// off the screen.
TEST(FormAbortTest, MisuseStopsWithItsNumber) {
  struct Case {
    int number;
    // The lambdas capture nothing, so they convert to a plain function pointer.
    void (*misuse)(Toolkit&);
  } cases[] = {
      {1, [](Toolkit& tk) { CreateForm(tk, 0); }},
      {1, [](Toolkit& tk) { CreateForm(tk, 43); }},
      {4, [](Toolkit& tk) { InputForm f = CreateForm(tk, 2); SetFieldOptions(f, 3, false, false); }},
      {4, [](Toolkit& tk) { InputForm f = CreateForm(tk, 2); PlaceField(f, 0, {}); }},
      {6, [](Toolkit& tk) { InputForm f = CreateForm(tk, 2); PlaceField(f, 1, {.column = 81, .row = 1}); }},
      {6, [](Toolkit& tk) { InputForm f = CreateForm(tk, 2); PlaceField(f, 1, {.column = 5, .row = 26}); }},
      {8, [](Toolkit& tk) { InputForm f = CreateForm(tk, 2); SetFieldPrompt(f, 3, 1, 1, "x"); }},
      {9, [](Toolkit& tk) { InputForm f = CreateForm(tk, 2); SetFieldPrompt(f, 1, 81, 1, "x"); }},
      {9, [](Toolkit& tk) { InputForm f = CreateForm(tk, 2); SetFieldPrompt(f, 1, 1, 0, "x"); }},
  };
  for (const Case& c : cases) {
    MemoryToolkit m;
    try {
      c.misuse(m.tk);
      ADD_FAILURE() << "no stop for number " << c.number;
    } catch (const FormAbort& abort) {
      EXPECT_EQ(abort.number, c.number);
      EXPECT_EQ(std::string(abort.what()), "ZRIO AbEnd# " + std::to_string(c.number));
    }
  }
}

}  // namespace
}  // namespace quillet::tui
