/*
 * The HDMI stack's runtime: callback table, static pool, debug print and
 * byte helpers. The pool is filled once per build of the topology, on the
 * main thread before the service thread runs, so it needs no lock.
 */
#include "hdmi/av_pool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

static AvCallbacks s_callbacks;
// Allocations hand out addresses at multiples of 4 from this base, because every size is rounded
// up before it is added to the fill level.
alignas(8) static uint8_t s_pool[AvPoolBytes];
static uint32_t s_fill;
static bool s_restart;

void AvUapiClearCallbacks() {
    memset(&s_callbacks, 0, sizeof s_callbacks);
    // The fill level stays as it is until the next allocation, which then starts again at offset
    // 0; AvUapiPoolUsed answers 0 in the meantime.
    s_restart = true;
}

void AvUapiInstallCallbacks(AvBusFn read, AvBusFn write, AvBufferHook hook2, AvHook hook3,
                            AvTimeFn get_ms, AvHook hook5, AvHook hook6) {
    s_callbacks = {read, write, hook2, hook3, get_ms, hook5, hook6};
    static const char kDashes[] =
        "-------------------------------------------------------------------";
    static_assert(sizeof kDashes == 68, "67 dashes");
    AvUapiPrintf(" ");
    AvUapiPrintf("%s", kDashes);
    AvUapiPrintf("    |> Audio/Video Software %s", "20220713");
    AvUapiPrintf("%s", kDashes);
}

const AvCallbacks *AvUapiGetCallbacks() {
    return &s_callbacks;
}

AvStatus AvUapiStaticAlloc(uint32_t n, void **out) {
    if (s_restart) {
        s_fill = 0;
        s_restart = false;
    }
    // The sum is 64 bits wide so that a huge n cannot wrap past the check. The unrounded size is
    // enough because the fill level is a multiple of 4: at 4784 a request for 3 gives 4787 and
    // fits, its 4 rounded bytes ending exactly at 4788, while a request for 4 is refused.
    if (uint64_t(s_fill) + n > AvPoolLimit) {
        AvUapiPrintf("ERROR: global static buffer exhausted.");
        *out = nullptr;
        return AvError;
    }
    uint32_t rounded = (n + 3u) & ~3u;
    *out = s_pool + s_fill;
    memset(*out, 0, rounded);
    s_fill += rounded;
    return AvOk;
}

uint32_t AvUapiPoolUsed() {
    return s_restart ? 0 : s_fill;
}

void AvUapiPrintf(const char *fmt, ...) {
    char buf[128];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fputs(buf, stdout);
    fputs("\r\n", stdout);
}

int AvUapiMemCopy(void *dst, const void *src, uint32_t n) {
    if (n == 0) return 1;
    if (!dst || !src) return 0;
    // memmove lets source and destination overlap.
    memmove(dst, src, n);
    return 1;
}

int AvUapiMemSet(void *buf, uint8_t byte, uint32_t n) {
    if (n == 0) return 1;
    if (!buf) return 0;
    memset(buf, byte, n);
    return 1;
}

uint32_t AvUapiFindByte(const uint8_t *buf, uint32_t len, uint8_t stop, uint8_t match,
                        uint32_t stride) {
    if (!buf || stride == 0) return len;
    for (uint32_t i = 0; i < len; i += stride) {
        if (buf[i] == stop || buf[i] == match) return i;
    }
    return len;
}

void AvUapiCheckSum(uint8_t *buf, uint32_t len, uint32_t pos) {
    // The old checksum must not count. With pos below len the bytes then add up to 0 modulo 256: a
    // sum of 0x3A stores 0xC6, and a sum of 0 stores 0.
    buf[pos] = 0;
    uint8_t sum = 0;
    for (uint32_t i = 0; i < len; i++) sum = uint8_t(sum + buf[i]);
    buf[pos] = uint8_t(0x100 - sum);
}

void AvUapiResetState() {
    memset(&s_callbacks, 0, sizeof s_callbacks);
    memset(s_pool, 0, sizeof s_pool);
    s_fill = 0;
    s_restart = false;
}
