/*
 * The parallel port handlers, run on every pass of their chip. A port is
 * reprogrammed only when its Update flag asks for it, and only for a
 * format code that has a row in the format table: any other code is
 * dropped with the request, so no register is written from outside the
 * table.
 *
 * The parallel input also stands in for the lock state of what it
 * receives (Stable, InputLock and the PLL bits of its AvRxStatus), which
 * the transmitter routine of the output takes as its upstream's.
 */
#include "hdmi/chip/uapi_par.h"

#include "hdmi/av_parformat.h"
#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_clock.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_tx.h"

namespace {

const uint8_t kFormatOff = 0;
const uint8_t kEqPassesMax = 100;
const uint16_t kEqSettle = 3;

/* A format code with a row of its own (code 0 switches the port off). */
bool hasRow(uint8_t code) {
    return code > kFormatOff && code < ParallelFormatCount;
}

/* Stops the port (both enable bits of 14:00, `first` before the other),
 * runs its script and writes its format row from `row_reg` on. */
const ParallelFormatRow &loadFormat(uint32_t c, uint8_t code, uint8_t first,
                                    const AvUapiParScriptRow *script, uint8_t rows,
                                    uint8_t row_reg) {
    AvUapiRegSetBit(c, 0x14, 0x00, first, 0);
    AvUapiRegSetBit(c, 0x14, 0x00, uint8_t(1 - first), 0);
    for (uint8_t k = 0; k < rows; k++) AvUapiRegPut(c, 0x14, script[k].reg, script[k].value);
    const ParallelFormatRow &row = ParallelFormatTable[code];
    AvUapiRegPut(c, 0x14, row_reg, row.e0);
    AvUapiRegPut(c, 0x14, uint8_t(row_reg + 1), row.e1);
    AvUapiRegPut(c, 0x14, uint8_t(row_reg + 2), row.e2);
    return row;
}

void programOutput(AvPort *p, uint32_t c) {
    AvParallelBlock *b = p->ParallelOut;
    uint8_t code = b->Format;
    if (code == kFormatOff) {
        AvUapiRegSetBit(c, 0x14, 0x00, 0, 0);
    } else if (hasRow(code)) {
        const ParallelFormatRow &row =
            loadFormat(c, code, 1, AvUapiParOutScript, AvUapiParOutScriptRows, 0x60);
        AvUapiRegSetBit(c, 0x14, 0xDA, 4, (row.e0 & 0x30) && !(row.e2 & 0x80) ? 1 : 0);
        uint8_t mux;
        if (row.e2 & 0x20) {
            mux = 5;
            AvUapiRegPut(c, 0x14, 0x64, 0x80);
            AvUapiRegPut(c, 0x14, 0x66, 0x00);
            AvUapiRegPut(c, 0x14, 0x69, 0x09);
        } else {
            AvUapiRegSetBit(c, 0x14, 0x66, 0, row.e2 & 0x40 ? 1 : 0);
            AvUapiRegSetBit(c, 0x14, 0x66, 2, (row.e0 & 7) == 2 && !(row.e2 & 0x80) ? 1 : 0);
            uint16_t src = p->VideoSource ? p->VideoSource->Index : 0;
            mux = src == AvIndexScaler || src == AvIndexColor ? 2
                  : src == AvIndexInternalSource              ? 4
                                                              : 0;
        }
        AvUapiRegSetBits(c, 0x01, 0x04, 4, 6, mux);
        AvUapiRegSetBit(c, 0x14, 0x00, 0, 1);
    }
    b->Update = 0;
}

/* The timing generator of the parallel input, for formats that carry the
 * timing rather than embedded syncs. */
void writeInputTiming(const AvVideoInfo &v, uint32_t c) {
    if (v.Hactive == 0) {
        AvUapiRegPut(c, 0x14, 0x31, v.Vic);
        return;
    }
    auto put = [c](uint8_t reg, int value) {
        AvUapiRegSetField(c, 0x14, reg, 2, 13, uint32_t(value) & 0x1FFF);
    };
    AvUapiRegPut(c, 0x14, 0x31, 0);
    AvUapiRegSetBit(c, 0x14, 0x3F, 2, v.HPolarity ? 1 : 0);
    put(0x33, v.Htotal);
    put(0x39, v.HBack);
    put(0x35, v.Htotal - v.Hactive);
    put(0x37, v.Htotal - v.Hactive - v.Hsync - v.HBack);
    AvUapiRegSetBit(c, 0x14, 0x3F, 0, v.VPolarity ? 1 : 0);
    /* Each vertical value goes to both fields' registers. */
    auto both = [&put](uint8_t reg, int value) {
        put(reg, value);
        put(uint8_t(reg + 2), value);
    };
    both(0x40, v.Vtotal);
    both(0x4C, v.Vsync);
    both(0x44, v.Vtotal - v.Vactive);
    both(0x48, v.Vtotal - v.Vactive - v.Vsync - v.VBack);
}

void programInput(AvPort *p, uint32_t c) {
    AvParallelBlock *b = p->ParallelIn;
    uint8_t code = b->Format;
    if (code == kFormatOff) {
        AvUapiRegSetBit(c, 0x14, 0x00, 1, 0);
    } else if (hasRow(code)) {
        const ParallelFormatRow &row =
            loadFormat(c, code, 0, AvUapiParInScript, AvUapiParInScriptRows, 0x20);
        if (!(row.e2 & 0x20)) {
            AvUapiRegSetBits(c, 0x01, 0x09, 4, 5, 0);
            AvUapiRegPut(c, 0x70, 0xDF, 0x02);
            AvUapiRegPut(c, 0x14, 0x26, row.e2 & 0x40 ? 1 : 0);
            AvUapiRegSetBit(c, 0x14, 0x26, 2, (row.e0 & 7) == 2 && !(row.e2 & 0x80) ? 1 : 0);
        } else {
            AvUapiRegSetBits(c, 0x01, 0x09, 4, 5, 3);
            AvUapiRegPut(c, 0x70, 0xDF, 0x42);
        }
        if (row.e2 & 0x50) writeInputTiming(*p->Video, c);
        AvUapiRegSetBit(c, 0x14, 0x00, 1, 1);
    }
    b->Update = 0;
}

/* Formats with input equalisation: the 3-bit setting is stepped on while
 * the timing does not lock, or has not for 101 passes. */
uint8_t equaliseInput(AvPort *p, uint32_t c, uint8_t t) {
    AvRxStatus *rx = p->RxStatus;
    if (!p->ParallelIn->PllLocked) {
        AvUapiRegSetBits(c, 0x14, 0x27, 4, 7, 0xC);
        return t;
    }
    t = AvUapiRegBit(c, 0x14, 0x17, 7);
    uint8_t x = AvUapiRegBits(c, 0x14, 0x27, 4, 7);
    if (!(x & 0x08)) {
        rx->HpdCount = 0;
        rx->EqTimer = 0;
        AvUapiRegSetBits(c, 0x14, 0x27, 4, 7, 0xC);
        AvUapiRegPut(c, 0x14, 0x1A, 0xFF);
        AvUapiRegPut(c, 0x14, 0x1B, 0xFF);
    } else if (t == 1) {
        if (rx->EqTimer < kEqSettle) {
            rx->EqTimer++;
            t = 0; /* held back until it has stayed locked */
        }
    } else {
        if (rx->HpdCount < 255) rx->HpdCount++;
        if (rx->HpdCount > kEqPassesMax || rx->Stable != t) {
            rx->HpdCount = 0;
            rx->EqTimer = 0;
            uint8_t nx = uint8_t((((x + 1) * 16) & 0x70) | 0x80);
            AvUapiRegSetBits(c, 0x14, 0x27, 4, 7, uint8_t(nx >> 4));
            AvUapiPrintf("Port %d: x7 EQ = %x", p->Index, nx);
        }
    }
    return t;
}

} // namespace

AvStatus AvUapiParOut(AvPort *port) {
    AvParallelBlock *b = port ? port->ParallelOut : nullptr;
    if (!b) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    if (b->Update == 1) programOutput(port, c);

    AvPort *u = AvUapiFindUpstream(port);
    if (!u || (u->Type != AvPortHdmiRx && u->Type != AvPortInternalSource)) {
        b->PllLocked = 0;
        return AvOk;
    }
    if (u->RxStatus && u->RxStatus->Stable == 1) {
        if (AvUapiRegBit(c, 0x06, 0x8C, 7) == 1) {
            if (b->PllLocked == 0) {
                AvUapiPrintf("Port %d: Reset Tx PAR Interface", port->Index);
                static const uint8_t kResetSteps[] = {0x80, 0xC0, 0xE0, 0x00};
                for (uint8_t v : kResetSteps) AvUapiRegPut(c, 0x14, 0x02, v);
            }
            b->PllLocked = 1;
            return AvOk;
        }
        AvUapiCheckClockDiff(port);
    }
    b->PllLocked = 0;
    return AvOk;
}

AvStatus AvUapiParIn(AvPort *port) {
    AvParallelBlock *b = port ? port->ParallelIn : nullptr;
    if (!b || !port->RxStatus || !port->Video) return AvInvalid;
    AvRxStatus *rx = port->RxStatus;
    AvVideoInfo *v = port->Video;
    uint32_t c = AvUapiChipOf(port);
    if (b->Update == 1) programInput(port, c);

    uint8_t locked = 0;
    if (AvUapiRegBit(c, 0x06, 0x8C, 7) == 1) {
        if (AvUapiRegBit(c, 0x06, 0x9B, 3) == 1)
            locked = 1;
        else
            AvUapiRegPulse(c, 0x06, 0x86, 0);
    }
    if (!locked) {
        v->TmdsFreq = 0;
        AvUapiCheckClockDiff(port);
    } else if (b->PllLocked == 0) {
        AvUapiRegPulse(c, 0x00, 0xF5, 2);
        uint16_t f = uint16_t(AvUapiRegField(c, 0x06, 0x90, 3, 18) >> 8);
        v->TmdsFreq = f;
        AvUapiPrintf("Port %d: Clock Pin Frequency = %d", port->Index, f);
    }
    if (b->PllLocked == 1 && !locked) AvUapiPrintf("Port %d: PAR PLL Unlock", port->Index);
    b->PllLocked = locked;
    rx->ClockLock = locked;
    rx->EqDone = locked;

    uint8_t t = 0;
    if (b->PllLocked == 1 && AvUapiRegBit(c, 0x03, 0x3F, 1) == 1) {
        if (AvUapiRegBit(c, 0x03, 0x3F, 0) == 1)
            t = 1;
        else
            AvUapiRegPulse(c, 0x03, 0x3F, 2);
    }
    if ((ParallelFormatRowOf(b->Format).e0 & 7) == 7) t = equaliseInput(port, c, t);
    if (rx->Stable != t) AvUapiPrintf("Port %d: Timing Lock State = %d", port->Index, t);
    rx->Stable = rx->InputLock = rx->DeLock = rx->VsyncLock = t;
    return AvOk;
}
