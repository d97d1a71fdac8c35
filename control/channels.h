/*
 * The control channels: five records that keep the peers of the control
 * protocol apart (UDP peers and serial port 0), the hand-over of received
 * bytes from the receive threads, and the main-loop poll that turns complete
 * frames into dispatched requests.
 *
 * Threads: the serial and UDP receive threads call IsrReceiveBuffer; all the
 * rest runs on the main thread. Finding, binding and appending happen under
 * one lock, so each ring has a single producer at a time. Each frame is
 * answered to the peer whose bytes completed it, even when its record has
 * been taken over by another peer before the main thread got to it.
 */
#pragma once

#include <cstdint>

enum {
    CONTROL_CHANNELS = 5,
    CONTROL_RING_SIZE = 4096, /* holds CONTROL_RING_SIZE - 1 bytes */
    CONTROL_NO_CHANNEL = 255,
};

/* ControlChannel.type */
enum : uint32_t {
    CHANNEL_UDP = 0,
    CHANNEL_SERIAL = 2,
    CHANNEL_FREE = 5,
};

/* Who a frame came from; its answers go there. */
struct ControlPeer {
    uint32_t type; /* CHANNEL_FREE: nobody, nothing is sent */
    uint64_t handle;
    uint32_t generation; /* of the record's binding */
};

/* A copy of a record's state, for diagnostics and tests. */
struct ControlChannelInfo {
    uint32_t type;
    uint64_t handle;
    uint32_t lastValidTick;
    uint32_t pending; /* bytes in the ring */
};

/* Makes the five records (free, empty); a second call does nothing. */
void initControlChannels();

/* From a receive thread: the bytes of one read or datagram of a peer. */
void IsrReceiveBuffer(uint32_t type, uint64_t handle, const uint8_t *bytes, uint32_t length);

/* Callers hold the binding lock (IsrReceiveBuffer does; single-threaded
 * tests may call them directly). findChannel gives CONTROL_NO_CHANNEL when no
 * record has exactly this type and handle; getFreeChannel binds a free
 * record, or takes over the one whose last good frame is oldest, and gives
 * CONTROL_NO_CHANNEL only when that record cannot take one more owner now. */
uint8_t findChannel(uint32_t type, uint64_t handle);
uint8_t getFreeChannel(uint32_t type, uint64_t handle);

/* Main loop: every complete frame waiting on each channel is handled. */
void pollControlChannels();

/* The receive state machine of the current channel: 0 when `c` completed a
 * frame, else 1. */
int parseFrameByte(uint8_t c);

/* Binary payloads that follow a frame, from the current channel's ring. Each
 * empty poll sleeps 2 ms; the read gives up at the (tries + 2)-th. Only bytes
 * of the frame's own peer are taken. readPayload gives the count taken;
 * readPayloadChecked reads n bytes into buffer and then their sum byte, and
 * gives n only when all came and the sum matches. */
uint32_t readPayload(uint8_t *buffer, uint32_t n, uint32_t tries);
uint32_t readPayloadChecked(uint8_t *buffer, uint32_t n, uint32_t tries);

/* The request body being dispatched and the answer body (8 bytes each). */
uint8_t *Control_GetRequest();
uint8_t *Control_GetAnswer();
/* The index being polled, and the peer of the frame being handled. */
uint8_t Control_GetCurrentChannel();
const ControlPeer *Control_GetCurrentPeer();

ControlChannelInfo Control_GetChannelInfo(uint8_t index);

/* Back to the state before initControlChannels (tests). */
void Control_ResetState();
