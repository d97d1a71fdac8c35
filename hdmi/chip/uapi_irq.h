/*
 * The events an HDMI input raises when its signal or its packets change:
 * collected from the chip's event registers (page 0x03) into two flag
 * records, cleared by writing 1 to the clear bit beside each event, and
 * the chip work the audio events need. What to do about an event is the
 * port actions' and the relay's business; this module only reads, clears
 * and restarts.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstddef>
#include <cstdint>

/* One byte per event of an input's video side, 1 = event. */
struct AvVideoInterrupt {
    uint8_t AvMute;
    uint8_t HdmiModeChg;
    uint8_t DeRegenLck;
    uint8_t VsyncLck;
    uint8_t Vid3dDet;
    uint8_t NewTmds;
    uint8_t BadTmdsClk;
    uint8_t DeepClrChg;
    uint8_t PktErr;
    uint8_t AvIfValid;
    uint8_t SpdValid;
    uint8_t HdrValid;
    uint8_t MsValid;
    uint8_t VsValid;
    uint8_t Isrc1Valid;
    uint8_t Isrc2Valid;
    uint8_t GamutValid;
    uint8_t GcValid;
    uint8_t EmpValid;
};
static_assert(sizeof(AvVideoInterrupt) == 19, "AvVideoInterrupt layout");

/* The audio side's events. */
struct AvAudioInterrupt {
    uint8_t AudChanMode;
    uint8_t InternMute;
    uint8_t CsDataValid;
    uint8_t NChange;
    uint8_t CtsThresh;
    uint8_t AudFifoOv;
    uint8_t AudFifoUn;
    uint8_t AudFifoFlag;
    uint8_t AudioPktErr;
    uint8_t AudModeChg;
    uint8_t AudRateFlag;
    uint8_t Spare11; /* never set */
    uint8_t AudSampChg;
    uint8_t AudPrtyErr;
    uint8_t AudIfValid;
    uint8_t AcpValid;
};
static_assert(sizeof(AvAudioInterrupt) == 16, "AvAudioInterrupt layout");

/* Fills the record (and logs each event); AvNotFound with all flags 0 for
 * a port that is not attached. */
AvStatus AvUapiRxGetVideoInt(AvPort *port, AvVideoInterrupt *flags);
/* The same for audio; AvNotFound also while the input carries no audio.
 * A mode change event refreshes the stream type at once. */
AvStatus AvUapiRxGetAudioInt(AvPort *port, AvAudioInterrupt *flags);
/* Clears the chip's event of every flag that is set. */
AvStatus AvUapiRxClearVideoInt(AvPort *port, const AvVideoInterrupt *flags);
AvStatus AvUapiRxClearAudioInt(AvPort *port, const AvAudioInterrupt *flags);
/* The chip's answers to audio events: the channel-status path set for the
 * stream's format, a mode change acknowledged, and a restart of the
 * audio (served by the receiver routine) for a layout, N or FIFO event. */
AvStatus AvUapiRxAudioIntAction(AvPort *port, const AvAudioInterrupt *flags);
/* The closing call of a video step and the follow-up of an internal
 * mute: the chip needs nothing for either. */
AvStatus AvUapiRxNoOp3(AvPort *port, const AvVideoInterrupt *flags);
AvStatus AvUapiRxNoOp(AvPort *port);
