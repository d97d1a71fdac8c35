/*
 * The configuration flash over the MTD character device; see flash.h.
 *
 * The messages follow the wording of the flash tools that service staff
 * know; they go to standard error, flushed at once, as the program may end
 * right after. The seek and read messages name the image the flash holds.
 */
#include "core/flash.h"

#include "board/board.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mtd/mtd-user.h>
#include <sys/ioctl.h>

static const char kDevice[] = "/dev/mtd0";
static const char kImageName[] = "/etc/vexaulm.bin";

static int s_fd = -1;

void Flash_ResetState() {
    if (s_fd >= 0) board_close(s_fd);
    s_fd = -1;
}

[[noreturn]] static void flashFatal() {
    fflush(stderr);
    fflush(stdout);
    exit(1);
}

/* A line feed on standard output first, so the message that follows on
 * standard error starts a line of its own in a log that merges both. */
static void newLine() {
    printf("\n");
    fflush(stdout);
}

int Flash_TryOpen() {
    if (s_fd >= 0) return 0;
    s_fd = board_open(kDevice, O_RDWR | O_SYNC);
    if (s_fd >= 0) return 0;
    fprintf(stderr, "While trying to open %s for read/write access: %s\n", kDevice,
            strerror(errno));
    fflush(stderr);
    return -1;
}

void Flash_Open() {
    if (Flash_TryOpen() != 0) flashFatal();
}

int Flash_IsOpen() {
    return s_fd >= 0;
}

int Flash_Erase(uint32_t offset) {
    erase_info_user erase = {offset & ~(FLASH_SECTOR - 1), FLASH_SECTOR};
    if (board_ioctl(s_fd, MEMERASE, &erase) < 0) {
        fprintf(stderr, "While erasing blocks from 0x%.8x-0x%.8x on %s: %s\n", erase.start,
                erase.start + FLASH_SECTOR, kDevice, strerror(errno));
        fflush(stderr);
        return -1;
    }
    return 0;
}

/* The Try forms print and give -1 for a flash that was never opened, which
 * the program's own paths never meet. */
static int checkOpen() {
    if (s_fd >= 0) return 0;
    fprintf(stderr, "%s is not open\n", kDevice);
    fflush(stderr);
    return -1;
}

static int seekTo(uint32_t offset) {
    if (board_lseek(s_fd, off_t(offset), SEEK_SET) >= 0) return 0;
    fprintf(stderr, "While seeking to start of %s: %s\n", kImageName, strerror(errno));
    fflush(stderr);
    return -1;
}

static int writeAt(const uint8_t *buffer, uint32_t offset, uint16_t length, bool fatal) {
    if (seekTo(offset) != 0) {
        if (fatal) flashFatal();
        return -1;
    }
    ssize_t n = board_write(s_fd, buffer, length);
    if (n == ssize_t(length)) return 0;
    int err = errno;
    newLine();
    if (n < 0)
        fprintf(stderr, "While writing data failed %s\n", strerror(err));
    else
        fprintf(stderr, "Short write count returned writing data %s\n", strerror(err));
    fflush(stderr);
    return -1;
}

static int readAt(uint8_t *buffer, uint32_t offset, uint16_t length, bool fatal) {
    if (seekTo(offset) != 0) {
        if (fatal) flashFatal();
        return -1;
    }
    ssize_t n = board_read(s_fd, buffer, length);
    if (n == ssize_t(length)) return 0;
    int err = errno;
    newLine();
    if (n < 0)
        fprintf(stderr, "While reading data from %s: %s\n", kImageName, strerror(err));
    else
        fprintf(stderr, "Short read size returned while reading from %s\n", kImageName);
    if (fatal) flashFatal();
    fflush(stderr);
    return -1;
}

int Flash_Write(const uint8_t *buffer, uint32_t offset, uint16_t length) {
    return writeAt(buffer, offset, length, true);
}

int Flash_Read(uint8_t *buffer, uint32_t offset, uint16_t length) {
    return readAt(buffer, offset, length, true);
}

int Flash_TryErase(uint32_t offset) {
    return checkOpen() != 0 ? -1 : Flash_Erase(offset);
}

int Flash_TryWrite(const uint8_t *buffer, uint32_t offset, uint16_t length) {
    return checkOpen() != 0 ? -1 : writeAt(buffer, offset, length, false);
}

int Flash_TryRead(uint8_t *buffer, uint32_t offset, uint16_t length) {
    return checkOpen() != 0 ? -1 : readAt(buffer, offset, length, false);
}
