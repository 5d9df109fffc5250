#include "platform/terminal.h"

#include <curses.h>
#include <term.h>

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/pending_files.h"
#include "platform/terminfo_keys.h"

namespace quillet::platform {
namespace {

volatile std::sig_atomic_t terminalResized = 0;
// The first ending signal (kEndingSignals), once one has come: the key wait throws TerminalSignalled.
volatile std::sig_atomic_t endingSignal = 0;
// The open terminal, for the fatal-signal handler only: a signal can come at any moment and
// has no other way to reach it.
Terminal* openTerminal = nullptr;

void OnResize(int) { terminalResized = 1; }

constexpr int fatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// A closed terminal or a request to stop (every signal of kEndingSignals): the program gets the
// chance to keep its work. A hang-up often comes twice (from the kernel and from the shell that
// loses its terminal), so later ones are let be while the first is being dealt with.
constexpr const int (&endingSignals)[kEndingSignalCount] = kEndingSignals;

void OnFatalSignal(int sig) {
  RemovePendingFiles();  // a save cut short leaves no temporary file
  if (openTerminal) openTerminal->Restore();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void OnEndingSignal(int sig) {
  if (endingSignal == 0) endingSignal = sig;
}

// The signals the key wait lets in only while it waits, so that one that comes between the
// check and the wait cannot go unseen until the next key.
sigset_t WaitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGWINCH);
  for (int sig : endingSignals) sigaddset(&set, sig);
  return set;
}

[[noreturn]] void ThrowSignalled() { throw TerminalSignalled(endingSignal); }

// Whether the terminal has hung up: then nothing more can be written to it.
bool TerminalHungUp() {
  pollfd ends[2] = {{STDIN_FILENO, POLLIN, 0}, {STDOUT_FILENO, POLLOUT, 0}};
  if (poll(ends, 2, 0) < 0) return false;
  for (const pollfd& end : ends) {
    if (end.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  }
  return false;
}

// The keyboard: bytes from standard input, waiting with poll. A window resize interrupts the
// wait; the terminal redraws and the wait goes on. SIGHUP and SIGTERM interrupt it too, and
// end it with TerminalSignalled.
class StdinBytes : public ByteSource {
 public:
  // noticeShowing: whether the terminal shows the too-small notice instead of the screen.
  StdinBytes(Terminal& terminal, bool (Terminal::*onResize)(), const bool& noticeShowing)
      : terminal_(terminal), onResize_(onResize), noticeShowing_(noticeShowing) {}

  // Whether a byte was read while the notice showed, since the last StartKey: such a key was
  // typed at a screen the user could not see, and is not passed on.
  void StartKey() { readBehindNotice_ = false; }
  bool ReadBehindNotice() const { return readBehindNotice_; }

  int ReadByte(int timeoutMs) override {
    const int byte = WaitForByte(timeoutMs);
    if (byte >= 0 && noticeShowing_) readBehindNotice_ = true;
    return byte;
  }
  bool Waiting() {
    if (endingSignal != 0) ThrowSignalled();
    pollfd in{STDIN_FILENO, POLLIN, 0};
    return poll(&in, 1, 0) > 0;
  }

 private:
  int WaitForByte(int timeoutMs) {
    const sigset_t held = WaitSignals();
    sigset_t outside;
    for (;;) {
      // A resize that came after the check and before the wait would stay unseen until the
      // next key: the signal is held back here and let in only during the wait (ppoll).
      pthread_sigmask(SIG_BLOCK, &held, &outside);
      if (endingSignal != 0) {
        pthread_sigmask(SIG_SETMASK, &outside, nullptr);
        ThrowSignalled();
      }
      if (terminalResized) {
        terminalResized = 0;
        (terminal_.*onResize_)();
      }
      pollfd in{STDIN_FILENO, POLLIN, 0};
      const timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
      sigset_t during = outside;
      sigdelset(&during, SIGWINCH);
      for (int sig : endingSignals) sigdelset(&during, sig);
      const int ready = ppoll(&in, 1, timeoutMs < 0 ? nullptr : &limit, &during);
      const int waitError = errno;
      pthread_sigmask(SIG_SETMASK, &outside, nullptr);
      if (ready < 0 && waitError == EINTR) continue;
      if (ready <= 0) return -1;
      unsigned char byte = 0;
      const ssize_t got = read(STDIN_FILENO, &byte, 1);
      if (got == 1) return byte;
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (endingSignal != 0) ThrowSignalled();  // the hang-up's signal and its end of input
      throw TerminalGone();  // end of input: the terminal has gone
    }
  }

  Terminal& terminal_;
  bool (Terminal::*onResize_)();
  const bool& noticeShowing_;
  bool readBehindNotice_ = false;
};

// The display's colours 0-7 (black, blue, green, cyan, red, magenta, brown, light grey) as curses colours.
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { none, eight, sixteen };

// Plain ASCII stand-ins for a locale that cannot show the Unicode glyphs.
chtype AsciiStandIn(std::uint8_t code) {
  switch (code) {
    case 179: case 186: return '|';
    case 196: case 205: return '-';
    case 176: case 177: case 178: case 219: case 220: case 221: case 222: case 223: case 254: return '#';
    case 250: case 249: case 7: return '.';
    case 16: case 26: return '>';
    case 17: case 27: return '<';
    case 24: case 30: return '^';
    case 25: case 31: return 'v';
    case 0: case 255: return ' ';
    default:
      if (code >= 180 && code <= 218) return '+';  // corners and junctions of the box characters
      return code >= 32 && code < 127 ? code : '?';
  }
}

// DECSCUSR cursor styles.
constexpr int cursorBlinkingBlock = 1;
constexpr int cursorBlinkingUnderline = 3;

const char* StringCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

bool LocaleIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

bool LocaleVariablesUnset() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return false;
  }
  return true;
}

}  // namespace

struct Terminal::State {
  SCREEN* screen = nullptr;
  std::unique_ptr<StdinBytes> bytes;
  std::unique_ptr<KeyDecoder> decoder;
  termios savedModes{};
  bool haveSavedModes = false;
  bool utf8 = true;
  ColourMode colourMode = ColourMode::none;
  bool restored = false;

  ScreenBuffer shown;  // what the terminal shows now
  bool shownValid = false;
  ScreenBuffer last;   // the last frame the program asked to show
  bool haveLast = false;
  bool tooSmall = false;

  const char* setCursorStyle = nullptr;  // Ss
  const char* resetCursorStyle = nullptr;  // Se
  int cursorStyle = -1;
  int cursorVisibility = -1;
  std::deque<KeyEvent> pending;  // keys decoded by KeyWaiting, not yet read
};

std::vector<std::string> WrapText(std::string_view text, int width) {
  const std::size_t room = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> wrapped;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() <= room) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) wrapped.push_back(std::move(line));
    // A word longer than a line fills whole lines; its rest begins the next one.
    while (word.size() > room) {
      wrapped.emplace_back(word.substr(0, room));
      word.remove_prefix(room);
    }
    line.assign(word);
  }
  if (!line.empty()) wrapped.push_back(std::move(line));
  return wrapped;
}

std::vector<std::string> SmallTerminalNotice(int width, int height) {
  return WrapText("Quillet needs a terminal of at least 80x25. Please make this one larger (now " +
                      std::to_string(width) + "x" + std::to_string(height) + ").",
                  width);
}

bool HaveTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<Terminal> OpenTerminal(std::string& error) {
  if (!HaveTerminal()) {
    error = "Quillet needs a terminal for its screens (standard input and output are not one).";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  // Without any locale setting (a bare ssh session) the terminal is taken to be UTF-8, as
  // terminals are today, rather than showing every box character as a stand-in.
  if (!LocaleIsUtf8() && LocaleVariablesUnset()) std::setlocale(LC_CTYPE, "C.UTF-8");

  auto state = std::make_unique<Terminal::State>();
  state->utf8 = LocaleIsUtf8();
  state->haveSavedModes = tcgetattr(STDIN_FILENO, &state->savedModes) == 0;

  // Our own resize handler, installed before ncurses starts so that it does not install one.
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  resize.sa_flags = SA_RESTART;  // file reads go on through a resize; the key wait (poll) wakes up
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);

  state->screen = newterm(nullptr, stdout, stdin);
  if (state->screen == nullptr) {
    const char* term = std::getenv("TERM");
    error = std::string("Quillet cannot use the terminal type \"") + (term ? term : "") +
            "\". Set TERM to your terminal's type (for example xterm-256color).";
    signal(SIGWINCH, SIG_DFL);
    return nullptr;
  }
  set_term(state->screen);
  // A terminal that cannot put the cursor at a place (TERM=dumb, a printing terminal) cannot
  // show a screen: refused like a type that is not known at all.
  if (StringCapability("cup") == nullptr) {
    const char* term = std::getenv("TERM");
    error = std::string("Quillet cannot use the terminal type \"") + (term ? term : "") +
            "\": it cannot move the cursor. Set TERM to your terminal's type (for example xterm-256color).";
    endwin();
    delscreen(state->screen);
    if (state->haveSavedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &state->savedModes);
    signal(SIGWINCH, SIG_DFL);
    return nullptr;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // we decode the key sequences ourselves
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  const char* noColour = std::getenv("NO_COLOR");
  const bool colourWanted = !(noColour && *noColour);
  if (colourWanted && has_colors() && start_color() == OK && COLORS >= 8) {
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
      state->colourMode = ColourMode::sixteen;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
          init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(cursesColour[fg & 7] + (fg & 8)),
                    cursesColour[bg]);
        }
      }
    } else if (COLOR_PAIRS >= 64) {
      // Pair 0 is the terminal's own (light grey on black on a console); the combination it
      // stands for, 7 on 0, swaps places with 0 on 0.
      state->colourMode = ColourMode::eight;
      for (int pair = 1; pair < 64; ++pair) {
        const int combination = pair == 7 ? 0 : pair;
        init_pair(static_cast<short>(pair), cursesColour[combination % 8], cursesColour[combination / 8]);
      }
    }
  }

  state->setCursorStyle = StringCapability("Ss");
  state->resetCursorStyle = StringCapability("Se");

  auto terminal = std::unique_ptr<Terminal>(new Terminal(std::move(state)));
  Terminal::State& s = *terminal->state_;
  s.bytes = std::make_unique<StdinBytes>(*terminal, &Terminal::HandleResize, s.tooSmall);
  KeyDecoderOptions options;
  options.escDelayMs = EscDelayFromEnvironment();
  const char* backspace = StringCapability("kbs");
  options.backspaceSendsDel = !(backspace && std::strcmp(backspace, "\b") == 0);
  s.decoder = std::make_unique<KeyDecoder>(*s.bytes, options);
  for (const KeySequence& key : TerminfoKeys()) s.decoder->AddSequence(key.bytes, key.scanCode);

  openTerminal = terminal.get();
  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  for (int sig : fatalSignals) sigaction(sig, &fatal, nullptr);
  struct sigaction ending {};
  ending.sa_handler = OnEndingSignal;
  ending.sa_flags = SA_RESTART;  // file reads and writes go on; the key wait (ppoll) wakes up
  sigemptyset(&ending.sa_mask);
  for (int sig : endingSignals) sigaction(sig, &ending, nullptr);

  erase();
  refresh();
  terminal->HandleResize();
  return terminal;
}

Terminal::Terminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

Terminal::~Terminal() {
  Restore();
  if (state_->screen) delscreen(state_->screen);
}

void Terminal::Restore() {
  State& s = *state_;
  if (s.restored) return;
  s.restored = true;
  if (openTerminal == this) openTerminal = nullptr;
  for (int sig : fatalSignals) signal(sig, SIG_DFL);
  signal(SIGWINCH, SIG_DFL);
  // A hang-up already on its way out keeps its handler (a second one is let be) until the
  // program ends with it; otherwise the default comes back.
  for (int sig : endingSignals) {
    if (endingSignal == 0) signal(sig, SIG_DFL);
  }
  // A terminal that has hung up takes nothing more (endwin would write to it and fail).
  if (TerminalHungUp()) return;
  if (s.resetCursorStyle) putp(s.resetCursorStyle);
  curs_set(1);
  // A terminal without an alternate screen (the Linux console) would keep the program's last
  // screen under the shell prompt: clear it.
  if (!StringCapability("rmcup")) {
    erase();
    refresh();
  }
  endwin();
  if (s.haveSavedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &s.savedModes);
  std::fflush(stdout);
}

namespace {

std::string SignalledText(int sig) {
  switch (sig) {
    case SIGHUP: return "the terminal hung up (SIGHUP)";
    case SIGTERM: return "asked to stop (SIGTERM)";
    case SIGINT: return "interrupted (SIGINT)";
    case SIGQUIT: return "asked to quit (SIGQUIT)";
    case SIGPWR: return "the power is failing (SIGPWR)";
    case SIGUSR1: return "ended by a user signal (SIGUSR1)";
    case SIGUSR2: return "ended by a user signal (SIGUSR2)";
    case SIGALRM: return "ended by a timer (SIGALRM)";
    case SIGVTALRM: return "ended by a timer (SIGVTALRM)";
    case SIGPROF: return "ended by a timer (SIGPROF)";
    case SIGXCPU: return "out of CPU time (SIGXCPU)";
    default: return "ended by signal " + std::to_string(sig);
  }
}

}  // namespace

TerminalSignalled::TerminalSignalled(int sig) : TerminalGone(SignalledText(sig)), signal(sig) {}

void EndBySignal(int sig) {
  std::fflush(nullptr);
  std::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(sig);
  std::_Exit(128 + sig);  // a signal that does not end a program by default
}

bool Terminal::HasColour() const { return state_->colourMode != ColourMode::none; }

bool Terminal::HandleResize() {
  State& s = *state_;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  const bool wasTooSmall = s.tooSmall;
  s.tooSmall = LINES < screenRows || COLS < screenColumns;
  // Keys typed while the notice showed and not read yet were meant for a screen the user could
  // not see: they go, so that the screen comes back as it was.
  if (wasTooSmall && !s.tooSmall) tcflush(STDIN_FILENO, TCIFLUSH);
  // Cells beyond the old size may still hold what they showed before (tmux keeps a line's text
  // past a narrower width): the next refresh clears the whole terminal instead of trusting them.
  clearok(curscr, TRUE);
  s.shownValid = false;
  Redraw();
  return true;
}

void Terminal::Redraw() {
  State& s = *state_;
  if (s.restored) return;
  erase();
  if (s.tooSmall) {
    curs_set(0);
    s.cursorVisibility = 0;
    const std::vector<std::string> notice = SmallTerminalNotice(COLS, LINES);
    for (int row = 0; row < LINES && row < static_cast<int>(notice.size()); ++row) {
      mvaddnstr(row, 0, notice[row].c_str(), COLS);
    }
    refresh();
    return;
  }
  if (s.haveLast) {
    const ScreenBuffer frame = s.last;
    Show(frame);
  } else {
    refresh();
  }
}

void Terminal::Show(const ScreenBuffer& screen) {
  State& s = *state_;
  s.last = screen;
  s.haveLast = true;
  if (s.restored || s.tooSmall) return;

  for (int row = 1; row <= screenRows; ++row) {
    for (int col = 1; col <= screenColumns; ++col) {
      const Cell cell = screen.At(col, row);
      if (s.shownValid && s.shown.At(col, row) == cell) continue;
      const int fg = cell.attr & 0x0F;
      const int bg = (cell.attr >> 4) & 0x07;
      attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
      short pair = 0;
      std::uint8_t ch = cell.ch;
      switch (s.colourMode) {
        case ColourMode::sixteen: pair = static_cast<short>(1 + bg * 16 + fg); break;
        case ColourMode::eight: {
          const int combination = bg * 8 + (fg & 7);
          pair = static_cast<short>(combination == 0 ? 7 : combination == 7 ? 0 : combination);
          if (fg & 8) attrs |= A_BOLD;
          break;
        }
        case ColourMode::none:
          if (bg != 0) attrs |= A_REVERSE;
          if (fg & 8) attrs |= A_BOLD;
          if (fg == bg) ch = ' ';  // black on black (shadows) stays dark without colour
          break;
      }
      bool written = false;
      if (s.utf8) {
        wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
        cchar_t wide;
        if (setcchar(&wide, text, attrs, pair, nullptr) == OK) {
          written = mvadd_wch(row - 1, col - 1, &wide) == OK || (row == screenRows && col == screenColumns);
        }
      }
      if (!written) mvaddch(row - 1, col - 1, AsciiStandIn(ch) | attrs | COLOR_PAIR(pair));
    }
  }
  s.shown = screen;
  s.shownValid = true;

  const CursorState& cursor = screen.cursor;
  const int visibility = cursor.Hidden() ? 0 : (s.setCursorStyle || cursor.bottom - cursor.top <= 1 ? 1 : 2);
  if (visibility != s.cursorVisibility) {
    curs_set(visibility);
    s.cursorVisibility = visibility;
  }
  move(cursor.row - 1, cursor.column - 1);
  refresh();
  if (visibility != 0 && s.setCursorStyle) {
    const int style = cursor.bottom - cursor.top <= 1 ? cursorBlinkingUnderline : cursorBlinkingBlock;
    if (style != s.cursorStyle) {
      putp(tparm(s.setCursorStyle, style));
      std::fflush(stdout);
      s.cursorStyle = style;
    }
  }
}

KeyEvent Terminal::WaitKey() {
  State& s = *state_;
  if (!s.pending.empty()) {
    const KeyEvent key = s.pending.front();
    s.pending.pop_front();
    return key;
  }
  for (;;) {
    s.bytes->StartKey();
    const std::optional<KeyEvent> key = s.decoder->Decode();
    if (key && !s.bytes->ReadBehindNotice()) return *key;
  }
}

bool Terminal::KeyWaiting() {
  State& s = *state_;
  // Decode what has arrived, so that a dropped sequence (a key without a code) does not count
  // as a waiting key and leave the caller blocked in WaitKey.
  while (s.pending.empty() && s.bytes->Waiting()) {
    s.bytes->StartKey();
    const std::optional<KeyEvent> key = s.decoder->Decode();
    if (key && !s.bytes->ReadBehindNotice()) s.pending.push_back(*key);
  }
  return !s.pending.empty();
}

}  // namespace quillet::platform
