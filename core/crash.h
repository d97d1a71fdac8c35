/*
 * The crash handler: a backtrace on SIGSEGV, then the default action, so the
 * process still ends as a segmentation fault would.
 */
#pragma once

/* Loads the backtrace machinery ahead of time and installs the handler. */
void Crash_Install();
void signal_handler_for_segv(int sig);
