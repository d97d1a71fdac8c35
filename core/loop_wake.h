/*
 * The main loop's wake-up. The receive threads raise it when they have put
 * bytes into a control channel's ring; the main loop waits on it instead of
 * sleeping blind, so a request is served when it arrives rather than when
 * the turn's sleep ends.
 *
 * Until LoopWake_Init has run the wait is a plain sleep and raising does
 * nothing (unit tests that drive the loop without it keep its old rhythm).
 */
#pragma once

#include <cstdint>

/* Once, before the receive threads start; a later call does nothing. */
void LoopWake_Init();
/* Any thread: bytes arrived. A store, and a call into the kernel only when
 * the loop sleeps. */
void LoopWake_Raise();
/* Main thread: waits until raised or timeout_us passed, and takes the raise
 * back. 1 when raised, 0 on time-out. */
int LoopWake_Wait(uint32_t timeout_us);

/* Back to the state before LoopWake_Init (tests). */
void LoopWake_ResetState();
