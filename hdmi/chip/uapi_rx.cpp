/*
 * HDMI input port operations. The hot-plug line is one bit of a shared
 * two-bit register, mirrored in three more registers; raising and lowering
 * touch them in opposite orders, so the source never sees the line up
 * before the receiver is ready for it.
 */
#include "hdmi/chip/uapi_rx.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_reg.h"

// Drives the input's hot-plug line and a few receiver status bits. The line's state is read back
// from register 0xBB on each call, not remembered in the port, so repeated requests end early.
// Init sets HwUnit to 0 before lowering the line, because the lowering routine's pulse depends on
// it.
AvStatus AvUapiRxPortInit(AvPort *port) {
    port->HwUnit = 0;
    AvUapiRegSetBits(AvUapiChipOf(port), 0x00, 0x01, 4, 6, 0);
    AvUapiRxDisableHpa(port);
    return AvOk;
}

AvStatus AvUapiRxEnableHpa(AvPort *port) {
    uint32_t c = AvUapiChipOf(port);
    uint8_t h = AvUapiRegBits(c, 0x00, 0xBB, 0, 1);
    AvUapiRegSetBit(c, 0x26, 0x74, 0, 1);
    uint8_t now = uint8_t(h | 1);
    // Bit 1 is carried over, so a reading of 2 becomes 3 and goes on, while 1 or 3 means the line
    // is already up.
    if (now == h) return AvOk;
    AvUapiRegSetBits(c, 0x00, 0xBB, 0, 1, now);
    AvUapiRegSetBit(c, 0x05, 0x70, 1, 1);
    AvUapiRegSetBits(c, 0x00, 0xB2, 0, 1, now);
    AvUapiRegSetBits(c, 0x00, 0xB5, 0, 1, 3);
    AvUapiRegSetBits(c, 0x00, 0xB6, 0, 1, 3);
    AvUapiPrintf("Port %d: Enable Rx Hpa %d...", port->Index, now);
    return AvOk;
}

AvStatus AvUapiRxDisableHpa(AvPort *port) {
    uint32_t c = AvUapiChipOf(port);
    uint8_t h = AvUapiRegBits(c, 0x00, 0xBB, 0, 1);
    AvUapiRegSetBit(c, 0x26, 0x74, 0, 0);
    // Comes before the early return, so an attached port gets this pulse even when its line is
    // already low.
    if (port->HwUnit == 0) AvUapiRegPulse(c, 0x20, 0xBE, 4);
    uint8_t now = uint8_t(h & 0xFE);
    if (now == h) return AvOk;
    AvUapiRegSetBits(c, 0x00, 0xB2, 0, 1, now);
    AvUapiRegSetBit(c, 0x05, 0x70, 1, 0);
    AvUapiRegSetBits(c, 0x00, 0xBB, 0, 1, now);
    // Unlike 0xBB and 0xB2, which keep bit 1, these two registers have both bits cleared.
    AvUapiRegSetBits(c, 0x00, 0xB5, 0, 1, 0);
    AvUapiRegSetBits(c, 0x00, 0xB6, 0, 1, 0);
    AvUapiPrintf("Port %d: Disable Rx Hpa %d...", port->Index, now);
    return AvOk;
}

AvStatus AvUapiRxPowerUp(AvPort *port) {
    AvUapiRxEnableHpa(port);
    AvUapiPrintf("---------------Rx %d Power Up------------", port->Index + 1);
    return AvOk;
}

AvStatus AvUapiRxPowerDown(AvPort *port) {
    AvUapiRxDisableHpa(port);
    AvUapiPrintf("--------------Rx %d Power Down-----------", port->Index + 1);
    return AvOk;
}

AvStatus AvUapiRxGet5V(AvPort *port) {
    if (!port->RxStatus) return AvInvalid;
    port->RxStatus->Power5V = AvUapiRegBit(AvUapiChipOf(port), 0x03, 0x10, 1);
    return AvOk;
}

AvStatus AvUapiRxSetOption(AvPort *port, uint8_t on) {
    (void)port;
    (void)on;
    return AvOk;
}

AvStatus AvUapiRxResetPacketStatus(AvPort *port) {
    // A detached port also returns AvOk, so the result does not tell whether the restart was
    // written.
    if (port->HwUnit != -1) AvUapiRegSetBit(AvUapiChipOf(port), 0x22, 0x5A, 1, 1);
    return AvOk;
}
