/*
 * The DDC master and the sink EDID buffer of page 0x70/0x71. The chip
 * fetches the EDID by itself after a sink hot-plug; mixcore only waits for
 * its buffer and checks it. The waits are bounded register polls with no
 * sleep: the bus itself is the delay.
 */
#include "hdmi/chip/uapi_tx_ddc.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_reg.h"

#include <cstring>

namespace {

const int kDdcPolls = 24;
const int kEdidWaits = 3000;
const uint32_t kDdcStateFailed = 240;

bool blockValid(const uint8_t *block) {
    uint8_t sum = 0;
    for (int i = 0; i < 128; i++) sum = uint8_t(sum + block[i]);
    return sum == 0;
}

} // namespace

uint8_t AvUapiTxDdcAccess(AvPort *port, uint8_t write, uint8_t address, uint8_t offset,
                          uint8_t data) {
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegPut(c, 0x70, 0x1E, write ? uint8_t(address & 0xFE) : uint8_t(address | 1));
    AvUapiRegPut(c, 0x70, 0x20, offset);
    if (write) AvUapiRegPut(c, 0x70, 0x21, data);
    AvUapiRegSetBit(c, 0x70, 0x22, 0, 1);
    bool done = false;
    for (int k = 0; k < kDdcPolls && !done; k++) done = AvUapiRegBit(c, 0x70, 0x1C, 0) == 1;
    return !write && done ? AvUapiRegGet(c, 0x70, 0x1D) : 255;
}

uint8_t AvUapiTxDdcFailed(AvPort *port) {
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBit(c, 0x70, 0xAA, 0, 0);
    AvUapiRegSetBit(c, 0x70, 0xAA, 0, 1);
    uint32_t state = AvUapiRegField(c, 0x70, 0xAB, 2, 11);
    uint8_t failed = AvUapiRegBit(c, 0x70, 0xC5, 3);
    if (failed) AvUapiRegSetBit(c, 0x70, 0x97, 7, 1);
    return failed || state == kDdcStateFailed ? 1 : 0;
}

AvStatus AvUapiTxToggleHpd(AvPort *port) {
    if (!port || !port->TxStatus) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    bool read = port->TxStatus->EdidState == 5;
    if (read) AvUapiRegSetBit(c, 0x70, 0x99, 0, 1);
    AvUapiRegSetBits(c, 0x70, 0xEF, 0, 1, 3);
    AvUapiRegSetBit(c, 0x70, 0xF0, 7, 0);
    AvUapiRegSetBit(c, 0x70, 0xEF, 7, 0);
    AvUapiPrintf("Port %d: Toggle Tx HPD...", port->Index);
    AvUapiRegSetBit(c, 0x70, 0xEF, 7, 1);
    AvUapiRegSetBit(c, 0x70, 0xF0, 7, 1);
    AvUapiRegSetBits(c, 0x70, 0xEF, 0, 1, 0);
    if (read) {
        AvUapiRegSetBits(c, 0x70, 0xC9, 0, 3, 0);
        AvUapiRegSetBit(c, 0x70, 0x99, 0, 0);
    }
    return AvOk;
}

AvStatus AvUapiTxReadEdid(AvPort *port, uint8_t *buf, uint16_t len) {
    if (!port || !port->TxStatus || !buf) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    AvTxStatus *t = port->TxStatus;

    bool ready = false;
    for (int waits = 0; waits < kEdidWaits;) {
        ready = AvUapiRegBit(c, 0x70, 0xC5, 4) == 1;
        if (ready) break;
        if (AvUapiRegBits(c, 0x70, 0xC8, 0, 3) == 1 && AvUapiTxDdcFailed(port)) {
            AvUapiPrintf("Port%d: ReRead Edid Failure", port->Index);
            break;
        }
        waits++;
    }

    bool valid = false;
    if (ready && len >= 128) {
        AvUapiRegRead(c, 0x71, 0x00, buf, len);
        valid = blockValid(buf);
        /* One announced extension must hold too; with any other count the
         * decode checks the extension itself before it uses it. */
        if (valid && buf[126] == 1) valid = len >= 256 && blockValid(buf + 128);
    }
    if (valid) {
        if (t->EdidState == 5) return AvAlreadyDone;
        t->EdidState = 5;
        return AvOk;
    }
    AvUapiPrintf("Port%d: Read Edid Failure", port->Index);
    memset(buf, 0, len);
    AvUapiRegSetBits(c, 0x70, 0xC9, 0, 3, 15);
    AvUapiRegSetBit(c, 0x70, 0xC9, 4, 0);
    AvUapiRegSetBit(c, 0x70, 0xC9, 4, 1);
    return AvError;
}
