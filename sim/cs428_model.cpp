/*
 * The codec gain driver (/dev/cs428). The real driver lies outside the
 * system; what mixcore relies on is only that a well-formed request
 * succeeds, so the model checks the request strictly, remembers what each
 * codec channel was given, and can fail the open or the request.
 */
#include "sim/cs428_model.h"

#include "sim/sim.h"

#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

namespace {

// Channels are numbered from 1, so the per-channel arrays have kChannels + 1 slots and slot 0
// stays unused.
enum { kChannels = 3, kKeep = 4096 };

std::mutex g_lock;
std::deque<Cs428Request> g_requests; /* the last kKeep, oldest first */
uint8_t g_gain[kChannels + 1];
// Tells a channel that was given gain 0 from one that was never given a gain.
bool g_set[kChannels + 1];
int g_open;
// Unlike g_open, this does not go down on close.
uint32_t g_opens;

struct Cs428Open {
    int flags;
};

void reset() {
    std::lock_guard<std::mutex> g(g_lock);
    g_requests.clear();
    for (int i = 0; i <= kChannels; i++) g_gain[i] = 0, g_set[i] = false;
    g_open = 0;
    g_opens = 0;
}

void *cs428_open(int flags) {
    // The fault is looked at before anything is counted, so a refused open changes neither
    // counter. errno is set after the log line so that logging cannot overwrite it.
    if (sim_fault_hit("cs428", "open")) {
        sim_log("cs428", "open refused (fault)");
        errno = EIO;
        return nullptr;
    }
    std::lock_guard<std::mutex> g(g_lock);
    g_open++;
    g_opens++;
    return new Cs428Open{flags};
}

void cs428_close(void *st) {
    delete static_cast<Cs428Open *>(st);
    std::lock_guard<std::mutex> g(g_lock);
    g_open--;
}

// Checks run from the request number to the buffer to the channel, and the injected fault comes
// last, so it can only hit a request that would otherwise be accepted. A refused or failed request
// leaves the stored gains and the history as they were.
int cs428_ioctl(void *, unsigned long req, void *arg) {
    if (req != 3) {
        sim_log("cs428", "unknown request 0x%lx", req);
        return errno = ENOTTY, -1;
    }
    if (!arg) {
        sim_log("cs428", "request without a buffer");
        return errno = EFAULT, -1;
    }
    const uint8_t *b = static_cast<const uint8_t *>(arg);
    if (b[2] < 1 || b[2] > kChannels) {
        sim_log("cs428", "gain for channel %u refused", b[2]);
        return errno = EINVAL, -1;
    }
    if (sim_fault_hit("cs428", "ioctl")) {
        sim_log("cs428", "gain channel %u value 0x%02x failed (fault)", b[2], b[0]);
        return errno = EIO, -1;
    }
    if (b[1] != 0) sim_log("cs428", "reserved byte is 0x%02x, not 0", b[1]);
    // The log line's sequence number goes into the record, so that a test can place the request
    // among other board log lines.
    uint64_t seq = sim_log("cs428", "gain channel %u := 0x%02x", b[2], b[0]);
    std::lock_guard<std::mutex> g(g_lock);
    // Dropping the oldest entry before adding keeps the history at 4096 entries or fewer; the
    // latest gains live in g_gain and survive the drop.
    if (g_requests.size() >= kKeep) g_requests.pop_front();
    g_requests.push_back({seq, sim_tick_ms(), b[2], b[0]});
    g_gain[b[2]] = b[0];
    g_set[b[2]] = true;
    return 0;
}

std::string hex2(uint8_t v) {
    char buf[8];
    snprintf(buf, sizeof buf, "0x%02x", v);
    return buf;
}

/* gain: the open descriptors, each channel's gain and the requests. */
std::string world_gain(const std::vector<std::string> &a, std::string *out) {
    // a[0] is the command word itself, so a size above 1 means arguments were given. A returned
    // text is an error; the empty string means success.
    if (a.size() > 1) return "usage: gain";
    std::lock_guard<std::mutex> g(g_lock);
    *out += "open=" + std::to_string(g_open) + "\n";
    *out += "opens=" + std::to_string(g_opens) + "\n";
    for (int c = 1; c <= kChannels; c++)
        *out += "ch" + std::to_string(c) + "=" + (g_set[c] ? hex2(g_gain[c]) : "none") + "\n";
    *out += "requests=" + std::to_string(g_requests.size()) + "\n";
    for (const Cs428Request &r : g_requests)
        *out += "request=" + std::to_string(r.seq) + " " + std::to_string(r.tick_ms) + " " +
                std::to_string(r.channel) + " " + hex2(r.value) + "\n";
    return "";
}

const SimDevice kCs428 = {
    "/dev/cs428", nullptr, cs428_open, cs428_close, nullptr, nullptr,
    cs428_ioctl,  nullptr, nullptr,    nullptr,     nullptr,
};

void register_cs428() {
    sim_register_device(&kCs428);
    sim_register_reset(reset);
    sim_register_world(
        "gain", world_gain,
        "gain: the analog gain device's open descriptors, channel gains and requests");
    sim_register_faults("cs428", "open | ioctl");
}
SIM_REGISTER(register_cs428);

} // namespace

std::vector<Cs428Request> cs428_model_requests() {
    std::lock_guard<std::mutex> g(g_lock);
    return std::vector<Cs428Request>(g_requests.begin(), g_requests.end());
}

bool cs428_model_gain(int channel, uint8_t *value) {
    std::lock_guard<std::mutex> g(g_lock);
    // The range test must come first, as it guards the index into g_set. *value is left alone when
    // the answer is false.
    if (channel < 1 || channel > kChannels || !g_set[channel]) return false;
    *value = g_gain[channel];
    return true;
}

int cs428_model_open_count() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_open;
}

uint32_t cs428_model_opens_total() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_opens;
}
