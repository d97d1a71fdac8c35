/*
 * The board's vendor storage: a few factory items (serial number, MAC
 * addresses) kept by the kernel behind one ioctl device. mixcore reads and
 * writes the serial number only.
 */
#pragma once

#include <cstddef>
#include <cstdint>

enum {
    VENDOR_SN_ID = 1,
    VENDOR_WIFI_MAC_ID = 2,
    VENDOR_LAN_MAC_ID = 3,
    VENDOR_BT_MAC_ID = 4,
    VENDOR_IMEI_ID = 5,
};

enum : uint32_t {
    VENDOR_REQ_TAG = 0x56524551, /* "QERV" in memory order */
    VENDOR_READ_ID = 0x40047601,
    VENDOR_WRITE_ID = 0x40047602,
};

enum { VENDOR_DATA_MAX = 92 };

#pragma pack(push, 1)
struct VendorRequest {
    uint32_t tag;
    uint16_t id;
    uint16_t len;
    uint8_t data[VENDOR_DATA_MAX];
};
#pragma pack(pop)
static_assert(sizeof(VendorRequest) == 100, "vendor storage request is 100 bytes");
static_assert(offsetof(VendorRequest, id) == 4 && offsetof(VendorRequest, len) == 6 &&
                  offsetof(VendorRequest, data) == 8,
              "vendor storage request layout");

/* Copies at most `size` bytes of the serial number into buffer; the count,
 * or -1 with the buffer zeroed. */
int Vendor_ReadSerialNumber(uint8_t *buffer, size_t size);
/* Stores `length` bytes as the serial number; length, or -1 (also for a
 * length above the request's 92 data bytes). */
int Vendor_WriteSerialNumber(const uint8_t *data, size_t length);
