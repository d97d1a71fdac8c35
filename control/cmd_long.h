/*
 * Commands 240 and 241: records larger than a frame's four data bytes,
 * carried as binary payloads beside a frame. A long write (240) names a
 * record by sub-command and index and announces a payload the peer sends
 * right after the frame; a long read (241) answers with a frame that
 * announces the payload it then sends.
 *
 * A payload is L bytes: L - 1 data bytes and their sum modulo 256. Every
 * long write lands in one 4096-byte buffer, so L is at most 4096; a write
 * whose payload is short, wrong in its sum, or shorter than the record it
 * fills changes nothing. Main thread only.
 */
#pragma once

#include <cstdint>

enum : uint32_t {
    LONG_WRITE_BUFFER = 4096, /* the largest L, sum byte included */
    LONG_PAYLOAD_TRIES = 1000,
};

void WrLongWrite(); /* 240 */
void WrLongRead();  /* 241 */

/* A data answer announcing a payload of `dataBytes` bytes from `payload`
 * and their sum (written at payload[dataBytes]): b5, b6 := dataBytes + 1,
 * the frame sent (copied to the listeners unless `mirror` is 0), then the
 * payload on the channel alone. With no data bytes b5 = b6 = 0 and nothing
 * follows the frame. */
void sendPayloadAnswer(uint8_t *payload, uint32_t dataBytes, int mirror);
