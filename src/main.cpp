/*
 * Passes the command line to RunQuillet and returns its result as exit status.
 */
#include "shell/startup.h"

int main(int argc, char** argv) { return quillet::shell::RunQuillet(argc, argv); }
