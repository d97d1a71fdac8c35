// Crash handler of deskui: a backtrace on standard output, then the default
// action of the signal.
#pragma once

// Loads what backtrace() needs (it may allocate on first use, which a signal
// handler must not), then installs crashSignalHandler for SIGSEGV.
void installCrashHandler();

void crashSignalHandler(int signal);
