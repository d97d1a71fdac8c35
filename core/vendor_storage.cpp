/*
 * Serial number requests to the vendor storage. A request carries at most
 * 92 data bytes: a longer write is refused rather than cut, and a read never
 * copies more than the request holds, whatever length the storage reports.
 * The device is opened per request and closed on every path.
 */
#include "core/vendor_storage.h"

#include "board/board.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>

enum { VENDOR_SN_READ_LEN = 50 };

static int openStorage() {
    int fd = board_open("/dev/vendor_storage", O_RDWR);
    if (fd < 0) printf("open sn file fail\r\n");
    return fd;
}

int Vendor_ReadSerialNumber(uint8_t *buffer, size_t size) {
    int fd = openStorage();
    if (fd < 0) {
        memset(buffer, 0, size);
        return -1;
    }
    VendorRequest req = {};
    req.tag = VENDOR_REQ_TAG;
    req.id = VENDOR_SN_ID;
    req.len = VENDOR_SN_READ_LEN;
    int r = board_ioctl(fd, VENDOR_READ_ID, &req);
    board_close(fd);
    if (r != 0) {
        printf("read sn error %d\r\n", r);
        memset(buffer, 0, size);
        return -1;
    }
    size_t n = req.len < VENDOR_DATA_MAX ? req.len : size_t(VENDOR_DATA_MAX);
    if (n > size) n = size;
    memcpy(buffer, req.data, n);
    return int(n);
}

int Vendor_WriteSerialNumber(const uint8_t *data, size_t length) {
    if (length > VENDOR_DATA_MAX) {
        printf("write sn error: %d bytes, at most %d\r\n", int(length), int(VENDOR_DATA_MAX));
        return -1;
    }
    int fd = openStorage();
    if (fd < 0) return -1;
    VendorRequest req = {};
    req.tag = VENDOR_REQ_TAG;
    req.id = VENDOR_SN_ID;
    req.len = uint16_t(length);
    memcpy(req.data, data, length);
    int r = board_ioctl(fd, VENDOR_WRITE_ID, &req);
    board_close(fd);
    if (r != 0) {
        printf("write sn error %d\r\n", r);
        return -1;
    }
    return int(length);
}
