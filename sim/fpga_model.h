/*
 * The FPGA behind /dev/spidev1.0 on the simulated board: what tests, the
 * world socket and other models use to steer and inspect it.
 *
 * The model answers the spidev set-up requests, decodes every frame and
 * keeps a register file that reads back what was written, with the
 * behaviour mixcore relies on: the version register, the reset pulse, the
 * layer idle bits, transitions with their done and ping-pong bits, manual
 * (T-bar) mode with its exit flags, picture rows in memory, the overlay
 * data ports and the audio meters. Register writes go to a binary ring
 * stamped with the board's global sequence numbers; rarer events (faults,
 * uploads, transitions, resets) are lines of the board log under "fpga".
 */
#pragma once

#include "sim/sim.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/* ---- Registers, as the world sees them ---- */

/* The register as a read would give it, without counting the read and
 * without using up a scripted busy or version read. */
uint32_t fpga_model_peek(uint16_t addr);
/* A write from the world: it acts as mixcore's writes do (edges start
 * transitions, load bits collect bitmaps) and is logged as the world's. */
void fpga_model_world_write(uint16_t addr, uint32_t value);
/* Reads mixcore made of one register since the board started. */
uint32_t fpga_model_read_count(uint16_t addr);

/* ---- Scripts ---- */

enum class FpgaTakeMode {
    Frames, /* the length the step registers give at the output frame rate */
    Now,    /* done at the next look */
    Fixed,  /* a fixed number of ms */
    Never,
};
void fpga_model_set_take(FpgaTakeMode mode, uint32_t ms = 0);
/* Layer 1..22 (0: all) reads busy for the next `reads` reads of its idle
 * bit; -1 for ever, 0 idle again. */
void fpga_model_set_busy(int layer, int reads);
/* The version register reads `not_ready_value` for the next
 * `not_ready_reads` reads, then `version`. */
void fpga_model_set_version(uint32_t version, uint32_t not_ready_reads = 0,
                            uint32_t not_ready_value = 0xFFFF);
/* Output frame rate: a fixed rate, or 0 to follow the clock generator and
 * the output timing registers again. */
void fpga_model_set_rate(double hz);
double fpga_model_rate();
/* The pixel clock of video output 1, for the clock generator's model. */
void fpga_model_set_video_clock_hz(uint64_t hz);
/* Audio level meter of unit 1..11. */
void fpga_model_set_meter(int unit, uint8_t left, uint8_t right);
/* Board time each transfer costs on the virtual clock. */
void fpga_model_set_cost(uint32_t register_us, uint32_t upload_bytes_per_us);
void fpga_model_set_log_reads(bool on);

/* ---- Link ---- */

struct FpgaLinkInfo {
    int opens; /* descriptors open now */
    uint32_t mode;
    uint8_t bits;
    uint32_t speed_hz;
    uint64_t transfers;
    uint64_t faults;
};
FpgaLinkInfo fpga_model_link();
/* The last register frame: the bytes sent and the bytes answered. False
 * when none was sent yet. */
bool fpga_model_last_frame(uint8_t tx[8], uint8_t rx[8]);

/* ---- Log ---- */

struct FpgaWrite {
    uint64_t seq;
    uint32_t tick_ms;
    uint64_t us;
    uint16_t addr;
    uint32_t value;
    bool world;
};
/* Register writes with seq >= since, oldest first. */
std::vector<FpgaWrite> fpga_model_writes_since(uint64_t since);
/* The whole log of the model from seq on: writes (and reads, when logged)
 * as text, merged by sequence number with its lines of the board log.
 * *dropped gets the number of writes the ring has lost. */
std::vector<SimLogEntry> fpga_model_log_since(uint64_t since, uint64_t *dropped = nullptr);

/* ---- Picture memory ---- */

struct FpgaRow {
    uint8_t selector;
    uint8_t page;
    uint16_t row;
    uint16_t units;            /* row length in 3-byte units */
    uint32_t padding;          /* bytes sent beyond the row */
    uint32_t crc;              /* CRC-32 of the row's 3 x units bytes */
    std::vector<uint8_t> data; /* the row, then its padding */
};
/* Rows stored, in (selector, page, row) order; -1 matches any. */
std::vector<FpgaRow> fpga_model_rows(int selector = -1, int page = -1);
/* One stored row, copied to *out; false when that row was never sent. A
 * check of one row need not copy the whole memory. */
bool fpga_model_row(uint8_t selector, uint8_t page, uint16_t row, FpgaRow *out);
/* Forgets every stored row, as a fresh board has none. A harness that
 * checks the rows of each input starts each from an empty memory, so that
 * rows of earlier inputs neither pile up nor answer for the present one. */
void fpga_model_clear_rows();

/* ---- Overlay windows ---- */

struct FpgaOsdBitmap {
    bool loading;                /* the load bit is set now */
    uint32_t frozen;             /* bitmaps completed so far */
    std::vector<uint32_t> words; /* the last completed bitmap */
    uint32_t pos, size;          /* its position and size registers */
    uint8_t color, level;
};
/* Window 1..16; false for any other number. */
bool fpga_model_osd(int window, FpgaOsdBitmap *out);
/* The bitmap as the FPGA shows it: width and height from the size
 * register, each row whole words (width rounded up to 32 pixels), pixel x
 * in bit x % 32 of its word. Pixels beyond the words received read 0. */
int fpga_osd_width(const FpgaOsdBitmap &b);
int fpga_osd_height(const FpgaOsdBitmap &b);
bool fpga_osd_pixel(const FpgaOsdBitmap &b, int x, int y);
/* Words a complete bitmap of that size has. */
size_t fpga_osd_expected_words(const FpgaOsdBitmap &b);
