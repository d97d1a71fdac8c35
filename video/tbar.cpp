/*
 * The T-bar's manual transition; see tbar.h.
 *
 * The panel reports the bar in coarse steps, so the FPGA is not written
 * each position as it comes: each one sets a target, and the main loop
 * moves the written position toward it in steps proportional to the time
 * elapsed, over at least 200 ms. A step that rounds to nothing leaves the
 * step time alone, so slow moves still get there.
 *
 * The FPGA toggles its ping-pong bit when manual mode ends past the start,
 * so the release always runs the bus exchange, and runs it a second time
 * when the bar came back below 50: the records then end as they were and
 * still agree with the layers. A release outside T-bar mode (a stray panel
 * frame, a host's end request) has no transition behind it and changes no
 * record.
 */
#include "video/tbar.h"

#include "audio/audio_mix.h"
#include "core/fpga_regs.h"
#include "core/fpga_trans.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/layout.h"
#include "video/take.h"
#include "video/take_effects.h"

#include <algorithm>
#include <cstdio>

enum : uint32_t {
    TBAR_CUT_JUMP_ABOVE = 1020, /* a cut on the bar jumps past this */
    TBAR_START_STEP = 40,
    TBAR_CUT_SETTLE_MS = 50,
    TBAR_END_SETTLE_MS = 50,
    TBAR_AUDIO_MS = 50,
};

/* Register 0x011: the transition is done, or the manual mix or wipe has
 * settled. */
constexpr uint32_t kManualSettled = FPGA_STATUS_DONE | FPGA_STATUS_EXIT_MIX | FPGA_STATUS_EXIT_WIPE;

static ManualTakeState s;

ManualTakeState Tbar_GetState() {
    return s;
}

void Tbar_ResetState() {
    s = ManualTakeState{};
}

static bool previewMode() {
    return GetUserSetting()->previewMode != 0;
}

static uint8_t effectMode() {
    return GetUserSetting()->effectMode;
}

void writeManualAlpha(uint32_t p) {
    s.current = p;
    uint8_t code = effectMode();
    if (code == EFFECT_CUT || code == EFFECT_MIX || code == EFFECT_DIP) {
        FPGA_SetManualMixLevel(p);
        return;
    }
    WipeTravel t = getTbarTravel(code, GetOutputWidth(), GetOutputHeight());
    FPGA_SetManualPosH(uint32_t((uint64_t(p) * t.horizontal + 1023) / 1024));
    FPGA_SetManualPosV(uint32_t((uint64_t(p) * t.vertical + 1023) / 1024));
}

/* A new ramp toward the target: at least 200 ms, half a ms per position. */
static void startRamp() {
    uint16_t d = uint16_t(s.current > s.target ? s.current - s.target : s.target - s.current);
    setTbarWipeSteps(d);
    s.remaining = uint16_t(std::max<uint32_t>(d / 2u, TBAR_RAMP_MIN_MS));
}

static void startManualTake(uint32_t p) {
    uint8_t code = effectMode();
    /* A cut on the bar runs as a mix. */
    SetupEffectSwitchMode(code == EFFECT_CUT ? uint8_t(EFFECT_MIX) : code);
    writeManualAlpha(p);
    s.target = uint16_t(p);
    startRamp();
    setEffectWindow();
    FPGA_SetWipeStepH(TBAR_START_STEP);
    FPGA_SetWipeStepV(TBAR_START_STEP);
    FPGA_SetManualMode(1);
    s.lastStep = s.lastTick = Sys_GetTickMs();
}

int SetManualTakeStart() {
    printf("%s\r\n", "SetManualTakeStart");
    if (!previewMode()) return 0;
    s.active = 1;
    startManualTake(0);
    if (effectMode() == EFFECT_CUT) Sys_DelayMs(TBAR_CUT_SETTLE_MS);
    return 1;
}

void SetManualAlpha(uint32_t position) {
    printf("%s--value=%d\r\n", "SetManualAlpha", int(position));
    if (!previewMode()) return;
    if (effectMode() != EFFECT_CUT) {
        s.target = uint16_t(std::min<uint32_t>(position, TBAR_FULL));
        startRamp();
    } else if (position > TBAR_CUT_JUMP_ABOVE) {
        /* The target stays within the bar's range whatever the peer sent. */
        s.target = TBAR_FULL;
        s.remaining = 0;
        writeManualAlpha(TBAR_FULL);
    }
}

uint16_t Live_GetManualAlpha() {
    return s.target;
}

uint8_t Live_IsManualTakeActive() {
    return s.active;
}

int Live_UpdateManualAlpha() {
    uint32_t now = Sys_GetTickMs();
    if (!Sys_IsElapsed(s.lastTick, TBAR_SERVICE_MS)) return 1;
    s.lastTick = now;
    if (s.remaining == 0) return 0;
    int32_t d = int32_t(s.target) - int32_t(s.current);
    if (d == 0) {
        s.remaining = 0;
        writeManualAlpha(s.current);
        return 0;
    }
    uint32_t e = std::min<uint32_t>(now - s.lastStep, s.remaining);
    int32_t step = int32_t(e) * d / int32_t(s.remaining);
    if (step != 0) {
        s.remaining = uint16_t(s.remaining - e);
        s.lastStep = now;
        writeManualAlpha(uint32_t(int32_t(s.current) + step));
    }
    return 1;
}

/* The ramp runs out, the FPGA settles (at most 1500 ms, busy), manual mode
 * ends, and routing and records follow as after a take. */
static void tbarEnd() {
    uint32_t start = Sys_GetTickMs();
    bool finished = false;
    while (!Sys_IsElapsed(start, TBAR_END_WAIT_MS)) {
        Live_UpdateManualAlpha();
        uint32_t status = FPGA_ReadReg(FPGA_REG_TRANS_STATUS);
        if (s.remaining == 0 && (status & kManualSettled) != 0) {
            finished = true;
            break;
        }
    }
    printf(finished ? "exit tbar finished\r\n" : "exit tbar time out\r\n");
    Sys_DelayMs(TBAR_END_SETTLE_MS);
    FPGA_SetManualMode(0);
    Sys_DelayMs(TBAR_END_SETTLE_MS);
    setTakeRouting();
    finishTake();
}

void Live_ExitTbarMode() {
    printf("FPGA EXIT T-BAR MODE\r\n");
    if (!previewMode()) return;
    Timer_Cancel(Audio_SetDirty);
    if (s.active) {
        tbarEnd();
        s.active = 0;
        if (s.target < TBAR_BACK_BELOW) finishTake();
    }
    Timer_Start(Audio_SetDirty, TBAR_AUDIO_MS);
}
