/*
 * What the rest of mixcore reads from and asks of the HDMI stack: the
 * timing and lock of each HDMI input (input chips 0..4) and the controls
 * that restart plug state machines or request a hot-plug cycle.
 *
 * The main thread calls these without the device lock: getters read single
 * fields that the service thread writes (a value from before or after a
 * pass), controls write single state bytes that the port's next turn takes
 * up. The controls that cause register traffic take the device lock. An
 * index outside the range, or a stack that is not up, reads as "no input"
 * (0, and format 127) and is ignored by the controls.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

const uint8_t GsvFormatNoInput = 127;

uint16_t GsvGetHtotal(uint8_t i);
uint16_t GsvGetVtotal(uint8_t i);
uint16_t GsvGetHactive(uint8_t i);
uint16_t GsvGetVactive(uint8_t i);
uint16_t GsvGetRefresh(uint8_t i);
uint16_t GsvGetHsync(uint8_t i);
uint16_t GsvGetVsync(uint8_t i);
uint16_t GsvGetTmdsClock(uint8_t i);
uint8_t GsvGetHPolarity(uint8_t i);
uint8_t GsvGetVPolarity(uint8_t i);
/* Bit 1 vertical, bit 0 horizontal polarity positive. */
uint8_t GsvGetSyncPolarity(uint8_t i);
uint8_t GsvGetInterlace(uint8_t i);
uint8_t GsvIsInputLocked(uint8_t i);
uint8_t GsvGetColorSpace(uint8_t i);
uint8_t GsvGetAudioRate(uint8_t i);
/* The input's audio block; none for a bad index or a stack that is down. */
const AvAudioInfo *GsvGetAudioInfo(uint8_t i);
/* The video format index of the input; 127 while it is not locked. */
uint8_t GsvGetInputFormat(uint8_t i);
/* Runs the chip layer's timing measurement of the input (service thread). */
void GsvMeasureTiming(uint8_t i);

/* Relinks input chip i's route (service thread). */
AvStatus GsvUpdateRoute(uint8_t i);
/* One whole register byte of a chip (0..6), under the device lock. */
AvStatus GsvWriteReg(uint8_t chip, uint8_t page, uint8_t offset, uint8_t value);
uint8_t GsvReadReg(uint8_t chip, uint8_t page, uint8_t offset);
/* 1 (and "rx audio != tx audio") when the sample rates differ; the first
 * rate is then copied into the second record. */
int GsvCompareAudio(const AvAudioInfo *rx, AvAudioInfo *tx);
uint32_t GsvGetConst30();
void GsvNullHook(uint32_t arg);

/* Output chip j's HDMI output renegotiates (PlugTx back to Default). */
void GsvResetTxPlug(uint8_t j);
/* Input chip i's HDMI input starts over (PlugRx back to Default). */
void GsvResetRxPlug(uint8_t i);
/* 1 receiver port reset, 2 write the input EDID again, 3 receiver power
 * down; other values nothing. */
void GsvRxPlugEvent(uint8_t i, uint8_t event);
/* The input pulls its hot-plug line low and raises it again. */
void GsvRequestRxHpdToggle(uint8_t i);
