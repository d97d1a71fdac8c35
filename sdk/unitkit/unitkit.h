// unitkit: small utilities shared by the stand-in device libraries.
//
// Every stand-in library records the calls it receives here, so a test can
// check what deskui asked of the device and in which order. The log lives in
// process memory and, when DESKUI_SIM_CALL_LOG names a file, is also appended
// to that file one line per write() ("sim: <ms> <call>"), so lines from
// several libraries stay in call order. DESKUI_SIM_CALL_LOG=stderr writes them
// to standard error, in order with the program's own Qt log.
#pragma once

#include <string>
#include <vector>

namespace unitkit {

// Appends one call line, e.g. "zentarc_live_sdk_init()". Thread-safe.
void logCall(const std::string &line);
// printf-style convenience for logCall.
void logCallf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

std::vector<std::string> callLog();
void clearCallLog();

// Milliseconds on the monotonic clock since the first use of unitkit.
long long msSinceStart();

// Settings of the stand-ins come from the environment; these read them with a
// default for an unset or unreadable value.
long envLong(const char *name, long def);
std::string envString(const char *name, const std::string &def);
bool envIsSet(const char *name);

} // namespace unitkit
