/*
 * Device start of a chip: the reset pulse, the start script, the main PLL
 * calibration, the equaliser script and the per-chip processing slot. Run
 * once per chip while the board is built, before the service thread runs.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* One start-script row: a whole byte to a register of a page. A page of
 * 0xFF ends the script. */
struct AvUapiScriptRow {
    uint8_t page;
    uint8_t reg;
    uint8_t value;
};
/* One equaliser-script row on page 0x27; a register above 254 ends it. */
struct AvUapiEqScriptRow {
    uint8_t reg;
    uint8_t value;
};
extern const AvUapiScriptRow AvUapiStartScript[];
extern const AvUapiEqScriptRow AvUapiEqScript[];

/* Starts the device's chip; its Extension then holds the processing slots. */
AvStatus AvUapiInitDevice(AvDevice *dev);
/* Brings the main PLL's calibration reading into its window (five tries). */
void AvUapiCalibratePll(AvDevice *dev);

/* The per-chip processing slot: the Scaler or Color port that was
 * connected last on each chip (none after device start). */
AvPort *AvUapiGetProcessingSlot(const AvDevice *dev);
void AvUapiSetProcessingSlot(const AvDevice *dev, AvPort *port);
