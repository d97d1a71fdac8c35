/*
 * The processing block's handlers. Each pass reads back the registers it
 * decides on and writes only what differs, so a steady route costs a few
 * reads per pass. The timing generator takes a copy of the input's
 * measured timing only where the block cannot derive it from a VIC it
 * knows; it counts horizontal values in pixels (doubled for a 4:2:0 input
 * that the Scaler widens) and vertical ones in lines, where the receiver
 * measures half-lines.
 */
#include "hdmi/chip/uapi_process.h"

#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_csc.h"
#include "hdmi/chip/uapi_dev.h"
#include "hdmi/chip/uapi_reg.h"

#include <cstring>

namespace {

const uint8_t kYcc420 = 3;
const uint8_t kClockIdle = 5;
const uint16_t kScalerFullClockBelowMhz = 150;

struct ScalerRow {
    uint8_t in_vic;
    AvScalerMode m;
};
// clang-format off
const ScalerRow kScalerModes[] = {
    {5,   {16, 16}},  {6,   {2, 2}},    {7,   {2, 2}},
    {20,  {31, 31}},  {21,  {17, 17}},  {22,  {17, 17}},
    {93,  {93, 32}},  {103, {93, 32}},  {94,  {94, 33}},  {104, {94, 33}},
    {95,  {95, 34}},  {105, {95, 34}},  {96,  {96, 31}},  {106, {96, 31}},
    {97,  {97, 16}},  {107, {97, 16}},  {98,  {98, 32}},  {99,  {99, 33}},
    {100, {100, 34}}, {101, {101, 31}}, {102, {102, 16}},
    {114, {93, 111}}, {116, {93, 111}}, {115, {98, 111}},
    {117, {96, 64}},  {119, {96, 64}},  {118, {97, 63}},  {120, {97, 63}},
    {218, {101, 64}}, {219, {102, 63}},
};
const uint8_t kNativeVics[] = {
    31, 75, 33, 73, 64, 77, 16, 76, 34, 74, 63, 78, 96, 106, 94, 104, 97, 107, 95, 105,
    101, 99, 102, 100, 1, 2, 3, 48, 49, 56, 57, 4, 69, 47, 71, 19, 68, 41, 70, 17,
    18, 42, 43, 52, 53, 32, 72, 93, 103, 98,
};
// clang-format on
static_assert(sizeof kNativeVics == 50, "native VIC list");

enum Transform : uint8_t { kAsIs, kShift, kHalf, kHalfUp };
struct TimingField {
    uint8_t from; /* page 0x20 */
    uint8_t bits; /* of the measured field */
    Transform how;
    uint8_t to; /* page 0x12, 13 bits */
};
// clang-format off
const TimingField kFields[] = {
    {0x0C, 13, kShift,  0x54}, /* active pixels */
    {0x26, 14, kShift,  0x52}, /* total pixels */
    {0x28, 13, kShift,  0x56},
    {0x2A, 13, kShift,  0x58},
    {0x2C, 13, kShift,  0x5A},
    {0x2E, 14, kHalf,   0x5C}, /* total lines */
    {0x0E, 13, kAsIs,   0x5E}, /* active lines */
    {0x32, 14, kHalf,   0x60},
    {0x36, 14, kHalf,   0x62},
    {0x3A, 14, kHalfUp, 0x64}, /* an odd count of half-lines rounds up */
};
// clang-format on
const uint8_t kTimingBits = 13;

uint32_t transformed(uint32_t v, Transform how, uint8_t shift) {
    switch (how) {
    case kShift: return v << shift;
    case kHalf: return v / 2;
    case kHalfUp: return (v + 1) / 2;
    default: return v;
    }
}

bool isInput(const AvPort *s) {
    return s && s->Type == AvPortHdmiRx && s->RxStatus && s->Video;
}

/* An attached HDMI input whose signal is stable. */
bool stableInput(const AvPort *s) {
    return isInput(s) && s->HwUnit != -1 && s->RxStatus->Stable == 1;
}

bool lockedInput(const AvPort *s) {
    return isInput(s) && s->RxStatus->InputLock == 1;
}

bool active(const AvPort *p) {
    return AvUapiGetProcessingSlot(p->Device) == p && p->FirstVideoSink;
}

/* The source's timing against a block's 22-byte copy of Vic..HBack. */
bool timingDiffers(const AvVideoInfo &src, const uint8_t *copy) {
    AvVideoInfo held;
    memset(&held, 0, sizeof held);
    memcpy(reinterpret_cast<uint8_t *>(&held) + AvTimingCopyOffset, copy, AvTimingCopyBytes);
    return src.Hactive != held.Hactive || src.Vactive != held.Vactive ||
           src.Htotal != held.Htotal || src.Vtotal != held.Vtotal || src.Hsync != held.Hsync ||
           src.Vsync != held.Vsync || src.HBack != held.HBack || src.VBack != held.VBack;
}

/* Copies the timing into the generator once it differs from the block's
 * copy, and keeps the new copy. */
void followTiming(AvPort *p, uint8_t *copy) {
    const AvVideoInfo &v = *p->VideoSource->Video;
    if (!timingDiffers(v, copy)) return;
    AvUapiCopyTiming(p);
    memcpy(copy, reinterpret_cast<const uint8_t *>(&v) + AvTimingCopyOffset, AvTimingCopyBytes);
}

void setClock(uint32_t c, uint8_t mode) {
    AvUapiRegUpdateBits(c, 0x01, 0x01, 0, 2, mode);
}

/* A port without its part in the block takes the clock back to idle, but
 * only from the modes it sets itself (lo..hi), so it never undoes the
 * other port's. */
void idleClock(uint32_t c, uint8_t lo, uint8_t hi) {
    uint8_t mode = AvUapiRegBits(c, 0x01, 0x01, 0, 2);
    if (mode >= lo && mode <= hi) setClock(c, kClockIdle);
}

/* Page 0x12 register 0x78: bits 4-6 and 0-2, both written when either
 * differs. */
void setChroma(uint32_t c, uint8_t hi, uint8_t lo) {
    uint8_t r = AvUapiRegGet(c, 0x12, 0x78);
    if (((r >> 4) & 7) == hi && (r & 7) == lo) return;
    AvUapiRegPut(c, 0x12, 0x78, uint8_t((r & 0x88) | hi << 4 | lo));
}

/* The processing conversion towards a parallel output below the Scaler. */
void scalerCsc(AvPort *p, const AvPort *s) {
    AvPort *par = nullptr;
    AvPort *leaf = nullptr;
    while (AvNextVideoLeaf(p, leaf, &leaf) == AvOk) {
        if (leaf->Type == AvPortLogicVideoTx && leaf->Video) par = leaf;
    }
    if (!par || !lockedInput(s)) return;
    uint32_t in = s->Video->InColorimetry;
    if (in == 0x17 || in == 0x1B) in = 0x01;
    const AvVideoInfo &sink = *par->Video;
    uint32_t out;
    if (p->Scaler->InColorSpace == kYcc420 || sink.ColorSpace == 15)
        out = in;
    else if (sink.InColorimetry == AvColorimetryNotSet)
        out = sink.ColorSpace == 0 ? 0x40 : 0x02;
    else
        out = sink.InColorimetry;
    AvUapiSetProcessCsc(p, in, out);
}

} // namespace

AvScalerMode AvUapiScalerModeOf(uint8_t in_vic) {
    for (const ScalerRow &r : kScalerModes)
        if (r.in_vic == in_vic) return r.m;
    return AvScalerMode{0, 0};
}

bool AvUapiIsNativeVic(uint8_t vic) {
    for (uint8_t v : kNativeVics)
        if (v == vic) return true;
    return false;
}

AvStatus AvUapiCopyTiming(AvPort *port) {
    if (!port) return AvInvalid;
    const AvPort *s = port->VideoSource;
    if (!s || s->Type != AvPortHdmiRx || s->HwUnit == -1) return AvOk;
    uint32_t c = AvUapiChipOf(port);
    uint8_t shift = 0;
    if (port->Type == AvPortScaler && AvUapiRegBit(c, 0x22, 0x19, 6) == 1 &&
        AvUapiRegBits(c, 0x24, 0x01, 5, 7) == kYcc420)
        shift = 1;
    for (const TimingField &f : kFields) {
        uint32_t v = transformed(AvUapiRegField(c, 0x20, f.from, 2, f.bits), f.how, shift);
        v &= (1u << kTimingBits) - 1;
        if (AvUapiRegField(c, 0x12, f.to, 2, kTimingBits) != v)
            AvUapiRegSetField(c, 0x12, f.to, 2, kTimingBits, v);
    }
    return AvOk;
}

AvStatus AvUapiScaler(AvPort *port) {
    AvScalerBlock *b = port ? port->Scaler : nullptr;
    if (!b) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    if (!active(port)) {
        idleClock(c, 2, 4);
        return AvOk;
    }
    const AvPort *s = port->VideoSource;
    AvScalerMode m = AvUapiScalerModeOf(b->InVic);
    if (AvUapiRegGet(c, 0x12, 0x66) != m.mode) {
        b->OutVic = m.out_vic;
        AvUapiRegPut(c, 0x12, 0x66, m.mode);
    }

    /* A VIC the Scaler does not scale passes straight through. */
    uint8_t pass = isInput(s) && m.mode == 0 && s->RxStatus->Stable == 1 ? 1 : 0;
    if (AvUapiRegBit(c, 0x12, 0x82, 0) != pass) {
        AvUapiRegSetBit(c, 0x12, 0x82, 0, pass);
        AvUapiRegSetBits(c, 0x12, 0x82, 1, 2, pass);
    }
    if (stableInput(s) && m.out_vic == 0) followTiming(port, b->Timing);

    uint8_t want = b->InColorSpace == kYcc420 ? 2 : 3;
    if (lockedInput(s)) {
        if (s->Video->Interlace)
            want = 4;
        else if (s->Video->TmdsFreq < kScalerFullClockBelowMhz)
            want = 5;
    }
    setClock(c, want);
    setChroma(c, b->InColorSpace == kYcc420 ? 4 : 0, 0);
    scalerCsc(port, s);
    return AvOk;
}

AvStatus AvUapiColor(AvPort *port) {
    AvColorBlock *b = port ? port->Color : nullptr;
    if (!b) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    if (!active(port)) {
        idleClock(c, 0, 1);
        return AvOk;
    }
    AvUapiRegUpdateBits(c, 0x12, 0x66, 0, 7, b->Vic);
    AvUapiSetProcessCsc(port, b->InColorimetry, b->OutColorimetry);

    bool in420 = b->InColorSpace == kYcc420;
    bool out420 = b->OutColorSpace == kYcc420;
    setClock(c, in420 == out420 ? kClockIdle : out420 ? 1 : 0);
    if (out420 && !in420)
        setChroma(c, 0, 3);
    else if (in420 && !out420)
        setChroma(c, 4, 0);
    else
        setChroma(c, 0, 0);

    /* Towards or from 4:2:0 the generator needs the timing, unless the
     * block knows the VIC's. */
    uint8_t t = in420 != out420 && !AvUapiIsNativeVic(b->Vic) ? 1 : 0;
    AvUapiRegUpdateBits(c, 0x12, 0x68, 0, 0, t);
    if (t && stableInput(port->VideoSource)) followTiming(port, b->Timing);
    return AvOk;
}

AvStatus AvUapiWriteTableEntry(AvPort *port, uint8_t slot, uint8_t tag, const uint8_t *data) {
    if (!port || !data) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    uint8_t base = uint8_t(5 * slot + 114);
    uint8_t cmd = uint8_t(tag * 4);
    AvUapiRegPut(c, 0x15, uint8_t(base + 4), cmd);
    for (uint8_t k = 0; k < 4; k++) AvUapiRegPut(c, 0x15, uint8_t(base + k), data[k]);
    AvUapiRegPut(c, 0x15, uint8_t(base + 4), uint8_t(cmd | 2));
    AvUapiRegPut(c, 0x15, uint8_t(base + 4), cmd);
    return AvOk;
}
