/*
 * Notifications to the two loopback listeners (127.0.0.1 ports 1001 and
 * 1002), the local programs that follow every change of the device.
 *
 * Main thread only. Notifications and the control protocol's answers are
 * encoded into one shared frame text and sent from there, so that text
 * always holds the last frame sent.
 */
#pragma once

#include <cstdint>

/* Handles of the two loopback listeners, 127.0.0.1 ports 1001 and 1002. */
constexpr uint64_t kListener1001Handle = 0x3E90100007Full;
constexpr uint64_t kListener1002Handle = 0x3EA0100007Full;

/* destination 1: port 1001, 2: port 1002, anything else: both. */
void notifyLocal(uint32_t destination, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6);

/* The shared frame text (CONTROL_FRAME_LEN characters and a NUL). */
char *Notify_FrameText();
