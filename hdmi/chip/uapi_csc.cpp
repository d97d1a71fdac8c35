/*
 * The transmitter's and the processing block's colour conversion. A set
 * is written whole (24 bytes from its first register) and its mode bits
 * beside it; the DVI and processing paths first compare what the chip
 * holds, so an unchanged picture costs reads only.
 */
#include "hdmi/chip/uapi_csc.h"

#include "hdmi/chip/uapi_reg.h"

#include <cstring>

namespace {

// clang-format off
const uint8_t kYccCodes[] = {0x41, 0x42, 0x43, 0x47, 0x4B, 0x4F, 0x57, 0x5B,
                             0x01, 0x02, 0x03, 0x07, 0x0B, 0x0F, 0x1B, 0x17};
/* What the transmitter's YCbCr flag takes for RGB. */
const uint8_t kRgbCodes[] = {0x80, 0x00, 0x53, 0x40, 0x13, 0xFF};
/* Inputs the processing block passes through unconverted (BT.2020). */
const uint8_t kBypassCodes[] = {0x17, 0x1B, 0x57, 0x5B};
// clang-format on

const uint8_t kRgbFull = 0x80;
const uint8_t kYcc709 = 0x47;
const uint8_t kYcc601 = 0x43;
const uint16_t kDeepColourBelowMhz = 451;

template <size_t N> bool isOneOf(uint32_t code, const uint8_t (&list)[N]) {
    for (uint8_t c : list)
        if (c == code) return true;
    return false;
}

bool isRgbForFlag(uint32_t code) {
    return isOneOf(code, kRgbCodes);
}

/* Mode bits 5-6 of a set's first byte, as the chip's mode field. */
uint8_t modeOf(const AvCscRow &row) {
    return uint8_t((row.coeff[0] >> 5) & 3);
}

} // namespace

uint8_t AvUapiMapColorimetry(uint32_t code) {
    switch (code) {
    case 0x02:
    case 0x42: return 0x47;
    case 0x01:
    case 0x41: return 0x43;
    case 0x00: return 0x80;
    default: return uint8_t(code);
    }
}

const AvCscRow *AvUapiFindCsc(uint8_t in, uint8_t out) {
    for (uint8_t k = 0; k < CscTableRows; k++)
        if (CscTable[k].in == in && CscTable[k].out == out) return &CscTable[k];
    return nullptr;
}

bool AvUapiIsYccColorimetry(uint32_t code) {
    return isOneOf(code, kYccCodes);
}

AvStatus AvUapiTxSetCsc(AvPort *port) {
    if (!port || !port->Video) return AvInvalid;
    const AvVideoInfo *v = port->Video;
    uint32_t c = AvUapiChipOf(port);
    uint8_t a = AvUapiMapColorimetry(v->InColorimetry);
    uint8_t b = AvUapiMapColorimetry(v->OutColorimetry);
    if (a != b && a != AvColorimetryNotSet && b != AvColorimetryNotSet && v->ColorSpace != 3) {
        /* A pair without a set keeps what the chip holds. */
        if (const AvCscRow *row = AvUapiFindCsc(a, b)) {
            AvUapiRegWrite(c, 0x40, 0x2C, row->coeff, AvCscBytes);
            AvUapiRegPut(c, 0x40, 0x2B, uint8_t(row->coeff[0] & 0xE0));
        }
    } else {
        AvUapiRegSetBit(c, 0x40, 0x2B, 7, 0);
    }
    return AvOk;
}

AvStatus AvUapiTxSetDviCsc(AvPort *port) {
    if (!port || !port->Video || !port->TxStatus || port->HwUnit != 0) return AvOk;
    const AvVideoInfo *v = port->Video;
    uint32_t c = AvUapiChipOf(port);
    if (port->TxStatus->HdmiMode == 0) {
        AvUapiRegUpdateBits(c, 0x40, 0x20, 3, 3, v->ColorSpace != 0 ? 1 : 0);
        AvUapiRegUpdateBits(c, 0x40, 0x21, 6, 7, 0);
        /* A DVI sink takes RGB only: a YCbCr picture is converted. */
        const AvCscRow *row = nullptr;
        if (v->ColorSpace == 1 || v->ColorSpace == 2) {
            bool bt709 = v->InColorimetry == 0x42 || v->InColorimetry == kYcc709;
            row = AvUapiFindCsc(bt709 ? kYcc709 : kYcc601, kRgbFull);
        }
        AvUapiRegUpdateBits(c, 0x40, 0x2B, 7, 7, row ? 1 : 0);
        if (row && AvUapiRegGet(c, 0x40, 0x2D) != row->coeff[1]) {
            AvUapiRegWrite(c, 0x40, 0x2C, row->coeff, AvCscBytes);
            AvUapiRegSetBits(c, 0x40, 0x2B, 5, 6, modeOf(*row));
        }
    }
    if (!(port->TxStatus->HdmiMode == 1 && v->TmdsFreq < kDeepColourBelowMhz))
        AvUapiRegUpdateBits(c, 0x40, 0x53, 0, 3, 4); /* 24-bit colour */
    return AvOk;
}

AvStatus AvUapiTxSetYccFlag(AvPort *port) {
    if (!port || !port->Video) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBit(c, 0x40, 0x20, 3, isRgbForFlag(port->Video->InColorimetry) ? 0 : 1);
    AvUapiRegSetBit(c, 0x40, 0x4E, 3, port->Video->MuteState ? 1 : 0);
    return AvOk;
}

AvStatus AvUapiSetProcessCsc(AvPort *port, uint32_t in, uint32_t out) {
    if (!port) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    uint8_t a = AvUapiMapColorimetry(in);
    uint8_t b = AvUapiMapColorimetry(out);
    uint8_t current = AvUapiRegBit(c, 0x01, 0x01, 3); /* 1: bypass */
    uint8_t bypass = isOneOf(in, kBypassCodes) || a == b ? 1 : 0;
    const AvCscRow *row = bypass ? nullptr : AvUapiFindCsc(a, b);
    /* Without a set the block passes the picture through rather than
     * convert it with whatever it held. */
    if (!bypass && !row) bypass = 1;
    if ((in == 0x00 || in == 0xFF) && out == kRgbFull)
        AvUapiRegSetBit(c, 0x01, 0x01, 3, 1);
    else if (bypass != current)
        AvUapiRegSetBit(c, 0x01, 0x01, 3, bypass);
    if (!row) return AvOk;
    uint8_t held[AvCscBytes];
    AvUapiRegRead(c, 0x12, 0x20, held, AvCscBytes);
    if (memcmp(held + 1, row->coeff + 1, AvCscBytes - 1) != 0) {
        AvUapiRegWrite(c, 0x12, 0x20, row->coeff, AvCscBytes);
        AvUapiRegSetBits(c, 0x12, 0x38, 0, 1, modeOf(*row));
    }
    return AvOk;
}
