/*
 * The board's merged log and its fault injection.
 *
 * Every model writes what it did into one log with a global sequence number,
 * the board tick and microseconds, so tests can order events across models
 * (the FPGA reset pulse before the first chip reset, say) and compare
 * intervals with mixcore's own ticks. The log is a bounded ring.
 */
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace {

// 1,048,576 entries; once that many are held, each new entry pushes out the oldest.
const size_t kLogCap = 1u << 20;
std::mutex g_log_lock;
std::deque<SimLogEntry> g_log;
// Starts at 1, so sim_log_since(0) returns whatever the ring still holds.
std::atomic<uint64_t> g_next_seq{1}; /* shared with the models' own logs */
uint64_t g_dropped = 0;

std::mutex g_fault_lock;
// An entry is erased when its count runs down to 0, so a key found here is an armed fault.
std::map<std::string, int> g_faults; /* "target fault" -> remaining (-1 for ever) */
/* Faults armed, readable without the lock: hot paths ask first. */
std::atomic<size_t> g_fault_count{0};

// Call with g_fault_lock held, after a change to g_faults. Relaxed order is enough because the
// count is only a hint: the map itself is read under the lock.
void countFaults() {
    g_fault_count.store(g_faults.size(), std::memory_order_relaxed);
}

/* target -> the faults it knows, as `fail list` shows them. Filled at
 * static initialisation, read-only afterwards. */
std::map<std::string, std::string> &fault_targets() {
    // Local to the function, so it is constructed on first use, even when another file's static
    // initialiser registers first.
    static std::map<std::string, std::string> m;
    return m;
}

} // namespace

// g_next_seq keeps running, so numbers taken before a reset stay below later ones.
void sim_log_reset() {
    std::lock_guard<std::mutex> g(g_log_lock);
    g_log.clear();
    g_dropped = 0;
}

void sim_forget_history() {
    sim_log_reset();
}

static std::atomic<bool> g_log_enabled{true};

void sim_log_set_enabled(bool on) {
    g_log_enabled.store(on, std::memory_order_relaxed);
}

bool sim_log_enabled() {
    return g_log_enabled.load(std::memory_order_relaxed);
}

uint64_t sim_log(const char *model, const char *fmt, ...) {
    // A number is used up even when nothing is stored, so callers still get a unique, rising
    // value.
    if (!sim_log_enabled()) return g_next_seq.fetch_add(1);
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    // Text beyond 1023 bytes is cut.
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::lock_guard<std::mutex> g(g_log_lock);
    // Numbered under the lock, so the ring stays in sequence order. The clock calls run under it
    // too and must not log, or they would deadlock.
    SimLogEntry e{g_next_seq.fetch_add(1), sim_tick_ms(), sim_now_us(), model, buf};
    if (g_log.size() >= kLogCap) {
        g_log.pop_front();
        g_dropped++;
    }
    g_log.push_back(e);
    return e.seq;
}

// The next number to be given out: if 41 was the last, this returns 42, and sim_log_since(42)
// leaves out everything up to 41.
uint64_t sim_log_seq() {
    return g_next_seq.load();
}

uint64_t sim_log_take_seq() {
    return g_next_seq.fetch_add(1);
}

std::vector<SimLogEntry> sim_log_since(uint64_t since, const char *model) {
    std::lock_guard<std::mutex> g(g_log_lock);
    std::vector<SimLogEntry> out;
    for (const SimLogEntry &e : g_log) {
        if (e.seq >= since && (!model || e.model == model)) out.push_back(e);
    }
    return out;
}

// Arming again replaces the count instead of adding to it: 3, then 2, leaves 2. Zero disarms.
void sim_fault_arm(const char *target, const char *fault, int count) {
    std::lock_guard<std::mutex> g(g_fault_lock);
    std::string key = std::string(target) + " " + fault;
    if (count == 0) {
        g_faults.erase(key);
    } else {
        g_faults[key] = count;
    }
    countFaults();
}

bool sim_faults_armed() {
    return g_fault_count.load(std::memory_order_relaxed) != 0;
}

bool sim_fault_hit(const char *target, const char *fault) {
    if (!sim_faults_armed()) return false;
    std::lock_guard<std::mutex> g(g_fault_lock);
    auto it = g_faults.find(std::string(target) + " " + fault);
    if (it == g_faults.end()) return false;
    // Armed with 2, the first hit leaves 1, the second erases the entry and the third call misses.
    // A negative count is never lowered.
    if (it->second > 0 && --it->second == 0) g_faults.erase(it);
    countFaults();
    return true;
}

// The armed fault is the prefix and `text` the longer string: "fpga load" armed hits the text
// "load image". If several match, the shortest goes first, by map order.
bool sim_fault_hit_prefix(const char *target, const char *text) {
    if (!sim_faults_armed()) return false;
    std::lock_guard<std::mutex> g(g_fault_lock);
    // The trailing space keeps one target from matching another whose name merely begins with it.
    std::string t = std::string(target) + " ";
    for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
        if (it->first.compare(0, t.size(), t) != 0) continue;
        std::string prefix = it->first.substr(t.size());
        if (strncmp(text, prefix.c_str(), prefix.size()) != 0) continue;
        // The erase invalidates `it`, so the loop must return without advancing it.
        if (it->second > 0 && --it->second == 0) g_faults.erase(it);
        countFaults();
        return true;
    }
    return false;
}

bool sim_fault_hit_param(const char *target, const char *fault, long long *param) {
    if (!sim_faults_armed()) return false;
    std::lock_guard<std::mutex> g(g_fault_lock);
    std::string head = std::string(target) + " " + fault + " ";
    for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
        if (it->first.compare(0, head.size(), head) != 0) continue;
        // A tail that is not a number is passed over. Keys sort as text, so 10 is taken before 9.
        if (!sim_parse_num(it->first.substr(head.size()), param)) continue;
        if (it->second > 0 && --it->second == 0) g_faults.erase(it);
        countFaults();
        return true;
    }
    return false;
}

void sim_fault_clear_all() {
    std::lock_guard<std::mutex> g(g_fault_lock);
    g_faults.clear();
    countFaults();
}

void sim_register_faults(const char *target, const char *faults) {
    fault_targets()[target] = faults;
}

bool sim_fault_target_known(const std::string &target) {
    return fault_targets().count(target) != 0;
}

std::string sim_fault_targets() {
    std::string names;
    for (auto &kv : fault_targets()) names += (names.empty() ? "" : ", ") + kv.first;
    return names;
}

std::string sim_fault_list() {
    std::lock_guard<std::mutex> g(g_fault_lock);
    std::string out;
    for (auto &kv : fault_targets()) out += "target=" + kv.first + " " + kv.second + "\n";
    for (auto &kv : g_faults) {
        out +=
            "fault=" + kv.first + " " + (kv.second < 0 ? "on" : std::to_string(kv.second)) + "\n";
    }
    return out;
}
