/*
 * The simulated HDMI bridge: /dev/gsv0..2 take the packed 13-byte requests
 * and reach seven chip register files (64 KiB each, page << 8 | offset).
 * The GPIO levels written through the shell select a chip on each node and
 * hold chips in reset. Registers are RAM apart from bits that a model
 * drives (read-only to mixcore) and the page-0x03 event registers, whose
 * event bits are cleared by writing 1 to the clear bit beside them.
 *
 * The source, sink and FPGA-side models build on this file's calls: they
 * drive status bits, raise events and watch mixcore's writes.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

const int GsvModelChipCount = 7;

/* What a read by mixcore returns now. */
uint8_t gsv_model_peek(int chip, uint16_t reg);
/* Sets a register as the chip itself would: RAM and driven bits alike. */
void gsv_model_poke(int chip, uint16_t reg, uint8_t value);
/* Bits in mask read as value until released; mixcore's writes leave them. */
void gsv_model_drive(int chip, uint16_t reg, uint8_t mask, uint8_t value);
void gsv_model_release(int chip, uint16_t reg, uint8_t mask);
/* The bits driven now and the values they read as. */
void gsv_model_driven(int chip, uint16_t reg, uint8_t *mask, uint8_t *value);
/* Event registers: events in b0/b4, live status in b1/b5 (both driven),
 * clears in b2/b6 (read 0). Raises the given event bits (0x01, 0x10). */
void gsv_model_raise(int chip, uint16_t reg, uint8_t event_bits);
bool gsv_model_is_event_reg(uint16_t reg);

bool gsv_model_in_reset(int chip);
/* The chip that the GPIO levels select on node 0..2, or -1. */
int gsv_model_selected(int node);
int gsv_model_open_count(int node);
/* Requests that fail with EIO when the chip is not on its node or not
 * selected (otherwise they are logged and served). */
void gsv_model_set_strict(bool on);

struct GsvModelStats {
    uint64_t requests; /* headers taken (reads and writes) */
    uint64_t reads;
    uint64_t writes;
    uint64_t errors;
    uint64_t read_bytes; /* data bytes answered */
    uint64_t write_bytes;
    uint64_t per_chip[GsvModelChipCount];
    uint64_t passes[GsvModelChipCount]; /* runs of requests to one chip */
};
GsvModelStats gsv_model_stats();

/* The last requests, as they arrived (header and up to 64 data bytes). */
struct GsvModelRequest {
    int node;
    std::vector<uint8_t> bytes;
    int error; /* 0 or the errno answered */
};
std::vector<GsvModelRequest> gsv_model_trace();
void gsv_model_trace_clear();

/* Models on top: called when a fresh board starts (before the chips' power-on
 * values, so a model forgets its world first), after each mixcore write run
 * (reg is the first register), when a chip leaves reset (after its power-on
 * values) and at
 * the first request of each pass of a chip (before it is served), so a
 * model can count its delays in passes. Hooks run under the bridge's lock,
 * which the models on top also take for their own state, so that a world
 * command and the service thread see one order of events. */
using GsvModelWriteHook = void (*)(int chip, uint16_t reg, const uint8_t *data, size_t n);
using GsvModelResetHook = void (*)(int chip);
using GsvModelPassHook = void (*)(int chip);
/* A model that keeps a window of its own behind some registers (the sink
 * EDID buffer) answers mixcore's reads that start in it: it fills out[0..n)
 * and returns true, or returns false to leave the read to the register
 * file. */
using GsvModelReadHook = bool (*)(int chip, uint16_t reg, uint8_t *out, size_t n);
void gsv_model_on_board_reset(void (*fn)());
void gsv_model_on_read(GsvModelReadHook fn);
void gsv_model_on_write(GsvModelWriteHook fn);
void gsv_model_on_chip_reset(GsvModelResetHook fn);
void gsv_model_on_pass(GsvModelPassHook fn);
std::recursive_mutex &gsv_model_mutex();
