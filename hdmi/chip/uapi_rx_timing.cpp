/*
 * Input timing. The chip counts vertical sizes in half-lines per field, so
 * an interlaced field's odd half-line shows; the totals and porches are
 * halved here, and an interlaced input's active height is given per frame.
 * The block reads take the contiguous registers of one measurement in one
 * transfer, so a read-out is four bus requests.
 */
#include "hdmi/chip/uapi_rx_timing.h"

#include "hdmi/chip/uapi_reg.h"

static uint16_t be16(const uint8_t *b, uint8_t bits) {
    return uint16_t(((b[0] << 8) | b[1]) & ((1u << bits) - 1));
}

uint16_t AvUapiFrameRate(uint32_t tmds_mhz, uint32_t htotal, uint32_t vtotal) {
    uint64_t size = uint64_t(htotal) * vtotal;
    if (size == 0) return 0;
    /* Rounded: a clock that is exact (27 MHz over 864 x 625) gives its
     * own rate, and one cut to whole MHz (148 for 148.5) still reads 60. */
    return uint16_t((uint64_t(tmds_mhz) * 1000000u + size / 2) / size);
}

AvStatus AvUapiRxGetTiming(AvPort *port) {
    AvVideoInfo *v = port->Video;
    if (!v) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    uint8_t act[4], hor[10], vsync[2], vback[2];
    AvUapiRegRead(c, 0x20, 0x0C, act, 4);  /* flags and Hactive, Vactive */
    AvUapiRegRead(c, 0x20, 0x26, hor, 10); /* Htotal, front porch, Hsync, HBack, Vtotal */
    AvUapiRegRead(c, 0x20, 0x36, vsync, 2);
    AvUapiRegRead(c, 0x20, 0x3A, vback, 2);

    /* The program reads these while the service runs. */
    uint8_t interlace = (act[0] >> 5) & 1;
    uint16_t htotal = be16(hor, 14), vtotal = uint16_t(be16(hor + 8, 14) / 2);
    uint16_t lines = be16(act + 2, 13);
    AvSetShared<uint8_t>(&v->Interlace, interlace);
    AvSetShared<uint8_t>(&v->HPolarity, (act[0] >> 7) & 1);
    AvSetShared<uint8_t>(&v->VPolarity, (act[0] >> 6) & 1);
    AvSetShared(&v->Hsync, be16(hor + 4, 13));
    v->HBack = be16(hor + 6, 13);
    AvSetShared(&v->Vsync, uint16_t(be16(vsync, 14) / 2));
    v->VBack = uint16_t(((be16(vback, 14) + 1u) & ~1u) / 2);
    AvSetShared(&v->Htotal, htotal);
    AvSetShared(&v->Vactive, interlace ? uint16_t(lines * 2) : lines);
    AvSetShared(&v->Vtotal, vtotal);
    AvSetShared(&v->Hactive, be16(act, 13));
    AvSetShared(&v->FrameRate, AvUapiFrameRate(v->TmdsFreq, htotal, vtotal));
    v->Has3d = AvUapiRegBit(c, 0x22, 0x81, 0);
    return AvOk;
}

AvStatus AvUapiRxGetColorDepth(AvPort *port) {
    if (port->Type != AvPortHdmiRx || !port->Video) return AvInvalid;
    static const uint32_t kDepth[4] = {24, 30, 36, 0};
    port->Video->ColorDepth = kDepth[AvUapiRegBits(AvUapiChipOf(port), 0x20, 0x03, 4, 5)];
    return AvOk;
}

AvStatus AvUapiRxGetAvMute(AvPort *port) {
    if (!port->Video) return AvInvalid;
    port->Video->AvMute = AvUapiRegBit(AvUapiChipOf(port), 0x20, 0x00, 0);
    return AvOk;
}

AvStatus AvUapiRxGetHdmiMode(AvPort *port) {
    if (!port->RxStatus) return AvInvalid;
    port->RxStatus->HdmiMode = AvUapiRegBit(AvUapiChipOf(port), 0x20, 0x00, 5);
    return AvOk;
}

uint8_t AvUapiRxGetPixelRepeat(AvPort *port) {
    uint32_t c = AvUapiChipOf(port);
    uint8_t r = AvUapiRegGet(c, 0x20, 0x12);
    if (r & 0x10) return r & 0x0F;
    return AvUapiRegBits(c, 0x20, 0x03, 0, 3);
}
