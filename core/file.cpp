/*
 * The file layer over buffered streams (see file.h).
 *
 * The open-mode bits and result codes are those of a small embedded
 * file-system interface, which is why callers test 0 / 4 / 19 rather than
 * errno. Two static slots serve the data-file helpers: one for whole-file
 * reads and writes, one for writes at an offset.
 *
 * A whole-file write never truncates the file in place: a crash between the
 * truncation and the last byte would leave a short record, and the next
 * start would fall back to factory defaults. The bytes go to "<name>.tmp"
 * in the same directory, which is synced, renamed over the name (an atomic
 * replacement) and then the directory is synced so the rename itself lasts.
 * It is written straight to its descriptor: the record is one buffer
 * already, and a stream would only copy it.
 *
 * The data directory is open to anything that can write a file there, so no
 * open follows a link in the last component of its path or waits: a link
 * planted at a record's name (or at its temporary) must not turn a save into
 * a write elsewhere, and a FIFO in a record's place must not stall start-up.
 * Only a regular file is used; anything else counts as missing.
 */
#include "core/file.h"

#include "board/board.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

static FileHandle s_data_slot;    /* whole-file reads and writes */
static FileHandle s_data_at_slot; /* writes at an offset */

void File_ResetState() {
    File_Close(&s_data_slot);
    File_Close(&s_data_at_slot);
}

static const char *streamMode(uint8_t mode) {
    if (mode & FILE_MODE_CREATE_ALWAYS) return "w";
    if (mode & FILE_MODE_CREATE_NEW) return "w";
    if (mode & FILE_MODE_READ) return "r";
    if (mode & (FILE_MODE_UPDATE | FILE_MODE_UPDATE_AT)) return "r+";
    if (mode & FILE_MODE_WRITE) return "w";
    return nullptr;
}

/* The open(2) flags of a stream mode: "r", "r+" or "w" (create or truncate). */
static int openFlagsOf(const char *m) {
    if (m[0] == 'w') return O_WRONLY | O_CREAT | O_TRUNC;
    return m[1] == '+' ? O_RDWR : O_RDONLY;
}

int File_OpenRegular(const char *path, int flags, mode_t mode) {
    int fd = board_open(path, flags | O_NOFOLLOW | O_NONBLOCK, mode);
    if (fd < 0) {
        /* A link (O_NOFOLLOW), a directory opened for writing, a FIFO
         * without a reader. */
        return errno == ELOOP || errno == EISDIR || errno == ENXIO ? FILE_NOT_REGULAR
                                                                   : FILE_OPEN_FAILED;
    }
    struct stat st;
    if (board_fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        board_close(fd);
        return FILE_NOT_REGULAR;
    }
    return fd;
}

/* A stream over File_OpenRegular; result as File_OpenRegular's. */
static int openRegularStream(const char *path, const char *m, FILE **out) {
    *out = nullptr;
    int fd = File_OpenRegular(path, openFlagsOf(m), 0666);
    if (fd < 0) return fd;
    *out = board_fdopen(fd, m);
    if (!*out) {
        board_close(fd);
        return FILE_OPEN_FAILED;
    }
    return 0;
}

FILE *File_OpenRegularStream(const char *path, const char *mode) {
    FILE *f;
    openRegularStream(path, mode, &f);
    return f;
}

/* File_Open whose failure line names `shown` (the temporary file of a
 * whole-file write is reported under the record's own path). A missing file
 * is reported only when `quiet_missing` is false. */
static int openStream(FileHandle *h, const char *path, uint8_t mode, const char *shown,
                      bool quiet_missing = false) {
    const char *m = streamMode(mode);
    if (!m) return FILE_INVALID_MODE;
    int rc = openRegularStream(path, m, &h->stream);
    if (rc == 0) return FILE_OK;
    if (rc == FILE_NOT_REGULAR) {
        printf("not a regular file: %s\r\n", shown);
    } else if (!(quiet_missing && errno == ENOENT)) {
        printf("open file %s error\n", shown);
    }
    return FILE_NO_FILE;
}

int File_Open(FileHandle *h, const char *path, uint8_t mode) {
    return openStream(h, path, mode, path);
}

int File_Close(FileHandle *h) {
    if (!h->stream) return FILE_NO_FILE;
    board_fclose(h->stream);
    h->stream = nullptr;
    return FILE_OK;
}

int File_Remove(const char *path) {
    return board_remove(path) == 0 ? FILE_OK : FILE_NO_FILE;
}

int File_Exists(const char *path) {
    return board_access(path, F_OK) == 0 ? 1 : 0;
}

uint32_t File_GetSize(FileHandle *h) {
    if (!h->stream) return 0;
    if (fseek(h->stream, 0, SEEK_END) != 0) return 0;
    long size = ftell(h->stream);
    fseek(h->stream, 0, SEEK_SET);
    return size > 0 ? uint32_t(size) : 0;
}

int File_Seek(FileHandle *h, uint32_t offset) {
    if (!h->stream) return FILE_NO_FILE;
    return fseek(h->stream, long(offset), SEEK_SET) == 0 ? FILE_OK : FILE_NO_FILE;
}

int File_Read(FileHandle *h, void *buf, uint32_t n, uint32_t *count) {
    *count = 0;
    if (!h->stream) return FILE_NO_FILE;
    *count = uint32_t(fread(buf, 1, n, h->stream));
    return ferror(h->stream) ? FILE_NO_FILE : FILE_OK;
}

int File_Write(FileHandle *h, const void *buf, uint32_t n, uint32_t *count) {
    *count = 0;
    if (!h->stream) return FILE_NO_FILE;
    *count = uint32_t(fwrite(buf, 1, n, h->stream));
    return ferror(h->stream) ? FILE_NO_FILE : FILE_OK;
}

/* "/usr/sddata/" + name (+ suffix); false when it would not fit. */
static bool dataPath(const char *name, const char *suffix, char *out) {
    int len = snprintf(out, FILE_PATH_MAX, "%s%s%s", FILE_DATA_DIR, name, suffix);
    return len >= 0 && len < FILE_PATH_MAX;
}

/* With the read bit a missing file gives 4 silently. */
static int openData(FileHandle *h, const char *path, uint8_t mode, const char *shown) {
    if (mode & FILE_MODE_CREATE_ALWAYS) {
        if (openStream(h, path, FILE_MODE_WRITE | FILE_MODE_CREATE_NEW, shown) == FILE_OK)
            return FILE_OK;
        return openStream(h, path, FILE_MODE_WRITE, shown);
    }
    return openStream(h, path, mode, shown, (mode & FILE_MODE_READ) != 0);
}

int File_OpenData(FileHandle *h, const char *name, uint8_t mode) {
    char path[FILE_PATH_MAX];
    if (!dataPath(name, "", path)) {
        printf("open file %s%s error\n", FILE_DATA_DIR, name);
        return FILE_NO_FILE;
    }
    return openData(h, path, mode, path);
}

int File_RemoveData(const char *name) {
    char path[FILE_PATH_MAX];
    if (!dataPath(name, "", path)) return FILE_NO_FILE;
    return File_Remove(path);
}

uint32_t File_ReadData(const char *name, void *buf, uint32_t max) {
    if (File_OpenData(&s_data_slot, name, FILE_MODE_READ) != FILE_OK) {
        File_Close(&s_data_slot);
        return 0;
    }
    uint32_t size = File_GetSize(&s_data_slot);
    uint32_t n = size < max ? size : max;
    uint32_t got = 0;
    File_Read(&s_data_slot, buf, n, &got);
    File_Close(&s_data_slot);
    if (got < n)
        printf("read file %s size error: fileSize=%d, readSize=%d\r\n", name, int(n), int(got));
    return got;
}

/* Makes a rename in `path`'s directory last across a power cut. Some file
 * systems refuse to sync a directory; the rename has happened either way. */
static void syncParentDir(const char *path) {
    char dir[FILE_PATH_MAX];
    snprintf(dir, sizeof dir, "%s", path);
    char *slash = strrchr(dir, '/');
    if (!slash) return;
    slash[slash == dir ? 1 : 0] = '\0';
    int fd = board_open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    board_fsync(fd);
    board_close(fd);
}

/* A fresh temporary: a file or link at its name (a crashed write's
 * leftover, a planted link) is unlinked first, and the exclusive create
 * refuses anything else there and anything that appears in between. */
static int createTemporary(const char *tmp) {
    board_unlink(tmp);
    return board_open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
}

/* All n bytes, as one write or several. */
static bool writeAll(int fd, const void *buf, uint32_t n) {
    const uint8_t *p = static_cast<const uint8_t *>(buf);
    while (n > 0) {
        ssize_t w = board_write(fd, p, n);
        if (w <= 0) return false;
        p += w;
        n -= uint32_t(w);
    }
    return true;
}

/* The whole-file replacement behind File_WriteData and File_ReplaceFile:
 * `path` gets n bytes through "<path>.tmp"; failures are reported under
 * `shown`. */
static int replaceFile(const char *path, const void *buf, uint32_t n, const char *shown) {
    char tmp[FILE_PATH_MAX];
    int len = snprintf(tmp, sizeof tmp, "%s.tmp", path);
    if (len < 0 || len >= FILE_PATH_MAX) {
        printf("open file %s fail\r\n", shown);
        return 0;
    }
    int fd = createTemporary(tmp);
    if (fd < 0) {
        printf("open file %s error\n", path);
        printf("open file %s fail\r\n", shown);
        return 0;
    }
    bool ok = writeAll(fd, buf, n) && board_fsync(fd) == 0;
    ok = board_close(fd) == 0 && ok;
    /* The rename replaces the name itself, a link or a FIFO there included. */
    ok = ok && board_rename(tmp, path) == 0;
    if (!ok) {
        board_remove(tmp);
        printf("wirte file %s fail\r\n", shown);
        return 0;
    }
    syncParentDir(path);
    return 1;
}

int File_WriteData(const char *name, const void *buf, uint32_t n) {
    char path[FILE_PATH_MAX];
    if (!dataPath(name, "", path)) {
        printf("open file %s fail\r\n", name);
        return 0;
    }
    return replaceFile(path, buf, n, name);
}

int File_ReplaceFile(const char *path, const void *buf, uint32_t n) {
    return replaceFile(path, buf, n, path);
}

int File_WriteDataAt(const char *name, const void *buf, uint32_t offset, uint32_t n) {
    if (File_OpenData(&s_data_at_slot, name, FILE_MODE_UPDATE | FILE_MODE_UPDATE_AT) != FILE_OK) {
        printf("open file %s fail\r\n", name);
        return 0;
    }
    if (File_Seek(&s_data_at_slot, offset) != FILE_OK) {
        File_Close(&s_data_at_slot);
        printf("find file %s fail\r\n", name);
        return 0;
    }
    uint32_t written = 0;
    File_Write(&s_data_at_slot, buf, n, &written);
    if (written < n) {
        File_Close(&s_data_at_slot);
        printf("wirte file %s fail\r\n", name);
        return 0;
    }
    fflush(s_data_at_slot.stream);
    board_fsync(fileno(s_data_at_slot.stream));
    File_Close(&s_data_at_slot);
    return 1;
}

void File_InitDataDir() {
    File_MakeDirs(FILE_DATA_DIR);
}

int File_MakeDirs(const char *path) {
    char buf[FILE_PATH_MAX];
    int len = snprintf(buf, sizeof buf, "%s", path);
    if (len < 0 || len >= FILE_PATH_MAX) {
        printf("mkdir   error\n");
        return -1;
    }
    for (int i = 1; i < len; i++) {
        if (buf[i] != '/') continue;
        buf[i] = '\0';
        struct stat st;
        if (board_stat(buf, &st) != 0 && board_mkdir(buf, 0755) != 0) {
            printf("mkdir   error\n");
            return -1;
        }
        buf[i] = '/';
    }
    return 0;
}

int File_JoinPath(const char *dir, const char *name, char *out) {
    size_t dl = strlen(dir);
    const char *sep = dl > 0 && dir[dl - 1] == '/' ? "" : "/";
    int len = snprintf(out, FILE_PATH_MAX, "%s%s%s", dir, sep, name);
    if (len < 0 || len >= FILE_PATH_MAX) {
        out[0] = '\0';
        return -1;
    }
    return 0;
}

/* Empties the directory `path`; each sub-directory goes once emptied.
 * Entries whose path would not fit are left. */
static int emptyDir(const char *path) {
    DIR *d = board_opendir(path);
    if (!d) return 1;
    while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        char child[FILE_PATH_MAX];
        if (File_JoinPath(path, e->d_name, child) != 0) continue;
        struct stat st;
        if (board_lstat(child, &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) emptyDir(child);
        board_remove(child);
    }
    board_closedir(d);
    return 0;
}

int File_RemoveTree(const char *path) {
    struct stat st;
    if (board_lstat(path, &st) != 0) return 1;
    if (!S_ISDIR(st.st_mode)) {
        board_remove(path);
        return 0;
    }
    return emptyDir(path);
}
