/*
 * Stand-ins for the transmitter's colour side (see the header).
 */
#include "hdmi/chip/uapi_csc_standin.h"

// clang-format off
AvStatus AvUapiTxSetYccFlag(AvPort *) { return AvOk; }
AvStatus AvUapiTxSetDviCsc(AvPort *) { return AvOk; }
uint8_t AvUapiVicAspect(uint8_t) { return 0; }
// clang-format on
