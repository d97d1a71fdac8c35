/*
 * The input equaliser. EqTimer counts the run: 0 a run is to be started, 1
 * a run is under way and is judged at the next step, 2 the lanes passed
 * (the step after that sets EqDone). A lane's eye is judged by its score
 * (raw / 60, at most 100) and its width, against stricter limits while the
 * lane runs on the boosted setting (register 0x0E at 1).
 */
#include "hdmi/chip/uapi_eq.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_reg.h"

namespace {

const uint8_t kLanePage[3] = {0x27, 0x28, 0x29};

struct ClockBand {
    uint16_t below; /* the band holds clocks below this, in MHz */
    AvUapiEqSettings settings;
};
// clang-format off
const ClockBand kBands[] = {
    {60,     {{0x00, 0x07, 0x01, 0x01, 0x01}}},
    {170,    {{0x03, 0x07, 0x01, 0x01, 0x03}}},
    {250,    {{0x03, 0x07, 0x01, 0x01, 0x0F}}},
    {470,    {{0x03, 0x81, 0x01, 0x01, 0x0F}}},
    {0xFFFF, {{0x03, 0x81, 0x01, 0x81, 0x0F}}},
};
const AvUapiEqSettings kEnhancedManual = {{0x81, 0x07, 0x81, 0x81, 0x01}};
const AvUapiEqSettings kEnhanced = {{0x81, 0x81, 0x81, 0x81, 0x01}};
// clang-format on

struct Judgement {
    int good;      /* lanes that passed */
    bool enhanced; /* restart in the enhanced mode */
    bool manual;   /* ... with the manual settings */
    bool ended;    /* the step ends without a new run */
    uint16_t score[3];
    uint8_t width[3];
};

/* Judges the lanes of the run under way; may send EqTimer back to 0. */
Judgement judgeLanes(AvPort *port) {
    uint32_t c = AvUapiChipOf(port);
    AvRxStatus *rx = port->RxStatus;
    Judgement j = {};
    for (int lane = 0; lane < 3; lane++) {
        uint8_t page = kLanePage[lane];
        if (AvUapiRegGet(c, page, 0x20) != 0x10) {
            /* Not finished: switch the boost on once and try again enhanced. */
            if (AvUapiRegBit(c, 0x00, 0xB6, 0) == 0) {
                AvUapiRegSetBit(c, 0x00, 0xB6, 0, 1);
                rx->EqTimer = 0;
                j.enhanced = true;
            }
            continue;
        }
        uint8_t be[2];
        AvUapiRegRead(c, page, 0x92, be, 2);
        uint16_t raw = uint16_t(be[0] << 8 | be[1]);
        uint8_t width = AvUapiRegGet(c, page, 0x96);
        j.score[lane] = raw <= 6000 ? uint16_t(raw / 60) : 100;
        j.width[lane] = width;
        uint8_t boost = AvUapiRegGet(c, page, 0x0E);
        if (AvUapiRegGet(c, page, 0x3A) == 1) {
            if (boost == 0x81 && AvUapiRegBit(c, 0x00, 0xB6, 0) == 1) {
                AvUapiRegSetBit(c, 0x00, 0xB6, 0, 0);
                j.ended = true;
                return j;
            }
            rx->EqTimer = 0;
            j.enhanced = true;
            continue;
        }
        bool fails = boost == 1 ? raw <= 3000 || width <= 12 : raw <= 1200 || width <= 8;
        if (fails) {
            rx->EqTimer = 0;
            j.enhanced = true;
            j.manual = boost == 1;
            return j;
        }
        j.good++;
    }
    return j;
}

void startRun(AvPort *port, const Judgement &j) {
    uint32_t c = AvUapiChipOf(port);
    AvRxStatus *rx = port->RxStatus;
    AvUapiEqSettings set = AvUapiRxEqSettings(port->Video->TmdsMeasured, j.enhanced, j.manual);
    if (port->HwUnit != -1 && j.enhanced && !j.manual) {
        /* The settings in force are page 0x27's (the lane pages mirror
         * them): an enhanced run that would repeat them flips the SCDC
         * setting instead of trying the same thing again. */
        uint8_t now[4];
        AvUapiRegRead(c, 0x27, 0x0C, now, 4);
        if (now[0] == set.s[0] && now[1] == set.s[1] && now[2] == set.s[2] && now[3] == set.s[3]) {
            uint8_t scdc = AvUapiRegGet(c, 0x20, 0xD9) == 0xF0 ? 0xA0 : 0xF0;
            AvUapiRegPut(c, 0x20, 0xD9, scdc);
            AvUapiPrintf("Port Rx %d: Manual SCDC = %x", port->Index, scdc);
        }
    }
    AvUapiRegPut(c, 0x27, 0x3F, 0x22);
    if (port->HwUnit != -1 && (!j.enhanced || j.manual)) AvUapiRegPut(c, 0x20, 0xD9, 0x00);
    AvUapiRxEqStart(port);
    AvUapiRegPut(c, 0x27, 0x3F, 0x32);
    AvUapiRegWrite(c, 0x27, 0x0C, set.s, 4);
    AvUapiRegPut(c, 0x27, 0x61, set.s[4]);
    if (j.enhanced)
        AvUapiPrintf("Port Rx %d: Restart Adaptive EQ in Enhanced Mode", port->Index);
    else
        AvUapiPrintf("Port Rx %d: Reset Adaptive EQ in Fast Mode", port->Index);
    AvUapiRegPut(c, 0x27, 0x3F, 0x33);
    rx->EqTimer = 1;
}

} // namespace

AvUapiEqSettings AvUapiRxEqSettings(uint16_t tmds_mhz, bool enhanced, bool manual) {
    if (enhanced) return manual ? kEnhancedManual : kEnhanced;
    for (const ClockBand &b : kBands) {
        if (tmds_mhz < b.below) return b.settings;
    }
    return kBands[sizeof kBands / sizeof kBands[0] - 1].settings;
}

AvStatus AvUapiRxEqStart(AvPort *port) {
    AvUapiRegPut(AvUapiChipOf(port), 0x27, 0x03, 0x03);
    return AvOk;
}

AvStatus AvUapiRxAdaptiveEq(AvPort *port, uint8_t restart) {
    AvRxStatus *rx = port->RxStatus;
    if (!rx || !port->Video) return AvInvalid;
    if (!restart && rx->EqDone == 1) return AvOk;
    if (restart) {
        rx->EqTimer = 0;
        rx->EqDone = 0;
    }
    Judgement j = {};
    if (rx->EqTimer == 1) {
        j = judgeLanes(port);
        if (j.ended) return AvOk;
    } else if (rx->EqTimer >= 2) {
        j.good = 3;
    }
    uint32_t c = AvUapiChipOf(port);
    if (j.good == 3) {
        if (rx->EqTimer == 1) {
            for (int lane = 0; lane < 3; lane++) {
                AvUapiPrintf("Lane %d eye score  = %d", lane, j.score[lane]);
                AvUapiPrintf("Lane %d eye width  = %d", lane, j.width[lane]);
            }
            AvUapiRegSetBit(c, 0x20, 0x22, 2, 1);
            AvUapiRegPulse(c, 0x22, 0x48, 7);
        }
        if (rx->EqTimer < 2) {
            rx->EqTimer++;
            AvUapiPrintf("Port Rx %d: EQ Timer = %d", port->Index, rx->EqTimer);
        } else {
            AvUapiRegSetBit(c, 0x03, 0x38, 2, 1);
            AvUapiRegSetBit(c, 0x03, 0x38, 6, 1);
            rx->EqDone = 1;
        }
    } else if (rx->EqTimer != 0) {
        return AvOk; /* the run goes on */
    }
    if (rx->EqTimer == 0) startRun(port, j);
    return AvOk;
}
