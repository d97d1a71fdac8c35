/*
 * Coding of the control frame's body. Decoding is lenient about digits (a
 * stray character counts as 0 and is caught by the checksum instead), so one
 * bad character costs a NAK, never a lost sync; the header and end
 * characters are judged by the receive state machine in channels.cpp.
 */
#include "core/control_frame.h"

#include <cstdio>

static uint8_t hexNibble(char c) {
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    return 0;
}

uint8_t hexPairToByte(const char *two) {
    return uint8_t(hexNibble(two[0]) << 4 | hexNibble(two[1]));
}

void byteToHexPair(uint8_t byte, char *two) {
    static const char kDigits[] = "0123456789abcdef";
    two[0] = kDigits[byte >> 4];
    two[1] = kDigits[byte & 15];
}

void decodeFrameBody(const char *text, uint8_t *body) {
    for (int i = 0; i < CONTROL_BODY_LEN; i++) body[i] = hexPairToByte(text + 2 + 2 * i);
}

void encodeFrameBody(uint8_t *body, char *text) {
    setFrameSum(body);
    for (int i = 0; i < CONTROL_BODY_LEN; i++) byteToHexPair(body[i], text + 2 + 2 * i);
}

static uint8_t bodySum(const uint8_t *body) {
    uint32_t sum = 0;
    for (int i = 0; i < CF_CHECKSUM; i++) sum += body[i];
    return uint8_t(sum);
}

int checkFrameSum(const uint8_t *body) {
    uint8_t sum = bodySum(body);
    if (sum == body[CF_CHECKSUM]) return 1;
    printf("checksum=%d\r\n", int(sum));
    return 0;
}

void setFrameSum(uint8_t *body) {
    body[CF_CHECKSUM] = bodySum(body);
}

void setPayloadSum(uint8_t *buffer, uint32_t n) {
    if (n == 0) return;
    uint32_t sum = 0;
    for (uint32_t i = 0; i + 1 < n; i++) sum += buffer[i];
    buffer[n - 1] = uint8_t(sum);
}
