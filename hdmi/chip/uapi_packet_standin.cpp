/*
 * Stand-ins for the event flags and the packet memory (see the header).
 */
#include "hdmi/chip/uapi_packet_standin.h"

#include <cstring>

// clang-format off
AvStatus AvUapiRxGetVideoInt(AvPort *, AvVideoInterrupt *f) { return memset(f, 0, sizeof *f), AvOk; }
AvStatus AvUapiRxClearVideoInt(AvPort *, const AvVideoInterrupt *) { return AvOk; }
// The record is zeroed before AvOk, so a caller's uninitialised flags never read as events; a null
// record would be written through.
AvStatus AvUapiRxGetAudioInt(AvPort *, AvAudioInterrupt *f) { return memset(f, 0, sizeof *f), AvOk; }
AvStatus AvUapiRxClearAudioInt(AvPort *, const AvAudioInterrupt *) { return AvOk; }
AvStatus AvUapiRxNoOp3(AvPort *, const AvVideoInterrupt *) { return AvOk; }
AvStatus AvUapiRxNoOp(AvPort *) { return AvOk; }
AvStatus AvUapiRxAudioIntAction(AvPort *, const AvAudioInterrupt *) { return AvOk; }
// Succeeds with buf untouched: its bytes stay whatever the caller put there.
AvStatus AvUapiRxReadPacket(AvPort *, uint32_t, uint8_t *) { return AvOk; }
// The only call here that does not return AvOk.
AvStatus AvUapiRxReadN(AvPort *) { return AvError; }
// AvOk comes back whether enable is 0 or 1.
AvStatus AvUapiTxWritePacket(AvPort *, uint32_t, uint8_t *, uint8_t) { return AvOk; }
// clang-format on
