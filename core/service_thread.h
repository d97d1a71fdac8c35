/*
 * The one background service thread (the HDMI chips' service): it runs one
 * pass at a time under the global device lock, a number of passes per
 * wake-up, then pauses. Batching the passes keeps each pass's cadence while
 * waking the thread a fraction as often (a wake-up costs far more than an
 * idle pass). It
 * is stopped only between passes (a stop flag and a join), never cancelled
 * in the middle of a chip transaction, and starting it while it runs stops
 * the running one first, so there is never more than one.
 */
#pragma once

#include <cstdint>

using ServicePass = void (*)();
/* Microseconds to pause after a wake-up's passes. */
using ServicePause = uint32_t (*)();

/* Stops any running service thread, then starts one that runs `passes`
 * passes (each under the lock on its own) per wake-up. 1 started, 0 failed. */
int ServiceThread_Start(ServicePass pass, ServicePause pause, uint32_t passes = 1);
/* Stops the thread after its current pass and waits for it; no-op when none
 * runs. */
void ServiceThread_Stop();
int ServiceThread_IsRunning();
