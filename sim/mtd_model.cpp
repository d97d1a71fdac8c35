/*
 * The FPGA's configuration flash behind /dev/mtd0.
 *
 * On the board the flash is an MTD device only after mixcore has handed it
 * to the processor (GPIO 106 and 154 low) and loaded the m25p80 module, so
 * the board's shell knows that one insmod and remembers that it ran; a
 * second load fails as the kernel refuses a module that is already in.
 *
 * The flash behaves as NOR does: an erase sets a 4096-byte sector to 0xFF,
 * and a write can only clear bits (new = old AND data). A write that asks
 * for a 0 -> 1 change is an unerased write: logged and counted, and refused
 * with EIO in strict mode. While either access line is 1 the FPGA owns the
 * flash: reads give 0xFF, writes and erases are dropped. The contents live
 * in <root>/.board/mtd0.img (0xFF when new), read at the first open of a
 * board and written through on every change.
 *
 * World: `flash info`, `flash crc <off> <len>`, `flash events [since <n>]`,
 * `flash strict on|off`. Faults: `mtd open` (ENOENT), `mtd erase`,
 * `mtd write`, `mtd read` (EIO), `mtd short` (a read or write does half),
 * `mtd seek` (EINVAL).
 */
#include "sim/mtd_model.h"

#include "sim/sim.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mtd/mtd-user.h>
#include <sys/ioctl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Simulates a NOR flash in one in-memory buffer shared by the device calls, the world command and
// the test queries. The buffer is filled from the image file on first need, changed only by a
// write or erase while the processor owns the flash, and each such change goes straight to the
// file and then into the event list. Ownership follows the two GPIO files through on_line. The
// functions ending in Locked, and routedToFpga, expect the caller to hold g_lock. A reset drops
// the buffer and the file descriptor, so the next use reads the image again.
const char kInsmod[] = "insmod /system/lib/modules/m25p80.ko";
const char kImage[] = "/.board/mtd0.img";
const char kGpio106[] = "/sys/class/gpio/gpio106/value";
const char kGpio154[] = "/sys/class/gpio/gpio154/value";

// Atomic because mtd_model_loaded and run_insmod use it without taking g_lock.
std::atomic<bool> g_loaded{false};

std::mutex g_lock;
std::vector<uint8_t> g_flash; /* empty until the board's first open */
int g_image_fd = -1;          /* the written-through file, once it exists */
bool g_line106 = true, g_line154 = true;
bool g_strict;
// Goes up by one at each reset, so a handle opened before the reset can be told from a current
// one.
unsigned g_generation;
int g_opens;
uint32_t g_reads, g_unerased;
std::vector<MtdEvent> g_events;

// One per open: each handle has its own position, while the flash contents are shared. The
// generation is the board's at the time of the open.
struct OpenState {
    unsigned generation;
    off_t pos;
};

// One line at 1 is enough to keep the processor out; both must be 0 for it to reach the flash.
bool routedToFpga() {
    return g_line106 || g_line154;
}

// An empty buffer is the mark for "not loaded yet", so repeated calls cost nothing. The image is
// opened without O_CREAT: a board that is only read leaves no file behind, and g_image_fd stays -1
// until persistLocked creates one.
void loadLocked() {
    if (!g_flash.empty()) return;
    g_flash.assign(MTD_MODEL_SIZE, 0xFF);
    std::string host = sim_host_path(kImage);
    int fd = host.empty() ? -1 : open(host.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t n = pread(fd, g_flash.data(), MTD_MODEL_SIZE, 0);
    if (n != ssize_t(MTD_MODEL_SIZE)) {
        sim_log("mtd", "%s holds %zd bytes: the rest reads as erased", kImage, n);
        if (n > 0) memset(g_flash.data() + n, 0xFF, MTD_MODEL_SIZE - size_t(n));
    }
    g_image_fd = fd;
}

/* Writes [off, off + len) through to the image file, making it whole the
 * first time. */
void persistLocked(uint32_t off, uint32_t len) {
    if (g_image_fd < 0) {
        std::string host = sim_host_path(kImage);
        g_image_fd = host.empty() ? -1 : open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (g_image_fd < 0) {
            sim_log("mtd", "cannot create %s", kImage);
            return;
        }
        // The file may be new and empty, so the range is widened to the whole flash. A first erase
        // of 4096 bytes at 0x10000 thus writes all 0x800000 bytes; later ones write just their own
        // range.
        off = 0;
        len = MTD_MODEL_SIZE;
    }
    if (pwrite(g_image_fd, g_flash.data() + off, len, off) != ssize_t(len))
        sim_log("mtd", "cannot write %s", kImage);
}

void *mtd_open(int flags) {
    if (sim_fault_hit("mtd", "open")) {
        sim_log("mtd", "open refused (fault)");
        errno = ENOENT;
        return nullptr;
    }
    std::lock_guard<std::mutex> g(g_lock);
    loadLocked();
    g_opens++;
    sim_log("mtd", "open%s%s", (flags & O_ACCMODE) == O_RDWR ? " read/write" : "",
            (flags & O_SYNC) == O_SYNC ? " sync" : "");
    return new OpenState{g_generation, 0};
}

void mtd_close(void *st) {
    OpenState *s = static_cast<OpenState *>(st);
    {
        std::lock_guard<std::mutex> g(g_lock);
        // A reset has already set the count to 0, so a handle from before it must not be
        // subtracted, or the count would go negative.
        if (s->generation == g_generation) g_opens--;
    }
    delete s;
}

off_t mtd_lseek(void *st, off_t off, int whence) {
    OpenState *s = static_cast<OpenState *>(st);
    if (sim_fault_hit("mtd", "seek")) {
        sim_log("mtd", "seek refused (fault)");
        // The comma expression sets errno and then returns -1; the other calls here fail the same
        // way.
        return errno = EINVAL, -1;
    }
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return errno = EINVAL, -1;
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : off_t(MTD_MODEL_SIZE);
    off_t to = base + off;
    // The end itself, 0x800000, is a valid position: a read there returns 0 and a write fails with
    // ENOSPC. A refused seek leaves the position as it was.
    if (to < 0 || to > off_t(MTD_MODEL_SIZE)) {
        sim_log("mtd", "seek to %lld refused: past the end", (long long)to);
        return errno = EINVAL, -1;
    }
    return s->pos = to;
}

/* Bytes a transfer of len at pos may move: a "short" fault halves it. */
size_t transferLength(off_t pos, size_t len) {
    // Callers have already turned away positions at or past the end, so the subtraction cannot
    // wrap. At 0x7FFFF0 a request for 64 bytes is cut to the 16 that remain, and a short fault
    // makes that 8. A one-byte transfer is never halved, as a result of 0 would look like end of
    // file.
    size_t n = std::min<size_t>(len, size_t(MTD_MODEL_SIZE - uint32_t(pos)));
    if (n > 1 && sim_fault_hit("mtd", "short")) {
        sim_log("mtd", "short transfer (fault): %zu of %zu bytes", n / 2, n);
        n /= 2;
    }
    return n;
}

ssize_t mtd_read(void *st, void *buf, size_t len) {
    OpenState *s = static_cast<OpenState *>(st);
    sim_cost_us(10);
    if (sim_fault_hit("mtd", "read")) {
        sim_log("mtd", "read refused (fault)");
        return errno = EIO, -1;
    }
    if (s->pos >= off_t(MTD_MODEL_SIZE)) return 0;
    size_t n = transferLength(s->pos, len);
    std::lock_guard<std::mutex> g(g_lock);
    // Ownership is checked on each read, not at open, so a handle kept open sees 0xFF as soon as a
    // line goes high. Such reads still count and still move the position.
    if (routedToFpga())
        memset(buf, 0xFF, n);
    else
        memcpy(buf, g_flash.data() + s->pos, n);
    g_reads++;
    s->pos += off_t(n);
    return ssize_t(n);
}

ssize_t mtd_write(void *st, const void *buf, size_t len) {
    OpenState *s = static_cast<OpenState *>(st);
    sim_cost_us(10);
    if (sim_fault_hit("mtd", "write")) {
        sim_log("mtd", "write refused (fault)");
        return errno = EIO, -1;
    }
    if (s->pos >= off_t(MTD_MODEL_SIZE)) return errno = ENOSPC, -1;
    uint32_t off = uint32_t(s->pos);
    size_t n = transferLength(s->pos, len);
    const uint8_t *data = static_cast<const uint8_t *>(buf);
    std::lock_guard<std::mutex> g(g_lock);
    // The caller is told that the write succeeded and the position advances, but the contents, the
    // event list and the unerased count stay untouched.
    if (routedToFpga()) {
        sim_log("mtd", "write of %zu bytes at 0x%x dropped: the FPGA holds the flash", n, off);
        s->pos += off_t(n);
        return ssize_t(n);
    }
    size_t raise = 0;
    // Counts bytes, not bits, that the AND cannot bring to the wanted value. With 0xF0 in the
    // flash and 0x3C to write, the AND gives 0x30, so that byte counts once. The whole range is
    // checked before anything changes, so a strict refusal leaves no partial write.
    for (size_t i = 0; i < n; i++) raise += (g_flash[off + i] & data[i]) != data[i];
    if (raise) {
        // One per write call however many bytes are affected, and counted even when strict mode
        // then refuses it.
        g_unerased++;
        sim_log("mtd", "unerased write at 0x%x: %zu of %zu bytes need a 0 -> 1 change%s", off,
                raise, n, g_strict ? ", refused" : "");
        if (g_strict) return errno = EIO, -1;
    }
    for (size_t i = 0; i < n; i++) g_flash[off + i] &= data[i];
    persistLocked(off, uint32_t(n));
    g_events.push_back({'w', off, uint32_t(n)});
    s->pos += off_t(n);
    return ssize_t(n);
}

int mtd_ioctl(void *, unsigned long req, void *arg) {
    sim_cost_us(10);
    if (req == MEMGETINFO) {
        mtd_info_user *info = static_cast<mtd_info_user *>(arg);
        memset(info, 0, sizeof *info);
        info->type = MTD_NORFLASH;
        info->flags = MTD_CAP_NORFLASH;
        info->size = MTD_MODEL_SIZE;
        info->erasesize = MTD_MODEL_SECTOR;
        info->writesize = 1;
        return 0;
    }
    if (req != MEMERASE) return errno = ENOTTY, -1;
    const erase_info_user *e = static_cast<const erase_info_user *>(arg);
    // The sum is taken in 64 bits because both fields are 32-bit: start 0xFFFFF000 with length
    // 0x1000 would wrap to 0 and pass. These checks come before the fault and the ownership test,
    // so a malformed erase gives EINVAL whoever owns the flash.
    if (e->length == 0 || e->start % MTD_MODEL_SECTOR || e->length % MTD_MODEL_SECTOR ||
        uint64_t(e->start) + e->length > MTD_MODEL_SIZE) {
        sim_log("mtd", "erase 0x%x+0x%x refused: not whole sectors inside the flash", e->start,
                e->length);
        return errno = EINVAL, -1;
    }
    if (sim_fault_hit("mtd", "erase")) {
        sim_log("mtd", "erase 0x%x+0x%x refused (fault)", e->start, e->length);
        return errno = EIO, -1;
    }
    std::lock_guard<std::mutex> g(g_lock);
    // Reported as success, like a dropped write, and not recorded as an event.
    if (routedToFpga()) {
        sim_log("mtd", "erase 0x%x+0x%x dropped: the FPGA holds the flash", e->start, e->length);
        return 0;
    }
    memset(g_flash.data() + e->start, 0xFF, e->length);
    persistLocked(e->start, e->length);
    g_events.push_back({'e', e->start, e->length});
    return 0;
}

const SimDevice kMtdDevice = {
    "/dev/mtd0", mtd_model_loaded, mtd_open, mtd_close, mtd_read, mtd_write, mtd_ioctl, mtd_lseek,
};

// Returns 127 for any text but the exact command. The exchange sets the flag and fetches its old
// value in one step, so of two simultaneous loads just one succeeds.
int run_insmod(const char *command, std::string *) {
    if (strcmp(command, kInsmod) != 0) return 127;
    if (g_loaded.exchange(true)) {
        sim_log("mtd", "m25p80 is already loaded");
        return 1;
    }
    sim_log("mtd", "m25p80 loaded: /dev/mtd0 appears");
    return 0;
}

// A missing, unreadable or empty file counts as high, which leaves the flash with the FPGA until
// both files start with '0'.
bool lineLevel(const char *path) {
    std::string v;
    return !sim_file_read(path, &v) || v.empty() || v[0] != '0';
}

// Serves both GPIO files and tells them apart by path.
void on_line(const char *path, const std::string &value) {
    std::lock_guard<std::mutex> g(g_lock);
    bool high = value.empty() || value[0] != '0';
    (strcmp(path, kGpio106) == 0 ? g_line106 : g_line154) = high;
    sim_log("mtd", "flash to the %s", routedToFpga() ? "FPGA" : "processor");
}

void fresh_board() {
    g_loaded = false;
    std::lock_guard<std::mutex> g(g_lock);
    // The descriptor belongs to the previous board's image; keeping it would send the new board's
    // changes to the old file.
    if (g_image_fd >= 0) close(g_image_fd);
    g_image_fd = -1;
    g_flash.clear();
    g_flash.shrink_to_fit();
    g_line106 = lineLevel(kGpio106);
    g_line154 = lineLevel(kGpio154);
    g_strict = false;
    g_generation++;
    g_opens = 0;
    g_reads = g_unerased = 0;
    g_events.clear();
}

uint32_t crc32(const uint8_t *p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        // Bitwise, least significant bit first, with the reflected polynomial. The subtraction
        // yields all ones when the low bit is set and 0 otherwise, which applies the polynomial
        // without a branch. An empty range gives 0, and the text "123456789" gives 0xCBF43926.
        for (int k = 0; k < 8; k++) c = c >> 1 ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Returns an empty string on success and the error text otherwise; results go to *out.
std::string world_flash(const std::vector<std::string> &a, std::string *out) {
    std::lock_guard<std::mutex> g(g_lock);
    std::string verb = a.size() > 1 ? a[1] : "";
    long long off = 0, len = 0;
    if (verb == "info" && a.size() == 2) {
        *out += "loaded=" + std::to_string(g_loaded ? 1 : 0) + "\n";
        *out += std::string("owner=") + (routedToFpga() ? "fpga" : "processor") + "\n";
        *out += "size=" + std::to_string(MTD_MODEL_SIZE) + "\nerasesize=4096\n";
        *out += "opens=" + std::to_string(g_opens) + "\nevents=" + std::to_string(g_events.size());
        *out += "\nreads=" + std::to_string(g_reads) + "\nunerased=" + std::to_string(g_unerased);
        *out += std::string("\nstrict=") + (g_strict ? "on" : "off") + "\n";
        return "";
    }
    if (verb == "crc" && a.size() == 4 && sim_parse_num(a[2], &off) && sim_parse_num(a[3], &len)) {
        if (off < 0 || len < 0 || off + len > MTD_MODEL_SIZE) return "range outside the flash";
        // The command may come before the first open. The CRC is taken from the stored bytes, even
        // while the FPGA owns the flash.
        loadLocked();
        char buf[32];
        snprintf(buf, sizeof buf, "crc=0x%08x\n", crc32(g_flash.data() + off, size_t(len)));
        *out += buf;
        return "";
    }
    if (verb == "events" && (a.size() == 2 || (a.size() == 4 && a[2] == "since"))) {
        long long since = 0;
        if (a.size() == 4 && (!sim_parse_num(a[3], &since) || since < 0)) return "bad index";
        // An index past the end lists nothing and still prints next=, which is the value to pass
        // as the following since.
        for (size_t i = size_t(since); i < g_events.size(); i++) {
            const MtdEvent &e = g_events[i];
            *out += "event=" + std::to_string(i) + (e.kind == 'e' ? " erase " : " write ") +
                    std::to_string(e.off) + " " + std::to_string(e.len) + "\n";
        }
        *out += "next=" + std::to_string(g_events.size()) + "\n";
        return "";
    }
    if (verb == "strict" && a.size() == 3 && (a[2] == "on" || a[2] == "off")) {
        g_strict = a[2] == "on";
        sim_log("world", "flash strict %s", a[2].c_str());
        return "";
    }
    return "usage: flash info | crc <off> <len> | events [since <n>] | strict on|off";
}

void register_mtd() {
    sim_register_device(&kMtdDevice);
    sim_register_shell(kInsmod, run_insmod);
    sim_register_file_watch(kGpio106, on_line);
    sim_register_file_watch(kGpio154, on_line);
    sim_register_reset(fresh_board);
    sim_register_world("flash", world_flash,
                       "flash info: the configuration flash's owner, opens and counts\n"
                       "flash crc <off> <len>: CRC-32 of a range\n"
                       "flash events [since <n>]: erases and writes in order\n"
                       "flash strict on|off: refuse writes over unerased bytes");
    sim_register_faults("mtd", "open | erase | write | read | short | seek");
}
SIM_REGISTER(register_mtd);

} // namespace

bool mtd_model_loaded() {
    return g_loaded;
}

std::vector<uint8_t> mtd_model_contents(uint32_t off, uint32_t len) {
    std::lock_guard<std::mutex> g(g_lock);
    loadLocked();
    // Checked before the subtraction below, which is unsigned and would wrap. A range that runs
    // over the end is cut: offset 0x7FFFFE with length 10 returns 2 bytes.
    if (off > MTD_MODEL_SIZE) return {};
    len = std::min(len, MTD_MODEL_SIZE - off);
    return std::vector<uint8_t>(g_flash.begin() + off, g_flash.begin() + off + len);
}

// Returns a copy, so later writes do not disturb it. Indexes match those of the events command,
// and a reset starts them at 0 again.
std::vector<MtdEvent> mtd_model_events(size_t since) {
    std::lock_guard<std::mutex> g(g_lock);
    if (since >= g_events.size()) return {};
    return std::vector<MtdEvent>(g_events.begin() + long(since), g_events.end());
}

uint32_t mtd_model_unerased_writes() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_unerased;
}
