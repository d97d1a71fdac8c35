/*
 * The take engine; see take.h.
 *
 * The FPGA gives no interrupt at the end of a transition, only a done bit,
 * so the wait sleeps through most of the transition time before it polls.
 * A transition that never ends must not hang the device: each wait is
 * bounded, logs its time-out and lets the take complete as if done, since
 * the records have to follow whatever the FPGA now shows.
 */
#include "video/take.h"

#include "audio/audio_mix.h"
#include "core/fpga.h"
#include "core/fpga_layer.h"
#include "core/fpga_regs.h"
#include "core/fpga_trans.h"
#include "core/key_led_keys.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/pvw_pgm.h"
#include "video/take_effects.h"
#include "video/windows.h"

#include <cstdio>

enum : uint32_t {
    STABLE_PASSES = 10,
    STABLE_FIRST_LAYER = 8,
    STABLE_LAST_LAYER = 11,
    POLL_MS = 5,
    LATE_DONE_MS = 300,
    END_DONE_MS = 50,
    REPORT_LAYER_MS = 50,
};

static uint32_t transitionTime() {
    return GetUserSetting()->output[0].transitionTime;
}
static void setTransitionTime(uint32_t ms) {
    GetUserSetting()->output[0].transitionTime = ms;
}

static bool previewMode() {
    return GetUserSetting()->previewMode != 0;
}

static bool takeDone() {
    return (FPGA_ReadReg(FPGA_REG_TRANS_STATUS) & FPGA_STATUS_DONE) != 0;
}

/* Polls the done bit every 5 ms until it is set or `ms` have passed. */
static bool pollDone(uint32_t ms) {
    uint32_t start = Sys_GetTickMs();
    while (!Sys_IsElapsed(start, ms)) {
        if (takeDone()) return true;
        Sys_DelayMs(POLL_MS);
    }
    return takeDone();
}

int checkFpgaLayerStable() {
    int stable = 0;
    for (uint32_t pass = 0; pass < STABLE_PASSES && !stable; pass++) {
        stable = 1;
        for (uint8_t layer = STABLE_FIRST_LAYER; layer <= STABLE_LAST_LAYER; layer++) {
            if (!FPGA_LayerGetStable(layer)) {
                stable = 0;
                break;
            }
            Sys_DelayMs(1);
        }
        if (!stable) Sys_DelayMs(10);
    }
    printf("checkFpgaLayerStable=%d\r\n", stable);
    return stable;
}

void waitFpgaTakeDone() {
    uint32_t T = transitionTime();
    Sys_DelayMs(3 * (T / 5));
    uint32_t start = Sys_GetTickMs();
    bool looked = false;
    while (!Sys_IsElapsed(start, T)) {
        looked = true;
        if (takeDone()) return;
        Sys_DelayMs(POLL_MS);
    }
    if (!looked || takeDone()) return;
    printf("---------------------------!!!!FPGA take time out---1111111111\r\n");
    if (pollDone(LATE_DONE_MS)) return;
    printf("---------------------------!!!!FPGA take time out---22222222222\r\n");
}

void setTakeRouting() {
    if (previewMode())
        FPGA_SetTransRouting(ROUTING_PREVIEW_MODE);
    else
        FPGA_SetTransRouting(Live_ReadPingPong() ? ROUTING_DIRECT_A : ROUTING_DIRECT_B);
}

void setApplyRouting() {
    uint8_t pingPong = Live_ReadPingPong();
    checkFpgaLayerStable();
    if (previewMode())
        FPGA_SetTransRouting(ROUTING_PREVIEW_MODE);
    else
        FPGA_SetTransRouting(pingPong ? ROUTING_DIRECT_B : ROUTING_DIRECT_A);
}

void runFpgaTake() {
    checkFpgaLayerStable();
    setupTakeEffect();
    FPGA_SetTakeStart(1);
    waitFpgaTakeDone();
    FPGA_SetTakeStart(0);
    if (!takeDone() && !pollDone(END_DONE_MS))
        printf("---------------------------!!!!FPGA take end time out---33333333333\r\n");
    setTakeRouting();
}

void runFpgaCut() {
    uint32_t saved = transitionTime();
    setTransitionTime(CUT_MS);
    runFpgaTake();
    setTransitionTime(saved);
}

int TakePreviewToProgram(uint8_t type) {
    printf(">>TakePreviewToProgram>>\r\n");
    if (type == TAKE_CUT || GetUserSetting()->effectMode == EFFECT_CUT)
        runFpgaCut();
    else
        runFpgaTake();
    finishTake();
    /* The selected layer is reported once the buses have settled; the
     * source-border redraw re-arms the same timer. */
    Timer_Start(reportLayerSelectedTimer, REPORT_LAYER_MS);
    Audio_SetDirty();
    return 1;
}

int Live_Take(uint8_t type) {
    switch (type) {
    case TAKE_AUTO:
    case TAKE_CUT: return TakePreviewToProgram(type);
    case TAKE_APPLY: return applyPreviewAll();
    default: return 0;
    }
}

int Live_QuickTake(uint8_t type) {
    uint32_t saved = transitionTime();
    setTransitionTime(QUICK_TAKE_MS);
    int r = Live_Take(type);
    setTransitionTime(saved);
    return r;
}

void Live_SetEffectTime(uint32_t ms) {
    setTransitionTime(ms);
    if (GetMainBoardVersion() == 1) setTimeKeyLed(ms, 1);
}
