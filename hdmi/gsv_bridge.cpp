/*
 * The register bridge. Its selection record and buffers are shared by
 * every transfer, so all traffic runs on one thread at a time: the service
 * thread under the device lock, or the main thread while it builds the
 * board (and also under the lock).
 */
#include "hdmi/gsv_bridge.h"

#include "board/board.h"
#include "core/sys_time.h"
#include "hdmi/av_pool.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

// Turns register reads and writes into framed requests on one of three device nodes, after
// steering GPIO lines so that the addressed chip is on the bus. A transfer checks its length,
// selects the chip if needed, builds the header in the shared send buffer and writes it; a read
// then fetches its reply through the shared receive buffer. The nodes have to be opened before a
// transfer can go out. The selection outlives the call, so closing the nodes must also clear it.
const char *const kNodes[3] = {"/dev/gsv0", "/dev/gsv1", "/dev/gsv2"};
const uint8_t kResetGpio[GsvChipCount] = {103, 102, 98, 99, 111, 135, 134};

struct SelectStep {
    uint8_t gpio;
    uint8_t value;
    uint8_t pause_us; /* after this step */
};
struct Selection {
    uint8_t node;
    uint8_t count;
    SelectStep steps[3];
};
// Indexed by chip number: node, number of steps, then the steps in running order. Chips 0, 1 and 4
// share node 1, so their rows drive the same three lines (104, 105, 112), and each row sets all of
// them whatever the last selection left behind.
const Selection kSelect[GsvChipCount] = {
    {1, 3, {{104, 1, 50}, {105, 0, 50}, {112, 1, 0}}},
    {1, 3, {{104, 0, 50}, {105, 1, 50}, {112, 1, 0}}},
    {0, 2, {{101, 1, 50}, {100, 0, 0}}},
    {0, 2, {{101, 0, 50}, {100, 1, 0}}},
    {1, 3, {{104, 1, 100}, {105, 1, 50}, {112, 0, 0}}},
    {2, 2, {{136, 1, 100}, {137, 0, 0}}},
    {2, 2, {{136, 0, 100}, {137, 1, 0}}},
};

int s_node_fd[3] = {-1, -1, -1};
// A copy of one entry of s_node_fd, not a descriptor of its own, so it is reset but not closed
// separately.
int s_fd_in_use = -1;
int s_selected = -1;
uint8_t s_tx[sizeof(GsvDevRequest) + GsvMaxWriteData];
uint8_t s_rx[GsvMaxReadData];

void setGpio(uint32_t gpio, uint32_t value) {
    char cmd[80];
    snprintf(cmd, sizeof cmd, "echo %u > /sys/class/gpio/gpio%u/value", value, gpio);
    board_system(cmd);
}

/* Selects `chip` when another one is selected; false when there is no
 * node to send to (a bad index, or the nodes are not open). */
bool ensureSelected(uint8_t chip) {
    if (int(chip) != s_selected) GsvSelectDevice(chip);
    // Both tests are needed. A bad index leaves the earlier selection standing and fails the
    // first; a valid chip chosen while the nodes are closed is recorded as selected with
    // descriptor -1 and fails the second.
    return int(chip) == s_selected && s_fd_in_use >= 0;
}

void putHeader(uint8_t op, uint32_t bus_address, uint32_t reg, uint16_t len, uint8_t chip,
               uint8_t wide) {
    GsvDevRequest r;
    r.Op = op;
    r.BusAddress = bus_address;
    r.Register = reg;
    r.Length = len;
    r.Chip = chip;
    r.Wide = wide;
    memcpy(s_tx, &r, sizeof r);
}

} // namespace

void GsvBridgeClose() {
    for (int &fd : s_node_fd) {
        if (fd >= 0) board_close(fd);
        fd = -1;
    }
    s_fd_in_use = -1;
    // Forgetting the chip forces the next transfer through GsvSelectDevice, which picks up the
    // newly opened descriptor. If the old number stayed, a transfer to the same chip would skip
    // selection and find -1.
    s_selected = -1;
}

void GsvBridgeResetState() {
    GsvBridgeClose();
}

AvStatus GsvBridgeOpen() {
    GsvBridgeClose();
    for (int i = 0; i < 3; i++) {
        if (i > 0) Sys_DelayUs(100);
        int fd = board_open(kNodes[i], O_RDWR);
        if (fd < 0) {
            AvUapiPrintf("can't open gsv, fd: %d", fd);
            GsvBridgeClose();
            return AvError;
        }
        s_node_fd[i] = fd;
    }
    return AvOk;
}

// Runs the GPIO steps even when the chip is already selected; skipping them is left to
// ensureSelected.
int GsvSelectDevice(uint8_t chip) {
    if (chip >= GsvChipCount) {
        AvUapiPrintf("qelt valid index");
        return -1;
    }
    const Selection &s = kSelect[chip];
    for (uint8_t k = 0; k < s.count; k++) {
        setGpio(s.steps[k].gpio, s.steps[k].value);
        if (s.steps[k].pause_us) Sys_DelayUs(s.steps[k].pause_us);
    }
    s_fd_in_use = s_node_fd[s.node];
    s_selected = chip;
    return s_fd_in_use;
}

int GsvGetSelectedChip() {
    return s_selected;
}

AvStatus GsvDevWrite(uint32_t bus_address, uint32_t reg, const uint8_t *buf, uint16_t len,
                     uint8_t chip, uint8_t wide) {
    if (len > GsvMaxWriteData) {
        AvUapiPrintf("gsv write refused: %u bytes to chip %u", unsigned(len), unsigned(chip));
        return AvError;
    }
    if (!ensureSelected(chip)) return AvError;
    putHeader(0, bus_address, reg, len, chip, wide);
    memcpy(s_tx + sizeof(GsvDevRequest), buf, len);
    // Header and data go out in a single write: 4 data bytes make 13 + 4 = 17 bytes.
    size_t n = sizeof(GsvDevRequest) + len;
    if (board_write(s_fd_in_use, s_tx, n) != ssize_t(n))
        AvUapiPrintf("gsv write failed: chip %u reg %04x", unsigned(chip), unsigned(reg));
    return AvOk;
}

AvStatus GsvDevRead(uint32_t bus_address, uint32_t reg, uint8_t *buf, uint16_t len, uint8_t chip,
                    uint8_t wide) {
    if (len > GsvMaxReadData) {
        AvUapiPrintf("gsv read refused: %u bytes from chip %u", unsigned(len), unsigned(chip));
        memset(buf, 0, len);
        return AvError;
    }
    if (!ensureSelected(chip)) {
        memset(buf, 0, len);
        return AvError;
    }
    putHeader(1, bus_address, reg, len, chip, wide);
    ssize_t got = -1;
    // A read request is the header alone, with Length naming the bytes wanted. The reply is
    // fetched only if the whole header went out; otherwise got stays -1 and counts as a short
    // read.
    if (board_write(s_fd_in_use, s_tx, sizeof(GsvDevRequest)) == ssize_t(sizeof(GsvDevRequest)))
        got = board_read(s_fd_in_use, s_rx, len);
    if (got < ssize_t(len)) {
        size_t have = got > 0 ? size_t(got) : 0;
        // The receive buffer still holds bytes of earlier transfers. With 3 of 8 bytes received,
        // bytes 3 to 7 are cleared here.
        memset(s_rx + have, 0, len - have);
        AvUapiPrintf("gsv read short: chip %u reg %04x %d of %u bytes", unsigned(chip),
                     unsigned(reg), int(got), unsigned(len));
    }
    memcpy(buf, s_rx, len);
    return AvOk;
}

AvStatus GsvI2cRead(uint32_t handle, uint32_t offset, uint8_t *buf, uint16_t len) {
    // The mask keeps the offset out of the page bits: page 0x12 with offset 0x134 gives 0x1234.
    uint32_t reg = (AvHandlePage(handle) << 8) | (offset & 0xFF);
    return GsvDevRead(AvHandleBusAddress(handle), reg, buf, len, uint8_t(AvHandleChip(handle)),
                      AvHandleWide(handle) ? 1 : 0);
}

AvStatus GsvI2cWrite(uint32_t handle, uint32_t offset, uint8_t *buf, uint16_t len) {
    uint32_t reg = (AvHandlePage(handle) << 8) | (offset & 0xFF);
    return GsvDevWrite(AvHandleBusAddress(handle), reg, buf, len, uint8_t(AvHandleChip(handle)),
                       AvHandleWide(handle) ? 1 : 0);
}

void GsvSetResetGpio(uint8_t chip, uint8_t level) {
    if (chip >= GsvChipCount) return;
    setGpio(kResetGpio[chip], level != 0 ? 1 : 0);
    AvUapiPrintf("gsv device[%d] rst gpio=%d", int(chip), int(level));
}

void GsvResetAll() {
    Sys_DelayMs(20);
    for (uint8_t c = 0; c < GsvChipCount; c++) GsvSetResetGpio(c, 0);
    // Every line is low by now, so each chip is held in reset for at least these 20 ms.
    Sys_DelayMs(20);
    for (uint8_t c = 0; c < GsvChipCount; c++) GsvSetResetGpio(c, 1);
}
