// Key/value settings store of the stand-in device, optionally file-backed.
#include "storelayer.h"

#include "unitkit.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace storelayer {
namespace {

// Settings are kept as strings in one map that the whole process shares under this lock. The first
// has, getString or setString loads the file, and each set writes the whole map back. The Locked
// helpers need the lock held by their caller, while getInt and setInt go through the string
// functions and must not take it, as the mutex is not recursive.
std::mutex g_lock;
std::map<std::string, std::string> g_values;
bool g_loaded = false;

std::string storePath() {
    return unitkit::envString("DESKUI_SIM_STORE", "");
}

void loadLocked() {
    if (g_loaded) return;
    // Marked before the read, so a missing file is not tried again on later calls.
    g_loaded = true;
    const std::string path = storePath();
    if (path.empty()) return;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c". For a repeated
        // key the last line wins.
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        g_values[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

void saveLocked() {
    const std::string path = storePath();
    if (path.empty()) return;
    // Write beside and rename, so a crash never leaves half a store.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto &kv : g_values) out << kv.first << '=' << kv.second << '\n';
        if (!out) return;
    }
    std::rename(tmp.c_str(), path.c_str());
}

} // namespace

bool has(const std::string &key) {
    std::lock_guard<std::mutex> guard(g_lock);
    loadLocked();
    return g_values.count(key) != 0;
}

std::string getString(const std::string &key, const std::string &def) {
    std::lock_guard<std::mutex> guard(g_lock);
    loadLocked();
    auto it = g_values.find(key);
    return it == g_values.end() ? def : it->second;
}

long getInt(const std::string &key, long def) {
    const std::string v = getString(key, "");
    if (v.empty()) return def;
    char *end = nullptr;
    errno = 0;
    long r = strtol(v.c_str(), &end, 10);
    // The text must be a number to its end: "12x" or a value too big for long gives `def`.
    return (errno != 0 || *end != '\0') ? def : r;
}

void setString(const std::string &key, const std::string &value) {
    std::lock_guard<std::mutex> guard(g_lock);
    loadLocked();
    g_values[key] = value;
    saveLocked();
}

void setInt(const std::string &key, long value) {
    setString(key, std::to_string(value));
}

void reset() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_values.clear();
    // Counts as loaded, so the next access does not bring the file's old values back.
    g_loaded = true;
}

} // namespace storelayer
