/*
 * ControlFrame: the fixed 19-character text frame of the control protocol.
 *
 * "<T" (request) or "<F" (answer, notification), eight body bytes as two
 * lower-case hex digits each, then ">". The last body byte is the sum of the
 * others, so a frame carries its own check; binary payloads that follow some
 * frames use the same rule on their last byte.
 */
#pragma once

#include <cstdint>

enum {
    CONTROL_FRAME_LEN = 19,
    CONTROL_BODY_LEN = 8,
};

/* Body byte positions. */
enum {
    CF_ADDRESS = 0,
    CF_SEQUENCE = 1,
    CF_COMMAND = 2,
    CF_SUB = 3,
    CF_INDEX = 4,
    CF_VALUE_LO = 5,
    CF_VALUE_HI = 6,
    CF_CHECKSUM = 7,
};

/* "0"-"9", "a"-"f" and "A"-"F" are digits; any other character counts 0. */
uint8_t hexPairToByte(const char *two);
/* Lower-case digits, high nibble first. */
void byteToHexPair(uint8_t byte, char *two);

/* Positions 2-17 of `text` into the 8 body bytes. */
void decodeFrameBody(const char *text, uint8_t *body);
/* Sets the body's checksum, then writes positions 2-17 of `text`. */
void encodeFrameBody(uint8_t *body, char *text);
/* 1 when b7 is the sum of b0..b6; otherwise logs the computed sum, 0. */
int checkFrameSum(const uint8_t *body);
void setFrameSum(uint8_t *body);
/* buffer[n-1] := sum of buffer[0..n-2]; nothing for n = 0. */
void setPayloadSum(uint8_t *buffer, uint32_t n);
