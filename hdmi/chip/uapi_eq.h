/*
 * The adaptive equaliser of an HDMI input's three TMDS lanes, run as a
 * small state machine from the receiver routine: a run starts with
 * settings chosen by the measured clock, the next step judges every lane's
 * eye, and a third declares the input equalised (EqDone). A failing lane
 * restarts the run in an enhanced mode; an enhanced run that would repeat
 * the settings already in force flips the chip's manual SCDC setting.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* One step; restart 1 drops a finished equalisation and starts over. */
AvStatus AvUapiRxAdaptiveEq(AvPort *port, uint8_t restart);
/* Starts the chip's equaliser on the settings written. */
AvStatus AvUapiRxEqStart(AvPort *port);

/* The five settings of a run: registers 0x0C-0x0F and 0x61 of page 0x27. */
struct AvUapiEqSettings {
    uint8_t s[5];
};
/* The settings for a run: enhanced (manual or not) or by the TMDS clock. */
AvUapiEqSettings AvUapiRxEqSettings(uint16_t tmds_mhz, bool enhanced, bool manual);
