/*
 * The manual transition driven by the T-bar. Grabbing the bar puts the
 * FPGA into manual mode with the current effect; each position received
 * becomes the target of a short smoothing ramp that the main loop moves
 * the FPGA's mix level or wipe position along; releasing the bar waits
 * for the FPGA to settle, leaves manual mode and has the bus records
 * follow, as a take does. Preview mode only. Main thread only.
 */
#pragma once

#include <cstdint>

enum : uint32_t {
    TBAR_FULL = 1024,     /* position at the far end */
    TBAR_BACK_BELOW = 50, /* a release below this went back to the start */
    TBAR_RAMP_MIN_MS = 200,
    TBAR_SERVICE_MS = 5, /* the ramp moves at most this often */
    TBAR_END_WAIT_MS = 1500,
};

/* Not persisted. */
struct ManualTakeState {
    uint8_t active;     /* entered by SetManualTakeStart, left by Live_ExitTbarMode */
    uint32_t current;   /* last position written to the FPGA, 0..1024 */
    uint16_t target;    /* position the ramp moves toward, 0..1024 */
    uint16_t remaining; /* ms left in the ramp; 0: no ramp */
    uint32_t lastStep;  /* tick of the last applied step */
    uint32_t lastTick;  /* tick of the last ramp service */
};

/* 1 when T-bar mode was entered; 0 outside preview mode. */
int SetManualTakeStart();
/* A new target for the ramp; ignored outside preview mode. A cut (effect
 * 4) ignores positions up to 1020 and jumps to the end on a larger one. */
void SetManualAlpha(uint32_t position);
uint16_t Live_GetManualAlpha(); /* the target */
uint8_t Live_IsManualTakeActive();
/* The T-bar released: the end of the manual transition. Ignored outside
 * preview mode; outside T-bar mode it leaves the buses alone. */
void Live_ExitTbarMode();
/* Main loop, every turn: 1 while a ramp runs or when called again within
 * 5 ms, 0 when no ramp runs. */
int Live_UpdateManualAlpha();
/* Position p into the FPGA: the mix level, or the wipe position. */
void writeManualAlpha(uint32_t p);

/* The state (tests). */
ManualTakeState Tbar_GetState();
void Tbar_ResetState();
