/*
 * Register access over the two bus slots of the callback table. An empty
 * slot (the stack not set up) answers AvError and reads as zeros rather
 * than calling nothing.
 */
#include "hdmi/av_field.h"

#include "hdmi/av_pool.h"

#include <cstring>

AvStatus AvUapiReadBytes(uint32_t handle, uint32_t reg, uint16_t len, uint8_t *buf) {
    AvBusFn fn = AvUapiGetCallbacks()->BusRead;
    if (!fn) {
        memset(buf, 0, len);
        return AvError;
    }
    return fn(handle, reg, buf, len);
}

AvStatus AvUapiWriteBytes(uint32_t handle, uint32_t reg, uint16_t len, const uint8_t *buf) {
    AvBusFn fn = AvUapiGetCallbacks()->BusWrite;
    if (!fn) return AvError;
    /* The bus slot's signature is shared with reads; a write only reads the buffer. */
    return fn(handle, reg, const_cast<uint8_t *>(buf), len);
}

AvStatus AvUapiReadField(uint32_t handle, uint32_t reg, uint8_t mask, uint8_t shift, uint8_t *out) {
    uint8_t v = 0;
    AvStatus st = AvUapiReadBytes(handle, reg, 1, &v);
    *out = uint8_t((v & mask) >> shift);
    return st;
}

AvStatus AvUapiWriteField(uint32_t handle, uint32_t reg, uint8_t mask, uint8_t shift,
                          uint8_t value) {
    uint8_t v = value;
    if (mask != 0xFF) {
        uint8_t old = 0;
        AvUapiReadBytes(handle, reg, 1, &old);
        v = uint8_t((old & ~mask) | ((uint32_t(value) << shift) & mask));
    }
    return AvUapiWriteBytes(handle, reg, 1, &v);
}

/* v moved left by k bits, or right when k is negative. */
static uint32_t shiftBy(uint32_t v, int k) {
    if (k >= 32 || k <= -32) return 0;
    return k >= 0 ? v << k : v >> -k;
}

/* Buffer position of the byte of significance s (0 the least). */
static int bytePos(int s, int n, uint8_t order) {
    return order == 1 ? n - 1 - s : s;
}

AvStatus AvUapiReadFieldN(uint32_t handle, uint32_t reg, uint8_t ms_mask, uint8_t ls_mask,
                          uint8_t shift, uint8_t order, uint8_t count, uint32_t *out) {
    if (count < 2 || count > 4) return AvInvalid;
    uint8_t b[4] = {0, 0, 0, 0};
    AvStatus st = AvUapiReadBytes(handle, reg, count, b);
    int n = count;
    uint32_t v = 0;
    for (int s = n - 1; s >= 1; s--) {
        uint32_t byte = b[bytePos(s, n, order)];
        if (s == n - 1) byte &= ms_mask;
        v |= shiftBy(byte, s * 8 - shift);
    }
    v |= uint32_t(b[bytePos(0, n, order)] & ls_mask) >> shift;
    *out = v;
    return st;
}

AvStatus AvUapiWriteFieldN(uint32_t handle, uint32_t reg, uint8_t ms_mask, uint8_t ls_mask,
                           uint8_t shift, uint8_t order, uint8_t count, uint32_t value) {
    if (count < 2 || count > 4) return AvInvalid;
    uint8_t b[4] = {0, 0, 0, 0};
    AvUapiReadBytes(handle, reg, count, b);
    int n = count;
    for (int s = n - 1; s >= 1; s--) {
        uint8_t &byte = b[bytePos(s, n, order)];
        uint8_t part = uint8_t(shiftBy(value, -(s * 8 - shift)));
        if (s == n - 1)
            byte = uint8_t((byte & ~ms_mask) | (part & ms_mask));
        else
            byte = part;
    }
    uint8_t &low = b[bytePos(0, n, order)];
    low = uint8_t((low & ~ls_mask) | ((value << shift) & ls_mask));
    return AvUapiWriteBytes(handle, reg, count, b);
}
