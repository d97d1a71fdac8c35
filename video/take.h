/*
 * The take engine: moving the preview bus to programme through an FPGA
 * transition. A take sets the transition up, strobes it, waits for the
 * FPGA's done bit, sets the routing that follows, and then has the bus
 * records follow the FPGA (finishTake). It runs start to end inside one
 * call on the main thread and blocks the main loop for the transition.
 *
 * Take types: 0 a transition with the current effect, 3 a cut, 1 the
 * preview applied without a transition.
 */
#pragma once

#include <cstdint>

enum : uint8_t {
    TAKE_AUTO = 0,
    TAKE_APPLY = 1,
    TAKE_CUT = 3,
};

/* Routing codes of transition register bits 8-11. */
enum : uint8_t {
    ROUTING_PREVIEW_MODE = 6,
    ROUTING_DIRECT_A = 2,
    ROUTING_DIRECT_B = 14,
};

enum : uint32_t {
    QUICK_TAKE_MS = 5,
    CUT_MS = 1,
};

/* 1 when done; 0 for a type other than 0, 1 and 3 (nothing happens). */
int Live_Take(uint8_t type);
/* Live_Take with a 5 ms transition, for the engine's own re-takes. */
int Live_QuickTake(uint8_t type);
/* The take proper, type 0 or 3: transition, then the records. 1. */
int TakePreviewToProgram(uint8_t type);

void runFpgaTake();
/* runFpgaTake with a 1 ms transition. */
void runFpgaCut();
/* Up to 10 passes over mixing layers 8..11 until all read idle; goes on
 * either way. 1 all idle, 0 not. */
int checkFpgaLayerStable();
/* Waits for the done bit about as long as the transition should take,
 * then up to 300 ms more; the take goes on either way. */
void waitFpgaTakeDone();
/* Routing after a take or a T-bar transition. */
void setTakeRouting();
/* Routing when the preview is applied without a take. */
void setApplyRouting();

/* transitionTime := ms. */
void Live_SetEffectTime(uint32_t ms);
