/*
 * Control frames for tests: requests with their checksum, and the answer,
 * NAK and notification texts a request should produce.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string controlFrameText(char kind, const uint8_t body7[7]) {
    uint32_t sum = 0;
    for (int i = 0; i < 7; i++) sum += body7[i];
    char text[20];
    snprintf(text, sizeof text, "<%c%02x%02x%02x%02x%02x%02x%02x%02x>", kind, body7[0], body7[1],
             body7[2], body7[3], body7[4], body7[5], body7[6], unsigned(sum & 255));
    return text;
}

/* "<T...>" with a correct checksum. */
inline std::string Request(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4 = 0,
                           uint8_t b5 = 0, uint8_t b6 = 0) {
    const uint8_t b[7] = {b0, b1, b2, b3, b4, b5, b6};
    return controlFrameText('T', b);
}

/* "<F...>" with a correct checksum. */
inline std::string Answer(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4 = 0,
                          uint8_t b5 = 0, uint8_t b6 = 0) {
    const uint8_t b[7] = {b0, b1, b2, b3, b4, b5, b6};
    return controlFrameText('F', b);
}

/* The NAK of a request with this address, sequence and command. */
inline std::string Nak(uint8_t b0, uint8_t b1, uint8_t b2) {
    return Answer(b0, b1, b2, 0xFF, 0xFF, 0xFF, 0xFF);
}

/* What a loopback listener receives for an answer (b0 = 1, b1 = 0). */
inline std::string Notification(uint8_t b2, uint8_t b3, uint8_t b4 = 0, uint8_t b5 = 0,
                                uint8_t b6 = 0) {
    return Answer(1, 0, b2, b3, b4, b5, b6);
}

/* The eight body bytes of a 19-character "<F...>" frame; false for any
 * other text. */
inline bool ParseAnswer(const std::string &text, uint8_t body[8]) {
    unsigned v[8];
    if (text.size() != 19 || sscanf(text.c_str(), "<F%2x%2x%2x%2x%2x%2x%2x%2x>", &v[0], &v[1],
                                    &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) != 8)
        return false;
    for (int i = 0; i < 8; i++) body[i] = uint8_t(v[i]);
    return true;
}

/* "notify <destination> b2 b3 b4 b5 b6" for a notification frame a listener
 * heard (destination as mixcore's notifyLocal takes it: 1, 2, or 3 both). */
inline std::string NoticeText(int destination, const std::string &frame) {
    uint8_t b[8];
    if (!ParseAnswer(frame, b)) return "not a frame: " + frame;
    char text[48];
    snprintf(text, sizeof text, "notify %d %d %d %d %d %d", destination, b[2], b[3], b[4], b[5],
             b[6]);
    return text;
}
