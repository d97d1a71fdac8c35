// storelayer: the device's persisted settings, as the back-end objects see them.
//
// A flat key/value store. It lives in memory and, when DESKUI_SIM_STORE names
// a file, is loaded from and written back to that file ("key=value" lines), so
// a value written by one run (the SDK start-up time, the language) is there on
// the next, as on the device.
#pragma once

#include <string>

namespace storelayer {

bool has(const std::string &key);
std::string getString(const std::string &key, const std::string &def);
long getInt(const std::string &key, long def);
void setString(const std::string &key, const std::string &value);
void setInt(const std::string &key, long value);
// Drops every value (memory only; tests use it between cases).
void reset();

} // namespace storelayer
