/*
 * The simulated board's core: the sim root, path mapping, the registry of
 * device models and the board seam (board/board.h) on top of them.
 *
 * A path is mapped lexically under the root; ".." can never climb out of
 * it. A path that names a registered, present device node opens the model:
 * the descriptor is a real one (a duplicate of /dev/null) reserved for the
 * model, so it can never collide with a real file's descriptor. Everything
 * else is a real file under the root.
 *
 * The board's own reads and writes of files under the root (the shell's
 * echo, cat and cp, the world's file commands, the fresh board's files)
 * take regular files only, never through a link in the last component and
 * never waiting on a FIFO, so nothing planted in the root reaches outside
 * it or stalls the board.
 */
#include "board/board.h"
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/ioctl.h>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Host path of the root, made absolute by sim_absolute_root() and kept without a trailing slash,
// since board paths such as "/tmp" are appended straight to it. No lock covers it, so it has to be
// set before other threads use the seam.
std::string g_root;
// Held in a function-local static because SIM_REGISTER runs during static initialisation: the
// vector is built on first use, whichever source file registers first. resets() and watches() do
// the same.
std::vector<const SimDevice *> &devices() {
    static std::vector<const SimDevice *> v;
    return v;
}
std::vector<void (*)()> &resets() {
    static std::vector<void (*)()> v;
    return v;
}
struct Watch {
    std::string prefix;
    void (*fn)(const char *, const std::string &);
};
std::vector<Watch> &watches() {
    static std::vector<Watch> v;
    return v;
}

// What stands behind one model descriptor. state is whatever the model's open returned, or null
// when the model has no open.
struct OpenDevice {
    const SimDevice *dev;
    void *state;
};
// Guards g_open and g_change_prefix. It is not recursive, so code that holds it must not call back
// into the seam.
std::mutex g_fd_lock;
// Keyed by the real descriptor number; a descriptor missing here belongs to the host and goes to
// the plain system call.
std::map<int, OpenDevice> g_open;
std::atomic<uint64_t> g_file_changes{0};
std::string g_change_prefix = "/"; /* under g_fd_lock */

// O_RDONLY has no bit of its own to test, so this looks for the bits that can change a file.
// O_RDONLY | O_CREAT therefore counts as a write too.
bool writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

/* Board paths of the files a fresh device has, with their contents. */
struct LaidOutFile {
    const char *path;
    const char *content;
};
// Written only where the name does not exist yet, so a change here reaches an existing root only
// after it is wiped or the file is removed.
const LaidOutFile kFreshBoard[] = {
    {"/sys/class/gpio/gpio40/value", "1\n"},
    {"/sys/class/gpio/gpio39/value", "0\n"},
    {"/sys/class/gpio/gpio98/value", "1\n"},
    {"/sys/class/gpio/gpio99/value", "1\n"},
    {"/sys/class/gpio/gpio102/value", "1\n"},
    {"/sys/class/gpio/gpio103/value", "1\n"},
    {"/sys/class/gpio/gpio111/value", "1\n"},
    {"/sys/class/gpio/gpio134/value", "1\n"},
    {"/sys/class/gpio/gpio135/value", "1\n"},
    {"/sys/class/gpio/gpio100/value", "0\n"},
    {"/sys/class/gpio/gpio101/value", "0\n"},
    {"/sys/class/gpio/gpio104/value", "0\n"},
    {"/sys/class/gpio/gpio105/value", "0\n"},
    {"/sys/class/gpio/gpio112/value", "0\n"},
    {"/sys/class/gpio/gpio136/value", "0\n"},
    {"/sys/class/gpio/gpio137/value", "0\n"},
    {"/sys/class/gpio/gpio106/value", "1\n"},
    {"/sys/class/gpio/gpio154/value", "1\n"},
    {"/sys/class/hwmon/hwmon0/pwm1", "255\n"},
    {"/sys/class/thermal/thermal_zone0/temp", "45000\n"},
    {"/sys/devices/platform/fe5d0000.i2c/i2c-4/4-002d/reset", ""},
    {"/etc/dhcpcd.conf", "# dhcpcd configuration\nhostname\nclientid\npersistent\n"
                         "option rapid_commit\noption domain_name_servers, domain_name\n"
                         "option routers\nslaac private\n"},
    {"/etc/resolv.conf", "nameserver 192.168.5.1\n"},
};
const char *const kFreshDirs[] = {"/usr/sddata", "/tmp", "/dev", "/.board", "/system/lib/modules"};

// For callers that answer only true or false: the error text is dropped.
bool make_dirs(const std::string &host_path) {
    std::string err;
    return sim_make_dirs(host_path, &err);
}

// A non-zero result ends the nftw walk, so the first entry that cannot be removed stops the wipe.
int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

// Folders first, then files, then the models' reset functions, which can thus rely on the fresh
// files and replace them. After a failure no reset function runs.
bool lay_out_root(std::string *err) {
    if (!sim_make_dirs(g_root, err)) return false;
    for (const char *d : kFreshDirs) {
        if (!sim_make_dirs(g_root + d, err)) return false;
    }
    for (const LaidOutFile &f : kFreshBoard) {
        std::string host = g_root + f.path;
        struct stat st;
        // lstat, not stat: a dangling link also counts as present and is left alone.
        if (lstat(host.c_str(), &st) == 0) continue; /* a kept board keeps its state */
        if (!sim_make_dirs(host.substr(0, host.rfind('/')), err)) return false;
        /* Never through a link planted at the name. */
        int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        size_t len = strlen(f.content);
        bool ok = fd >= 0 && write(fd, f.content, len) == ssize_t(len);
        // A write error may only show at close, so its result counts as well. An empty content
        // passes, as a write of 0 bytes returns 0.
        if (fd >= 0 && close(fd) != 0) ok = false;
        if (!ok) {
            *err = "cannot write " + host + ": " + strerror(errno);
            return false;
        }
    }
    for (auto fn : resets()) fn();
    return true;
}

// The path must already be in normal form, as the comparison is exact. A model whose present()
// says no is passed over, so a later one with the same path can answer, or the path falls through
// to a real file.
const SimDevice *find_device(const char *path) {
    for (const SimDevice *d : devices()) {
        if (strcmp(d->path, path) == 0 && (!d->present || d->present())) return d;
    }
    return nullptr;
}

/* Board path in normal form ("/a/b"), or false when ".." climbs out. Built
 * in place: every file call of mixcore passes through here. */
bool normalise(const char *path, std::string *out) {
    // Example: "/dev//./x/../spidev1.0" grows to "/dev", then "/dev/x", drops back to "/dev" and
    // ends as "/dev/spidev1.0". A path without a leading slash is taken from the board's root.
    out->clear();
    const char *p = path;
    while (*p) {
        while (*p == '/') p++;
        const char *s = p;
        while (*p && *p != '/') p++;
        size_t n = size_t(p - s);
        // An empty component is left only by a trailing slash, since runs of slashes are skipped
        // above.
        if (n == 0 || (n == 1 && s[0] == '.')) continue;
        if (n == 2 && s[0] == '.' && s[1] == '.') {
            // Nothing left to drop means the path climbs out: "/a/../.." empties the result at the
            // first ".." and is refused at the second.
            if (out->empty()) return false;
            // Each component was stored with its own leading slash, so cutting at the last slash
            // removes exactly one.
            out->erase(out->rfind('/'));
            continue;
        }
        out->push_back('/');
        out->append(s, n);
    }
    if (out->empty()) *out = "/";
    return true;
}

// Call with g_fd_lock held. The pointer is good only until the entry is erased, so callers copy
// the entry before they release the lock.
OpenDevice *lookup(int fd) {
    auto it = g_open.find(fd);
    return it == g_open.end() ? nullptr : &it->second;
}

} // namespace

/* ---- Root ------------------------------------------------------------ */

bool sim_make_dirs(const std::string &host_path, std::string *err) {
    // Tries each prefix that ends before a slash or at the end of the string: "/a/b" gives "/a" at
    // i = 2 and "/a/b" at i = 4. Starting at 1 skips the empty prefix before the leading slash.
    for (size_t i = 1; i <= host_path.size(); i++) {
        if (i < host_path.size() && host_path[i] != '/') continue;
        std::string cur = host_path.substr(0, i);
        if (mkdir(cur.c_str(), 0755) == 0) continue;
        // Saved because the stat below may overwrite errno.
        int e = errno;
        struct stat st;
        // An existing folder is fine, and so is a link to one, as stat follows it. Any other thing
        // of that name is reported as "not a directory" rather than "exists".
        if (e == EEXIST && stat(cur.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        *err = "cannot make the folder " + cur + ": " + strerror(e == EEXIST ? ENOTDIR : e);
        return false;
    }
    return true;
}

// Null or empty gives "simroot" below the working directory; "run/" started in "/work" gives
// "/work/run". If getcwd fails the path stays relative.
std::string sim_absolute_root(const char *root) {
    char buf[4096];
    std::string r = root ? root : "";
    if (r.empty()) r = "simroot";
    if (r[0] != '/' && getcwd(buf, sizeof buf)) r = std::string(buf) + "/" + r;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
}

// With wipe, the old tree goes first: FTW_DEPTH empties a folder before removing it, and FTW_PHYS
// removes links without following them. The walk's result is not checked, as a root that does not
// exist yet is normal. The counted prefix returns to "/", but the change counter itself runs on.
bool sim_set_root_and_lay_out(const char *root, bool wipe, std::string *err) {
    g_root = sim_absolute_root(root);
    sim_count_file_changes("/");
    if (wipe) nftw(g_root.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    std::string why;
    bool ok = lay_out_root(&why);
    if (!ok && err) *err = why;
    if (!ok && !err) fprintf(stderr, "sim: %s\n", why.c_str());
    return ok;
}

const char *sim_root() {
    return g_root.c_str();
}

// outlen includes the terminating zero; a path that does not fit is refused, not cut short. "/"
// maps to the root itself, without a slash at the end.
bool sim_map_path(const char *path, char *out, size_t outlen) {
    std::string norm;
    if (!path || !normalise(path, &norm)) return false;
    std::string host = g_root + (norm == "/" ? "" : norm);
    if (host.size() + 1 > outlen) return false;
    memcpy(out, host.c_str(), host.size() + 1);
    return true;
}

// An empty string means the path was refused, so callers must test for it before using the result.
std::string sim_host_path(const char *path) {
    char buf[4096];
    return sim_map_path(path, buf, sizeof buf) ? std::string(buf) : std::string();
}

// Relaxed order is enough: the number only tells whether something moved and publishes no other
// data.
uint64_t sim_file_changes() {
    return g_file_changes.load(std::memory_order_relaxed);
}

void sim_count_file_changes(const char *prefix) {
    std::lock_guard<std::mutex> g(g_fd_lock);
    g_change_prefix = prefix;
}

// Compares the path as the caller wrote it, before normalising, and purely as text: the prefix
// "/tmp" also matches "/tmp2/x", while "/tmp/" does not. The seam calls this before the operation,
// so an attempt that then fails is counted too.
void sim_note_file_change(const char *path) {
    if (!path) return;
    {
        std::lock_guard<std::mutex> g(g_fd_lock);
        if (strncmp(path, g_change_prefix.c_str(), g_change_prefix.size()) != 0) return;
    }
    g_file_changes.fetch_add(1, std::memory_order_relaxed);
}

// O_NOFOLLOW refuses a link as the last component and O_NONBLOCK keeps the open from waiting on a
// FIFO.
int sim_open_regular(const char *host, int flags, mode_t mode, off_t *size) {
    int fd = open(host, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat st;
    // The type is checked on the open descriptor, so the file tested is the file used even if the
    // name changes meanwhile. errno is set after close, which could otherwise replace it.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    if (size) *size = st.st_size;
    return fd;
}

// When the file cannot be opened, *out keeps its old value; when a read fails midway, it holds the
// part read so far and the result is false.
bool sim_file_read(const char *path, std::string *out) {
    std::string host = sim_host_path(path);
    if (!host.empty()) sim_shell_sync_file(host, false);
    int fd = host.empty() ? -1 : sim_open_regular(host.c_str(), O_RDONLY);
    if (fd < 0) return false;
    out->clear();
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out->append(buf, size_t(n));
    close(fd);
    return n == 0;
}

// Replaces the whole content. It neither counts as a change by mixcore nor calls the file watches;
// a caller that wants models to react also calls sim_notify_file_write().
bool sim_file_write(const char *path, const std::string &data) {
    std::string host = sim_host_path(path);
    if (host.empty()) return false;
    sim_shell_sync_file(host, true);
    /* The folders are made only when they are missing: a file rewritten
     * again and again (a harness writes two an input) would otherwise pay a
     * mkdir and a stat for every folder of its path on every write. */
    int fd = sim_open_regular(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 && errno == ENOENT && make_dirs(host.substr(0, host.rfind('/'))))
        fd = sim_open_regular(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, data.data(), data.size()) == ssize_t(data.size());
    // close comes first in the expression so that the descriptor is released even when the write
    // fell short.
    return close(fd) == 0 && ok;
}

// Only the pointer is kept, so the SimDevice must live as long as the board.
void sim_register_device(const SimDevice *dev) {
    devices().push_back(dev);
}
void sim_register_reset(void (*fn)()) {
    resets().push_back(fn);
}

void sim_register_file_watch(const char *prefix, void (*fn)(const char *, const std::string &)) {
    watches().push_back({prefix, fn});
}

// Runs each matching watch at once in the caller's thread, in order of registration; the prefix is
// compared as plain text.
void sim_notify_file_write(const char *path, const std::string &value) {
    for (const Watch &w : watches()) {
        if (strncmp(path, w.prefix.c_str(), w.prefix.size()) == 0) w.fn(path, value);
    }
}

/* ---- The seam -------------------------------------------------------- */

int board_open(const char *path, int flags, mode_t mode) {
    std::string norm;
    if (!path || !normalise(path, &norm)) {
        errno = EACCES;
        return -1;
    }
    if (const SimDevice *dev = find_device(norm.c_str())) {
        void *st = dev->open ? dev->open(flags) : nullptr;
        // A null state from a model that has an open is its refusal, and errno is the model's. A
        // model without an open carries on with a null state.
        if (dev->open && !st) return -1;
        int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            if (dev->close) dev->close(st);
            return -1;
        }
        std::lock_guard<std::mutex> g(g_fd_lock);
        g_open[fd] = {dev, st};
        return fd;
    }
    // Asked with the normal form, so another spelling of the same path gets the same answer.
    if (!sim_serial_may_open(norm)) {
        errno = ENOENT;
        return -1;
    }
    std::string host = g_root + norm;
    if (writes(flags)) sim_note_file_change(path);
    return open(host.c_str(), flags, mode);
}

int board_close(int fd) {
    OpenDevice od{};
    bool model = false;
    {
        std::lock_guard<std::mutex> g(g_fd_lock);
        if (OpenDevice *p = lookup(fd)) {
            od = *p;
            model = true;
            // Erased before the descriptor is closed: once closed, its number can be handed to an
            // open in another thread, whose new entry would then be the one erased.
            g_open.erase(fd);
        }
    }
    // Outside the lock, so a model's close may use the seam itself.
    if (model && od.dev->close) od.dev->close(od.state);
    return close(fd);
}

/* Runs `call` on the model behind fd, or `real` when fd is a real file. */
template <typename Model, typename Real>
static auto dispatch(int fd, Model call, Real real) -> decltype(real()) {
    // The entry is copied under the lock and the model called after it is released, so a model
    // that sleeps does not hold up other descriptors and may call the seam. The copy does not keep
    // state alive: a descriptor must not be closed while another call on it is running.
    OpenDevice od{};
    bool model = false;
    {
        std::lock_guard<std::mutex> g(g_fd_lock);
        if (OpenDevice *p = lookup(fd)) {
            od = *p;
            model = true;
        }
    }
    return model ? call(od) : real();
}

ssize_t board_read(int fd, void *buf, size_t len) {
    return dispatch(
        fd,
        [&](OpenDevice &d) -> ssize_t {
            // The comma expression sets errno and returns -1; the handlers below use the same
            // form.
            if (!d.dev->read) return errno = EINVAL, -1;
            return d.dev->read(d.state, buf, len);
        },
        [&] { return read(fd, buf, len); });
}

ssize_t board_write(int fd, const void *buf, size_t len) {
    return dispatch(
        fd,
        [&](OpenDevice &d) -> ssize_t {
            if (!d.dev->write) return errno = EINVAL, -1;
            return d.dev->write(d.state, buf, len);
        },
        [&] { return write(fd, buf, len); });
}

off_t board_lseek(int fd, off_t offset, int whence) {
    return dispatch(
        fd,
        [&](OpenDevice &d) -> off_t {
            if (!d.dev->lseek) return errno = ESPIPE, -1;
            return d.dev->lseek(d.state, offset, whence);
        },
        [&] { return lseek(fd, offset, whence); });
}

int board_ioctl(int fd, unsigned long request, void *arg) {
    return dispatch(
        fd,
        [&](OpenDevice &d) -> int {
            if (!d.dev->ioctl) return errno = ENOTTY, -1;
            return d.dev->ioctl(d.state, request, arg);
        },
        [&] { return ioctl(fd, request, arg); });
}

int board_fcntl(int fd, int cmd, long arg) {
    // A model always reports itself open for reading and writing, whatever flags it was opened
    // with. Other commands succeed without effect, so a flag set with F_SETFL is not seen again by
    // F_GETFL.
    return dispatch(
        fd, [&](OpenDevice &) -> int { return cmd == F_GETFL ? O_RDWR : 0; },
        [&] { return fcntl(fd, cmd, arg); });
}

int board_fsync(int fd) {
    return dispatch(
        fd, [&](OpenDevice &) -> int { return 0; }, [&] { return fsync(fd); });
}

int board_fstat(int fd, struct stat *st) {
    // No dispatch: for a model this describes the /dev/null behind its descriptor.
    return fstat(fd, st);
}

int board_poll(struct pollfd *fds, nfds_t n, int timeout_ms) {
    // The lock covers only this scan. The sleep below can run the pump on the virtual clock, and
    // model code called there may need the lock.
    bool any_model = false;
    {
        std::lock_guard<std::mutex> g(g_fd_lock);
        for (nfds_t i = 0; i < n; i++) {
            if (lookup(fds[i].fd)) any_model = true;
        }
    }
    if (!any_model) return poll(fds, n, timeout_ms);
    /* Models have no readiness of their own: report them ready after a
     * millisecond, so a caller reads and finds what is there. */
    board_usleep(timeout_ms == 0 ? 0 : 1000);
    // One model in the set decides for the whole set: real descriptors beside it are also marked
    // ready without asking the host. Each gets back the POLLIN and POLLOUT bits it asked for, and
    // the result is n even for entries that asked for neither.
    for (nfds_t i = 0; i < n; i++) fds[i].revents = short(fds[i].events & (POLLIN | POLLOUT));
    return int(n);
}

int board_dup2(int oldfd, int newfd) {
    std::lock_guard<std::mutex> g(g_fd_lock);
    if (lookup(oldfd)) return errno = EINVAL, -1; /* a model cannot be duplicated */
    // A model at newfd is closed and forgotten first, so that the number then means the real file.
    // Its close runs with g_fd_lock held here, unlike in board_close(), so it must not call seam
    // functions that take the lock.
    if (OpenDevice *p = lookup(newfd)) {
        if (p->dev->close) p->dev->close(p->state);
        g_open.erase(newfd);
    }
    return dup2(oldfd, newfd);
}

int board_tcgetattr(int fd, struct termios *t) {
    return dispatch(
        fd,
        [&](OpenDevice &d) -> int {
            if (!d.dev->tcgetattr) return errno = ENOTTY, -1;
            return d.dev->tcgetattr(d.state, t);
        },
        [&] { return tcgetattr(fd, t); });
}

int board_tcsetattr(int fd, int when, const struct termios *t) {
    return dispatch(
        fd,
        [&](OpenDevice &d) -> int {
            if (!d.dev->tcsetattr) return errno = ENOTTY, -1;
            return d.dev->tcsetattr(d.state, when, t);
        },
        [&] { return tcsetattr(fd, when, t); });
}

int board_tcflush(int fd, int queue) {
    return dispatch(
        fd,
        [&](OpenDevice &d) -> int {
            // Unlike the two calls above, a missing handler counts as success: there is nothing to
            // flush.
            if (!d.dev->tcflush) return 0;
            return d.dev->tcflush(d.state, queue);
        },
        [&] { return tcflush(fd, queue); });
}

// Turns a null or refused path into errno EACCES, the same error board_open() gives, so callers
// only have to test for an empty string.
static std::string host_or_empty(const char *path) {
    std::string h = path ? sim_host_path(path) : std::string();
    if (h.empty()) errno = EACCES;
    return h;
}

FILE *board_fopen(const char *path, const char *mode) {
    // Any of these letters means the mode can write: "r+" counts, "r" and "rb" do not. Device
    // models are not looked up here; a stream always opens a host file under the root.
    if (strpbrk(mode, "wa+")) sim_note_file_change(path);
    std::string h = host_or_empty(path);
    return h.empty() ? nullptr : fopen(h.c_str(), mode);
}
/* A model's descriptor stands for no file: fclose would drop it behind the
 * registry's back. */
FILE *board_fdopen(int fd, const char *mode) {
    {
        std::lock_guard<std::mutex> g(g_fd_lock);
        if (lookup(fd)) {
            errno = EINVAL;
            return nullptr;
        }
    }
    return fdopen(fd, mode);
}
int board_fclose(FILE *f) {
    return fclose(f);
}

int board_mkdir(const char *path, mode_t mode) {
    sim_note_file_change(path);
    std::string h = host_or_empty(path);
    return h.empty() ? -1 : mkdir(h.c_str(), mode);
}

int board_stat(const char *path, struct stat *st) {
    // Looks only at the tree under the root, so a device model without a file there is reported as
    // missing, although board_access() finds it.
    std::string h = host_or_empty(path);
    return h.empty() ? -1 : stat(h.c_str(), st);
}

int board_lstat(const char *path, struct stat *st) {
    std::string h = host_or_empty(path);
    return h.empty() ? -1 : lstat(h.c_str(), st);
}

int board_access(const char *path, int mode) {
    std::string norm;
    // A present model grants every mode without looking at it. A path that names no model is
    // checked as a host file.
    if (path && normalise(path, &norm) && find_device(norm.c_str())) return 0;
    std::string h = host_or_empty(path);
    return h.empty() ? -1 : access(h.c_str(), mode);
}

int board_remove(const char *path) {
    sim_note_file_change(path);
    std::string h = host_or_empty(path);
    return h.empty() ? -1 : remove(h.c_str());
}

int board_unlink(const char *path) {
    sim_note_file_change(path);
    std::string h = host_or_empty(path);
    return h.empty() ? -1 : unlink(h.c_str());
}

int board_rename(const char *from, const char *to) {
    // Both names are counted, so a rename within the counted prefix moves the counter by two.
    sim_note_file_change(from);
    sim_note_file_change(to);
    std::string a = host_or_empty(from), b = host_or_empty(to);
    // Both paths must map; if either is refused nothing is renamed and errno is EACCES.
    return a.empty() || b.empty() ? -1 : rename(a.c_str(), b.c_str());
}

int board_mkfifo(const char *path, mode_t mode) {
    sim_note_file_change(path);
    std::string h = host_or_empty(path);
    return h.empty() ? -1 : mkfifo(h.c_str(), mode);
}

DIR *board_opendir(const char *path) {
    // Lists what really lies in the host folder; registered models add no entries of their own.
    std::string h = host_or_empty(path);
    return h.empty() ? nullptr : opendir(h.c_str());
}
int board_closedir(DIR *d) {
    return closedir(d);
}
