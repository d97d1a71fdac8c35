/*
 * The analog codec's gain driver behind /dev/cs428 on the simulated board:
 * what tests and the world socket use to inspect it.
 *
 * The node takes one request, ioctl 3 with {value, 0, channel 1..3}; other
 * requests get ENOTTY, other channels EINVAL. Every accepted request is
 * recorded with the board time, and the node counts its open descriptors
 * so that a leak shows. Faults: `fail cs428 open|ioctl`. World: `gain`.
 */
#pragma once

#include <cstdint>
#include <vector>

struct Cs428Request {
    uint64_t seq; /* board log sequence number of the request's log line */
    uint32_t tick_ms;
    uint8_t channel; /* 1..3 */
    uint8_t value;   /* the byte the driver got */
};

/* Accepted requests, oldest first. */
std::vector<Cs428Request> cs428_model_requests();
/* The last value of codec channel 1..3; false while it was never set. */
bool cs428_model_gain(int channel, uint8_t *value);
/* Descriptors open now, and opens since the board started. */
int cs428_model_open_count();
uint32_t cs428_model_opens_total();
