/*
 * Stand-ins for the transmitter's audio (see the header).
 */
#include "hdmi/chip/uapi_audio_standin.h"

// clang-format off
AvStatus AvUapiTxSetAudio(AvPort *) { return AvOk; }
AvStatus AvUapiTxSetN(AvPort *) { return AvOk; }
AvStatus AvUapiTxAudioRecover(AvPort *) { return AvOk; }
// clang-format on
