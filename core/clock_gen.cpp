/*
 * Clock generator requests. The driver takes all four clocks in one write of
 * 32 bytes; a partial request would leave the chip half reprogrammed, so a
 * short write counts as failed. The node stays open across power-ons: each
 * power-on asks for it again and gets the same descriptor.
 */
#include "core/clock_gen.h"

#include "board/board.h"

#include <cstdio>
#include <fcntl.h>

enum : uint64_t {
    CLOCK_FPGA_SYSTEM_HZ = 200000000, /* FPGA system clock */
    CLOCK_AUDIO_MASTER_HZ = 12288000, /* 256 x 48 kHz */
};

static int s_clock_fd = -1;

int Clock_Open() {
    if (s_clock_fd >= 0) return s_clock_fd;
    s_clock_fd = board_open("/dev/idt5901", O_RDWR);
    if (s_clock_fd < 0) printf("can't open idt device\r\n");
    return s_clock_fd;
}

static void putU64(uint8_t *p, uint64_t v) {
    for (int i = 0; i < 8; i++) p[i] = uint8_t(v >> (8 * i));
}

void Clock_SetFrequencies(int index, uint64_t video1_hz, uint64_t video2_hz) {
    (void)index;
    if (s_clock_fd < 0) {
        printf("write failed,null device\r\n");
        return;
    }
    uint8_t req[CLOCK_REQUEST_SIZE];
    putU64(req + 0, video1_hz);
    putU64(req + 8, video2_hz);
    putU64(req + 16, CLOCK_FPGA_SYSTEM_HZ);
    putU64(req + 24, CLOCK_AUDIO_MASTER_HZ);
    if (board_write(s_clock_fd, req, sizeof req) != ssize_t(sizeof req)) printf("write failed\r\n");
}

void Clock_ResetState() {
    if (s_clock_fd >= 0) board_close(s_clock_fd);
    s_clock_fd = -1;
}
