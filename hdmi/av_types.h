/*
 * The records of the HDMI stack: chips (AvDevice), their ports (AvPort) and
 * the content blocks each port owns. The blocks have fixed byte layouts
 * because the state-machine actions clear and copy them by byte ranges
 * (the 22-byte timing run from Vic to HBack, whole 68- and 40-byte blocks)
 * and the chip layer keeps timing copies at fixed offsets.
 *
 * Every block and state cell lives in the static pool (av_pool.h); the
 * records point into it and hold no pointers of their own.
 */
#pragma once

#include <cstddef>
#include <cstdint>

/* Every kit operation answers one of these. */
typedef int32_t AvStatus;
enum : int32_t {
    AvOk = 0,
    AvError = -1,       /* a chip or bus step failed */
    AvAlreadyDone = -2, /* e.g. a sink EDID that is already read */
    AvNotFound = -3,    /* no source, no further sink, an event without handler */
    AvInvalid = -4,     /* an argument outside its range */
};

typedef uint32_t AvPortType;
enum : uint32_t {
    AvPortHdmiRx = 0,
    AvPortHdmiRxVideo = 1,
    AvPortParIn = 2,
    AvPortLogicVideoRx = 3, /* parallel video from the FPGA */
    AvPortLogicAudioRx = 4, /* audio from the FPGA */
    AvPortHdmiTx = 5,
    AvPortHdmiTxVideo = 6,
    AvPortParOut = 7,
    AvPortScaler = 8,
    AvPortColor = 9,
    AvPortInternalSource = 10,
    AvPortLogicVideoTx = 13, /* parallel video to the FPGA */
    AvPortLogicAudioTx = 14, /* audio to the FPGA */
};
/* Bit masks over the type code: which types carry video, which audio. */
const uint32_t AvVideoPortMask = 0x27EF;
const uint32_t AvAudioPortMask = 0x40B5;
inline bool AvTypeCarriesVideo(uint32_t t) {
    return t < 32 && ((AvVideoPortMask >> t) & 1);
}
inline bool AvTypeCarriesAudio(uint32_t t) {
    return t < 32 && ((AvAudioPortMask >> t) & 1);
}

/* Packets forwarded from inputs to outputs; each has bit (1 << number) in
 * the PacketValid and pending masks, but HDR (0x2000) and extended
 * metadata (0x4000). */
enum AvPacketType : uint32_t {
    AvPktAvi = 0,
    AvPktAudioInfo = 1,
    AvPktAcp = 2,
    AvPktSpd = 3,
    AvPktIsrc1 = 4,
    AvPktIsrc2 = 5,
    AvPktGamut = 6,
    AvPktGcp = 7,
    AvPktMpeg = 8,
    AvPktVendor = 9,
    AvPktChannelStatus = 10,
    AvPktHdr = 14,
    AvPktEmp = 15,
};

/*
 * Fields that the program's getters read without the device lock while the
 * service thread writes them (an input's timing, clock, colour space and
 * lock) are set and read as single relaxed atomic accesses, so a reader
 * sees the value of one pass or the next and never a torn one.
 */
template <typename T> inline void AvSetShared(T *field, T value) {
    __atomic_store_n(field, value, __ATOMIC_RELAXED);
}
template <typename T> inline T AvGetShared(const T *field) {
    return __atomic_load_n(field, __ATOMIC_RELAXED);
}

struct AvVideoInfo {
    uint32_t ColorDepth;    /* 24, 30 or 36 bits per pixel */
    uint32_t ColorSpace;    /* 0 RGB, 1 4:2:2, 2 4:4:4, 3 4:2:0, 15 none */
    uint32_t InColorimetry; /* C | EC << 2 | range << 6; 0 none, 255 not set */
    uint32_t OutColorimetry;
    uint32_t AspectRatio;
    uint8_t AvMute;
    uint8_t Reserved21;
    uint8_t MuteState;
    uint8_t Reserved23;
    uint16_t TmdsFreq;     /* MHz */
    uint16_t TmdsMeasured; /* MHz */
    uint8_t Has3d;
    uint8_t Reserved29[3];
    uint32_t Structure3d;
    uint8_t Reserved36[4];
    uint8_t Vic;
    uint8_t HPolarity;
    uint8_t VPolarity;
    uint8_t Interlace;
    uint16_t Hactive;
    uint16_t Vactive;
    uint16_t Htotal;
    uint16_t Vtotal;
    uint16_t FrameRate;
    uint16_t Vsync;
    uint16_t VBack;
    uint16_t Hsync;
    uint16_t HBack;
    uint16_t PacketValid;
    uint8_t RepeatNeeded;
    uint8_t PixelRepeat;
};
static_assert(sizeof(AvVideoInfo) == 68, "AvVideoInfo layout");
static_assert(offsetof(AvVideoInfo, TmdsFreq) == 24, "AvVideoInfo layout");
static_assert(offsetof(AvVideoInfo, Structure3d) == 32, "AvVideoInfo layout");
static_assert(offsetof(AvVideoInfo, Vic) == 40, "AvVideoInfo layout");
static_assert(offsetof(AvVideoInfo, HBack) == 60, "AvVideoInfo layout");
static_assert(offsetof(AvVideoInfo, PacketValid) == 62, "AvVideoInfo layout");
static_assert(offsetof(AvVideoInfo, PixelRepeat) == 65, "AvVideoInfo layout");
/* The timing run that actions copy from port to port: Vic through HBack. */
const size_t AvTimingCopyOffset = offsetof(AvVideoInfo, Vic);
const size_t AvTimingCopyBytes = offsetof(AvVideoInfo, HBack) + 2 - AvTimingCopyOffset;
static_assert(AvTimingCopyBytes == 22, "timing run");

struct AvAudioInfo {
    uint32_t NValue; /* 20-bit N of the audio clock regeneration */
    uint16_t PacketValid;
    uint8_t Mute;
    uint8_t Reserved7;
    uint32_t AudioFormat;
    uint32_t AudioInterface; /* 0 samples, 2 HBR, 3 one-bit, 4 DST, 255 none */
    uint32_t CodingType;     /* 1 PCM, 255 compressed */
    uint32_t AudioMode;
    uint8_t CsByte5; /* 1 multi-channel layout */
    uint8_t CsMode;
    uint8_t CsCopyFlag;
    uint8_t CsEmphasis;
    uint8_t CsCategory;
    uint8_t CsSource;
    uint8_t Channels;
    uint8_t Reserved31;
    uint32_t SampleRate; /* index: 0 32k, 1 44.1k, 2 48k ... 7 HBR, 8 from stream */
    uint8_t CsClock;
    uint8_t CsWordLength;
};
static_assert(sizeof(AvAudioInfo) == 40, "AvAudioInfo layout");
static_assert(offsetof(AvAudioInfo, AudioFormat) == 8, "AvAudioInfo layout");
static_assert(offsetof(AvAudioInfo, CsByte5) == 24, "AvAudioInfo layout");
static_assert(offsetof(AvAudioInfo, SampleRate) == 32, "AvAudioInfo layout");
static_assert(offsetof(AvAudioInfo, CsWordLength) == 37, "AvAudioInfo layout");

struct AvRxStatus {
    uint8_t Detached; /* 1 while the port's HwUnit is -1 */
    uint8_t FreerunEnable;
    uint8_t FreerunForce;
    uint8_t Stable;
    uint8_t InputLock;
    uint8_t Chip5;
    uint8_t Reserved6[2];
    uint32_t EdidState; /* 0 not written, 5 written */
    uint8_t Power5V;
    uint8_t Reserved13[3];
    uint32_t HpdState; /* 0 low, 1 high, 5 a requested low-high cycle */
    uint8_t HpdCount;
    uint8_t DeLock;
    uint8_t ClockLock;
    uint8_t VsyncLock;
    uint8_t AudioPresent;
    uint8_t EqDone;
    uint16_t PendingVideo;
    uint16_t PendingAudio;
    uint8_t HdmiMode;
    uint8_t Reserved31;
    uint16_t EqTimer;
    uint8_t AviChecksum;
    uint8_t Reserved35[9];
};
static_assert(sizeof(AvRxStatus) == 44, "AvRxStatus layout");
static_assert(offsetof(AvRxStatus, EdidState) == 8, "AvRxStatus layout");
static_assert(offsetof(AvRxStatus, HpdState) == 16, "AvRxStatus layout");
static_assert(offsetof(AvRxStatus, PendingVideo) == 26, "AvRxStatus layout");
static_assert(offsetof(AvRxStatus, EqTimer) == 32, "AvRxStatus layout");
static_assert(offsetof(AvRxStatus, AviChecksum) == 34, "AvRxStatus layout");

struct AvTxStatus {
    uint8_t HdmiMode; /* 1 HDMI, 0 DVI */
    uint8_t Chip1;
    uint8_t VideoLocked;
    uint8_t Chip3;
    uint8_t AudioEnable;
    uint8_t Reserved5;
    uint8_t StableCount; /* at most 51 */
    uint8_t EdidRetry;
    uint32_t EdidState; /* 0 not read, 1 being read, 2 failed, 5 done */
    uint8_t UseDefaultCaps;
    uint8_t EdidSum0;
    uint8_t EdidSum1;
    uint8_t Reserved15[5];
    uint32_t SinkCaps;
    uint32_t HpdState; /* 0 unplugged, 1 plugged, 2 renegotiate */
    uint8_t AntiDitherDone;
    uint8_t Reserved29[7];
};
static_assert(sizeof(AvTxStatus) == 36, "AvTxStatus layout");
static_assert(offsetof(AvTxStatus, EdidState) == 8, "AvTxStatus layout");
static_assert(offsetof(AvTxStatus, UseDefaultCaps) == 12, "AvTxStatus layout");
static_assert(offsetof(AvTxStatus, SinkCaps) == 20, "AvTxStatus layout");
static_assert(offsetof(AvTxStatus, HpdState) == 24, "AvTxStatus layout");
static_assert(offsetof(AvTxStatus, AntiDitherDone) == 28, "AvTxStatus layout");

struct AvScalerBlock {
    uint8_t Reserved0;
    uint8_t InVic;
    uint8_t OutVic;
    uint8_t Reserved3;
    uint8_t Timing[22]; /* the chip layer's copy of the source's Vic..HBack */
    uint8_t Work[2];
    uint32_t InColorSpace;
    uint8_t Update; /* change bits for the chip layer; 3 both halves */
    uint8_t Reserved33[3];
};
static_assert(sizeof(AvScalerBlock) == 36, "AvScalerBlock layout");
static_assert(offsetof(AvScalerBlock, Timing) == 4, "AvScalerBlock layout");
static_assert(offsetof(AvScalerBlock, InColorSpace) == 28, "AvScalerBlock layout");
static_assert(offsetof(AvScalerBlock, Update) == 32, "AvScalerBlock layout");

struct AvColorBlock {
    uint8_t Reserved0;
    uint8_t Vic;
    uint8_t Reserved2[2];
    uint32_t InColorSpace;
    uint32_t InColorimetry;
    uint32_t OutColorSpace;
    uint32_t OutColorimetry;
    uint8_t Timing[22]; /* the chip layer's copy of the source's Vic..HBack */
    uint8_t Update;     /* 3 marks a change */
    uint8_t Reserved43;
};
static_assert(sizeof(AvColorBlock) == 44, "AvColorBlock layout");
static_assert(offsetof(AvColorBlock, InColorSpace) == 4, "AvColorBlock layout");
static_assert(offsetof(AvColorBlock, OutColorimetry) == 16, "AvColorBlock layout");
static_assert(offsetof(AvColorBlock, Timing) == 20, "AvColorBlock layout");
static_assert(offsetof(AvColorBlock, Update) == 42, "AvColorBlock layout");

struct AvParallelBlock {
    uint8_t Update;    /* 1 asks the chip layer to reprogram the port */
    uint8_t Format;    /* row of the parallel format table */
    uint8_t PllLocked; /* set by the chip layer */
};
static_assert(sizeof(AvParallelBlock) == 3, "AvParallelBlock layout");

struct AvPort;

/* One chip. */
struct AvDevice {
    uint32_t Kind;        /* always 5 on this board */
    uint8_t Index;        /* 0..4 input chips, 5 and 6 output chips */
    uint32_t *HandleWord; /* Index << 24 | 0x1B000: register handle base */
    AvPort *FirstPort;    /* the chip's ports follow it in the global list */
    void *Extension;      /* the chip layer's per-chip slots */
};
const uint32_t AvDeviceKindGsv = 5;

/*
 * Register handle: bits 24-31 chip index, 16-23 the 16-bit-register flag,
 * 8-15 the bus address, 0-7 the page. A register is a handle with its page
 * plus an 8-bit offset.
 */
inline uint32_t AvHandleChip(uint32_t h) {
    return h >> 24;
}
inline uint32_t AvHandleWide(uint32_t h) {
    return (h >> 16) & 0xFF;
}
inline uint32_t AvHandleBusAddress(uint32_t h) {
    return (h >> 8) & 0xFF;
}
inline uint32_t AvHandlePage(uint32_t h) {
    return h & 0xFF;
}

/* One port of a chip. Block pointers are empty where the port's type has
 * no such block; the six links form the video and audio trees. */
struct AvPort {
    AvDevice *Device;
    AvPortType Type;
    uint16_t Index; /* the port's number on its chip */
    uint8_t *PlugRxState;
    uint8_t *RxState;
    uint8_t *PlugTxState;
    AvRxStatus *RxStatus;
    AvTxStatus *TxStatus;
    AvVideoInfo *Video;
    AvAudioInfo *Audio;
    AvScalerBlock *Scaler;
    AvColorBlock *Color;
    AvParallelBlock *ParallelOut;
    AvParallelBlock *ParallelIn;
    AvPort *VideoSource;
    AvPort *NextVideoSibling;
    AvPort *FirstVideoSink;
    AvPort *AudioSource;
    AvPort *NextAudioSibling;
    AvPort *FirstAudioSink;
    int8_t HwUnit; /* -1 detached, 0 enabled by the chip layer */
    AvPort *Next;  /* global port list */
};

/* Chip port numbers. */
enum : uint16_t {
    AvIndexHdmiRx = 0,
    AvIndexHdmiTx = 5,
    AvIndexAudioToLogic = 8,
    AvIndexAudioFromLogic = 10,
    AvIndexScaler = 20,
    AvIndexColor = 24,
    AvIndexInternalSource = 28,
    AvIndexParIn = 30,
    AvIndexParOut = 32,
};
