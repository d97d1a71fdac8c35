/*
 * /dev/vendor_storage: the kernel's store of factory items behind two
 * ioctls on a 100-byte request {u32 tag, u16 id, u16 length, 92 data}.
 * A read copies min(stored, requested) bytes and sets the length (ENOENT
 * for an item that is not there); a write replaces the item. Items persist
 * in <root>/.board/vendor_storage.bin; a fresh board holds the serial
 * number "SIM0000000000001".
 *
 * World: `vendor get <id>`, `vendor set <id> [<text>]` (no text removes the
 * item), `vendor opens`. Faults: `vendor open` (ENOENT), `vendor ioctl` (EIO),
 * `vendor badlen` (a read reports a length of 65535, as a broken driver might).
 */
#include "sim/sim.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

enum : uint32_t { kTag = 0x56524551, kRead = 0x40047601, kWrite = 0x40047602 };
enum { kDataMax = 92 };

#pragma pack(push, 1)
struct Request {
    uint32_t tag;
    uint16_t id;
    uint16_t len;
    uint8_t data[kDataMax];
};
#pragma pack(pop)
static_assert(sizeof(Request) == 100, "request size");

const char *const kStoreFile = "/.board/vendor_storage.bin";

std::mutex g_lock;
std::map<uint16_t, std::string> g_items;
int g_open_count;
unsigned g_generation;

struct OpenState {
    unsigned generation;
};

/* File: repeated {u16 id, u16 length, data}, little-endian. */
void save_locked() {
    std::string f;
    for (auto &it : g_items) {
        uint16_t id = it.first, len = uint16_t(it.second.size());
        f += char(id & 0xFF);
        f += char(id >> 8);
        f += char(len & 0xFF);
        f += char(len >> 8);
        f += it.second;
    }
    if (!sim_file_write(kStoreFile, f)) sim_log("vendor", "cannot write %s", kStoreFile);
}

void load_locked() {
    g_items.clear();
    std::string f;
    if (!sim_file_read(kStoreFile, &f)) {
        g_items[1] = "SIM0000000000001";
        return;
    }
    size_t i = 0;
    while (i + 4 <= f.size()) {
        uint16_t id = uint16_t(uint8_t(f[i]) | uint8_t(f[i + 1]) << 8);
        size_t len = uint8_t(f[i + 2]) | uint8_t(f[i + 3]) << 8;
        if (i + 4 + len > f.size()) break;
        g_items[id] = f.substr(i + 4, len);
        i += 4 + len;
    }
}

void *vendor_open(int) {
    if (sim_fault_hit("vendor", "open")) {
        sim_log("vendor", "open refused (fault)");
        errno = ENOENT;
        return nullptr;
    }
    std::lock_guard<std::mutex> g(g_lock);
    g_open_count++;
    return new OpenState{g_generation};
}

void vendor_close(void *st) {
    OpenState *s = static_cast<OpenState *>(st);
    {
        std::lock_guard<std::mutex> g(g_lock);
        if (s->generation == g_generation) g_open_count--;
    }
    delete s;
}

int vendor_ioctl(void *, unsigned long req, void *arg) {
    sim_cost_us(10);
    if (req != kRead && req != kWrite) return errno = ENOTTY, -1;
    if (sim_fault_hit("vendor", "ioctl")) {
        sim_log("vendor", "ioctl refused (fault)");
        return errno = EIO, -1;
    }
    Request *r = static_cast<Request *>(arg);
    if (!r || r->tag != kTag) {
        sim_log("vendor", "request with a wrong tag refused");
        return errno = EINVAL, -1;
    }
    std::lock_guard<std::mutex> g(g_lock);
    if (req == kRead) {
        auto it = g_items.find(r->id);
        if (it == g_items.end()) {
            sim_log("vendor", "read item %u: missing", r->id);
            return errno = ENOENT, -1;
        }
        size_t n = std::min<size_t>(std::min<size_t>(it->second.size(), r->len), kDataMax);
        memcpy(r->data, it->second.data(), n);
        r->len = uint16_t(n);
        if (sim_fault_hit("vendor", "badlen")) r->len = 0xFFFF;
        sim_log("vendor", "read item %u: %zu bytes", r->id, n);
        return 0;
    }
    if (r->len > kDataMax) {
        sim_log("vendor", "write item %u of %u bytes refused: at most %d", r->id, r->len, kDataMax);
        return errno = EINVAL, -1;
    }
    g_items[r->id] = std::string(reinterpret_cast<const char *>(r->data), r->len);
    save_locked();
    sim_log("vendor", "write item %u: %u bytes", r->id, r->len);
    return 0;
}

const SimDevice kVendorDevice = {
    "/dev/vendor_storage", nullptr /* present */, vendor_open,  vendor_close,
    nullptr /* read */,    nullptr /* write */,   vendor_ioctl,
};

void vendor_reset() {
    std::lock_guard<std::mutex> g(g_lock);
    g_open_count = 0;
    g_generation++;
    load_locked();
}

const char kVendorUsage[] = "vendor get <id> | set <id> <text> | erase <id> | opens: items in "
                            "vendor storage (item 1 is the serial number)";

std::string world_vendor(const std::vector<std::string> &a, std::string *out) {
    if (a.size() == 2 && a[1] == "opens") {
        std::lock_guard<std::mutex> g(g_lock);
        *out += "opens=" + std::to_string(g_open_count) + "\n";
        return "";
    }
    long long id;
    const std::string verb = a.size() > 1 ? a[1] : "";
    if ((verb != "get" && verb != "set" && verb != "erase") || a.size() < 3 ||
        !sim_parse_num(a[2], &id) || id < 0 || id > 0xFFFF)
        return std::string("usage: ") + kVendorUsage;
    /* A set without its text is a mistake, not an erase. */
    if (verb == "set" && a.size() < 4) return "vendor set " + a[2] + ": the text is missing";
    if (verb != "set" && a.size() > 3) return std::string("usage: ") + kVendorUsage;
    std::lock_guard<std::mutex> g(g_lock);
    if (verb == "get") {
        auto it = g_items.find(uint16_t(id));
        if (it == g_items.end()) return "no item " + std::to_string(id);
        *out += "len=" + std::to_string(it->second.size()) + "\n";
        *out += "text=" + it->second + "\n";
        return "";
    }
    if (verb == "erase") {
        if (!g_items.erase(uint16_t(id))) return "no item " + std::to_string(id);
        sim_log("world", "vendor item %lld removed", id);
    } else {
        std::string text;
        for (size_t i = 3; i < a.size(); i++) text += (i > 3 ? " " : "") + a[i];
        if (text.size() > kDataMax) return "at most 92 bytes";
        g_items[uint16_t(id)] = text;
        sim_log("world", "vendor item %lld := %s", id, text.c_str());
    }
    save_locked();
    return "";
}

void register_vendor() {
    sim_register_device(&kVendorDevice);
    sim_register_reset(vendor_reset);
    sim_register_world("vendor", world_vendor, kVendorUsage);
    sim_register_faults("vendor", "open | ioctl | badlen");
}
SIM_REGISTER(register_vendor);

} // namespace
