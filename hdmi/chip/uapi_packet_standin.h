/*
 * The receiver's event flags and the packet memory on both sides of a
 * chip, as the relay uses them. Stand-ins until the chip layer's packet
 * module takes their place: no event is collected, no packet content is
 * read and nothing is written, so the relay runs on its masks alone.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* One byte per event of an HDMI input's video side, 1 = event. */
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
    uint8_t Spare11;
    uint8_t AudSampChg;
    uint8_t AudPrtyErr;
    uint8_t AudIfValid;
    uint8_t AcpValid;
};
static_assert(sizeof(AvAudioInterrupt) == 16, "AvAudioInterrupt layout");

AvStatus AvUapiRxGetVideoInt(AvPort *port, AvVideoInterrupt *flags);
AvStatus AvUapiRxClearVideoInt(AvPort *port, const AvVideoInterrupt *flags);
AvStatus AvUapiRxGetAudioInt(AvPort *port, AvAudioInterrupt *flags);
AvStatus AvUapiRxClearAudioInt(AvPort *port, const AvAudioInterrupt *flags);
AvStatus AvUapiRxNoOp3(AvPort *port, const AvVideoInterrupt *flags);
AvStatus AvUapiRxNoOp(AvPort *port);
AvStatus AvUapiRxAudioIntAction(AvPort *port, const AvAudioInterrupt *flags);
/* One received packet of `type` into buf (at least 31 bytes). */
AvStatus AvUapiRxReadPacket(AvPort *port, uint32_t type, uint8_t *buf);
AvStatus AvUapiRxReadN(AvPort *port);
/* Writes a packet into the output's memory and enables it (or not). */
AvStatus AvUapiTxWritePacket(AvPort *port, uint32_t type, uint8_t *buf, uint8_t enable);
