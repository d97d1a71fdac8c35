/*
 * The consumers of serial port 0. The control protocol's requests and the
 * panel controller's frames share the line, so every block the receive
 * thread reads goes to both the control channel and the panel link; each
 * keeps the frames meant for it.
 */
#pragma once

#include <cstdint>

/* The receiver of port 0 (core/serial.h), on the receive thread. */
void SerialRx_Deliver(int port, const uint8_t *bytes, uint32_t count);
/* Start-up, before port 0 is opened: SerialRx_Deliver takes its blocks. */
void SerialRx_Install();
