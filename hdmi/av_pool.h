/*
 * The HDMI stack's runtime: the callback table through which all register
 * traffic leaves the stack, the one static pool every port's state cells
 * and blocks come from (the stack takes nothing from the heap), the kit's
 * debug print and its byte helpers.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

typedef AvStatus (*AvBusFn)(uint32_t handle, uint32_t reg, uint8_t *buf, uint16_t len);
typedef void (*AvBufferHook)(uint8_t *buf, uint16_t len);
typedef void (*AvHook)(uint32_t arg);
typedef void (*AvTimeFn)(uint32_t *ms);

/* Seven slots; only the two bus slots are ever filled and called. */
struct AvCallbacks {
    AvBusFn BusRead;    /* 0 */
    AvBusFn BusWrite;   /* 1 */
    AvBufferHook Hook2; /* 2 */
    AvHook Hook3;       /* 3 */
    AvTimeFn GetMs;     /* 4 */
    AvHook Hook5;       /* 5 */
    AvHook Hook6;       /* 6 */
};

const uint32_t AvPoolBytes = 4788;
/* A request fits while fill level + its unrounded size stays at or below this. */
const uint32_t AvPoolLimit = 4787;

/* Empties all slots and makes the next allocation restart the pool. */
void AvUapiClearCallbacks();
/* Stores the slots and prints the kit's banner. */
void AvUapiInstallCallbacks(AvBusFn read, AvBusFn write, AvBufferHook hook2, AvHook hook3,
                            AvTimeFn get_ms, AvHook hook5, AvHook hook6);
const AvCallbacks *AvUapiGetCallbacks();

/*
 * Takes n bytes (rounded up to a multiple of 4) from the pool, zeroed, so a
 * rebuild starts exactly as the first start did. On exhaustion it prints
 * the kit's message, leaves *out empty and answers AvError; the stack then
 * stays down (the seven chips need 2376 bytes, so this bounds only a
 * changed topology).
 */
AvStatus AvUapiStaticAlloc(uint32_t n, void **out);
/* Bytes taken since the pool last restarted (0 while a restart is pending). */
uint32_t AvUapiPoolUsed();

/* Formats into a 128-byte buffer (longer texts are cut) and prints it
 * followed by "\r\n". */
void AvUapiPrintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

/* 1 when done or when n is 0, 0 for an empty pointer. */
int AvUapiMemCopy(void *dst, const void *src, uint32_t n);
int AvUapiMemSet(void *buf, uint8_t byte, uint32_t n);
/* First position (0, stride, 2*stride, ...) below len whose byte equals stop
 * or match; len when there is none. */
uint32_t AvUapiFindByte(const uint8_t *buf, uint32_t len, uint8_t stop, uint8_t match,
                        uint32_t stride);
/* buf[pos] := two's complement of the sum of the first len bytes (buf[pos]
 * counted as 0). */
void AvUapiCheckSum(uint8_t *buf, uint32_t len, uint32_t pos);

/* Back to the state of a fresh process (tests). */
void AvUapiResetState();
