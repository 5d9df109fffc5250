#pragma once

// The two ways start-up leaves the batch road: the interactive program and the command-line
// help. Both are built with the screens; start-up only calls them.

#include "shell/run_flags.h"

namespace quillet::shell {

// The interactive run: title screen, main menu until Esc, then EDITLIST.TXT, QUILLET.CFG and
// the screen are put back. Returns the exit status. When state.flags.tafelGiven is set the
// main menu opens state.flags.tafelFileName at once. A platform::FatalFileError may leave it;
// the terminal must be restored by then (the start-up prints the message after it). On SIGHUP
// or SIGTERM the program ends with that signal, after the tafel being edited, if any, was kept
// in a rescue file and standard error has said where. A form of the program misused (its engine
// stops with "ZRIO AbEnd# " and a number) ends with kFormMisuseStatus.
int RunInteractive(RunState& state);

inline constexpr int kFormMisuseStatus = 3;

// The command-line help ("/?", "?", "-?", "-H", "/H", "/HELP"), shown before any file is
// read or written; the program then ends with status 0. A "/MONO" before the help switch
// (forceMono) writes it without colours.
void ShowCommandLineHelp(bool forceMono);

}  // namespace quillet::shell
