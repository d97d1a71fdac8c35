/*
 * Event collection. The event registers of one input are read in two
 * transfers (0x30-0x3E and 0x50 on) and every flag is decided from those
 * bytes, so a pass costs two reads however many events are pending.
 *
 * A flag with a stored value beside it (mute, HDMI mode, the locks, 3D,
 * general control) is also raised when the chip's live status disagrees
 * with what the port holds: a missed event still brings the port in line.
 */
#include "hdmi/chip/uapi_irq.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_rx_audio.h"

#include <cstring>

namespace {

const uint8_t kFirstBlock = 0x30;  /* 15 registers */
const uint8_t kSecondBlock = 0x50; /* 28 (video) or 27 (audio) registers */
const uint8_t kFirstBlockLen = 15;
const uint8_t kVideoSecondLen = 28;
const uint8_t kAudioSecondLen = 27;
const uint16_t kAviMask = 1u << AvPktAvi;
const uint16_t kGcMask = 1u << AvPktGcp;

/* The stored value a live status bit is compared with. */
enum class Stored : uint8_t { None, AvMute, HdmiMode, DeLock, VsyncLock, Has3d, Gc, Layout };

/* One flag: the event bits that set it (up to two registers of page
 * 0x03), a live status bit with its stored value, and the bits that
 * clear it. A register of 0 is unused. */
struct IntRow {
    uint8_t flag; /* offset in the record */
    const char *name;
    uint8_t reg, bits;
    uint8_t reg2, bits2;
    uint8_t live_reg, live_bit;
    Stored stored;
    uint8_t clear_reg, clear_bit;
    uint8_t clear_reg2, clear_bit2;
};

#define V(f) uint8_t(offsetof(AvVideoInterrupt, f)), #f
#define A(f) uint8_t(offsetof(AvAudioInterrupt, f)), #f
// clang-format off
const IntRow kVideoRows[] = {
    {V(AvMute),      0x36, 0x10, 0,    0,    0x36, 5, Stored::AvMute,    0x36, 6, 0,    0},
    {V(HdmiModeChg), 0x35, 0x10, 0,    0,    0x35, 5, Stored::HdmiMode,  0x35, 6, 0,    0},
    {V(DeRegenLck),  0x38, 0x01, 0,    0,    0x38, 1, Stored::DeLock,    0,    0, 0,    0},
    {V(VsyncLck),    0x38, 0x10, 0,    0,    0x38, 5, Stored::VsyncLock, 0,    0, 0,    0},
    {V(Vid3dDet),    0x39, 0x01, 0,    0,    0x39, 1, Stored::Has3d,     0x39, 2, 0,    0},
    {V(NewTmds),     0x58, 0x30, 0,    0,    0,    0, Stored::None,      0x58, 6, 0,    0},
    {V(BadTmdsClk),  0x5B, 0x03, 0,    0,    0,    0, Stored::None,      0x5B, 2, 0,    0},
    {V(DeepClrChg),  0x5B, 0x30, 0,    0,    0,    0, Stored::None,      0x5B, 6, 0,    0},
    {V(PktErr),      0x55, 0x03, 0,    0,    0,    0, Stored::None,      0x55, 2, 0,    0},
    {V(AvIfValid),   0x30, 0x01, 0x50, 0x01, 0,    0, Stored::None,      0x30, 2, 0x50, 2},
    {V(SpdValid),    0x31, 0x01, 0x51, 0x01, 0,    0, Stored::None,      0x31, 2, 0x51, 2},
    {V(HdrValid),    0x3D, 0x10, 0x6A, 0x10, 0,    0, Stored::None,      0x3D, 6, 0x6A, 6},
    {V(MsValid),     0x31, 0x10, 0x51, 0x10, 0,    0, Stored::None,      0x31, 6, 0x51, 6},
    {V(VsValid),     0x32, 0x01, 0x52, 0x01, 0,    0, Stored::None,      0x32, 2, 0x52, 2},
    {V(Isrc1Valid),  0x33, 0x01, 0x53, 0x01, 0,    0, Stored::None,      0x33, 2, 0x53, 2},
    {V(Isrc2Valid),  0x33, 0x10, 0x53, 0x10, 0,    0, Stored::None,      0x33, 6, 0x53, 6},
    {V(GamutValid),  0x34, 0x01, 0x54, 0x01, 0,    0, Stored::None,      0x34, 2, 0x54, 2},
    {V(GcValid),     0x35, 0x01, 0,    0,    0x35, 1, Stored::Gc,        0x35, 2, 0,    0},
    {V(EmpValid),    0x3E, 0x10, 0x6B, 0x01, 0,    0, Stored::None,      0x3E, 6, 0x6B, 2},
};
const IntRow kAudioRows[] = {
    {A(AudChanMode), 0x36, 0x01, 0,    0,    0x36, 1, Stored::Layout,    0x36, 2, 0,    0},
    {A(InternMute),  0x37, 0x01, 0,    0,    0,    0, Stored::None,      0x37, 2, 0,    0},
    {A(CsDataValid), 0x37, 0x10, 0x59, 0x10, 0,    0, Stored::None,      0x37, 6, 0x59, 6},
    {A(NChange),     0x55, 0x30, 0,    0,    0,    0, Stored::None,      0x55, 6, 0,    0},
    {A(CtsThresh),   0x34, 0x10, 0x56, 0x01, 0,    0, Stored::None,      0x34, 6, 0x56, 2},
    {A(AudFifoOv),   0x56, 0x30, 0,    0,    0,    0, Stored::None,      0x56, 6, 0,    0},
    {A(AudFifoUn),   0x57, 0x03, 0,    0,    0,    0, Stored::None,      0x57, 2, 0,    0},
    {A(AudFifoFlag), 0x57, 0x30, 0,    0,    0,    0, Stored::None,      0x57, 6, 0,    0},
    {A(AudioPktErr), 0x54, 0x30, 0,    0,    0,    0, Stored::None,      0x54, 6, 0,    0},
    {A(AudModeChg),  0x5A, 0x30, 0,    0,    0,    0, Stored::None,      0x5A, 6, 0,    0},
    {A(AudRateFlag), 0x58, 0x03, 0,    0,    0,    0, Stored::None,      0x58, 2, 0,    0},
    {A(AudSampChg),  0x58, 0x30, 0,    0,    0,    0, Stored::None,      0x58, 6, 0,    0},
    {A(AudPrtyErr),  0x5A, 0x03, 0,    0,    0,    0, Stored::None,      0x5A, 2, 0,    0},
    {A(AudIfValid),  0x30, 0x10, 0x50, 0x10, 0,    0, Stored::None,      0x30, 6, 0x50, 6},
    {A(AcpValid),    0x32, 0x10, 0x52, 0x10, 0,    0, Stored::None,      0x32, 6, 0x52, 6},
};
// clang-format on
#undef V
#undef A

/* The order events are logged in, by flag number; the vertical lock, the
 * FIFO flag and the rate flag are not logged. */
const uint8_t kVideoLogOrder[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 18, 12, 13, 14, 15, 16, 17};
const uint8_t kAudioLogOrder[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 14, 15};

/* The event registers of one input, by offset (0x30-0x3E, 0x50-0x6B). */
struct EventRegs {
    uint8_t r[0x70];
};

void readEvents(uint32_t c, uint8_t second_len, EventRegs *ev) {
    memset(ev, 0, sizeof *ev);
    AvUapiRegRead(c, 0x03, kFirstBlock, ev->r + kFirstBlock, kFirstBlockLen);
    AvUapiRegRead(c, 0x03, kSecondBlock, ev->r + kSecondBlock, second_len);
}

uint8_t storedValue(const AvPort *port, Stored s) {
    const AvVideoInfo *v = port->Video;
    const AvRxStatus *rx = port->RxStatus;
    switch (s) {
    case Stored::AvMute: return v ? v->AvMute : 0;
    case Stored::HdmiMode: return rx ? rx->HdmiMode : 0;
    case Stored::DeLock: return rx ? rx->DeLock : 0;
    case Stored::VsyncLock: return rx ? rx->VsyncLock : 0;
    case Stored::Has3d: return v ? v->Has3d : 0;
    case Stored::Gc: return v && (v->PacketValid & kGcMask) ? 1 : 0;
    case Stored::Layout: return port->Audio ? port->Audio->CsByte5 : 0;
    case Stored::None: break;
    }
    return 0;
}

bool eventSet(const IntRow &row, const EventRegs &ev) {
    return (ev.r[row.reg] & row.bits) || (row.reg2 && (ev.r[row.reg2] & row.bits2));
}

bool liveDiffers(const AvPort *port, const IntRow &row, const EventRegs &ev) {
    if (row.stored == Stored::None) return false;
    uint8_t live = (ev.r[row.live_reg] >> row.live_bit) & 1;
    return live != storedValue(port, row.stored);
}

/* Logs the set flags in `order` (flag numbers). */
template <size_t N>
void logFlags(const AvPort *port, const IntRow (&rows)[N], const uint8_t *order, size_t n,
              const uint8_t *flags) {
    for (size_t k = 0; k < n; k++) {
        if (!flags[order[k]]) continue;
        for (const IntRow &row : rows)
            if (row.flag == order[k]) AvUapiPrintf("Port%d: Intpt->%s", port->Index, row.name);
    }
}

template <size_t N> void clearFlags(AvPort *port, const IntRow (&rows)[N], const uint8_t *flags) {
    uint32_t c = AvUapiChipOf(port);
    for (const IntRow &row : rows) {
        if (!flags[row.flag]) continue;
        if (row.clear_reg) AvUapiRegSetBit(c, 0x03, row.clear_reg, row.clear_bit, 1);
        if (row.clear_reg2) AvUapiRegSetBit(c, 0x03, row.clear_reg2, row.clear_bit2, 1);
    }
}

uint8_t *bytesOf(AvVideoInterrupt *f) {
    return reinterpret_cast<uint8_t *>(f);
}
const uint8_t *bytesOf(const AvVideoInterrupt *f) {
    return reinterpret_cast<const uint8_t *>(f);
}
uint8_t *bytesOf(AvAudioInterrupt *f) {
    return reinterpret_cast<uint8_t *>(f);
}
const uint8_t *bytesOf(const AvAudioInterrupt *f) {
    return reinterpret_cast<const uint8_t *>(f);
}

} // namespace

AvStatus AvUapiRxGetVideoInt(AvPort *port, AvVideoInterrupt *flags) {
    memset(flags, 0, sizeof *flags);
    if (!port || port->HwUnit != 0 || !port->Video || !port->RxStatus) return AvNotFound;
    uint32_t c = AvUapiChipOf(port);
    EventRegs ev;
    readEvents(c, kVideoSecondLen, &ev);
    uint8_t *f = bytesOf(flags);
    for (const IntRow &row : kVideoRows)
        f[row.flag] = eventSet(row, ev) || liveDiffers(port, row, ev);
    /* A changed AVI checksum is a new AVI even when the event was missed. */
    if (!flags->AvIfValid && (port->Video->PacketValid & kAviMask) &&
        AvUapiRegGet(c, 0x24, 0x00) != port->RxStatus->AviChecksum)
        flags->AvIfValid = 1;
    logFlags(port, kVideoRows, kVideoLogOrder, sizeof kVideoLogOrder, f);
    return AvOk;
}

AvStatus AvUapiRxGetAudioInt(AvPort *port, AvAudioInterrupt *flags) {
    memset(flags, 0, sizeof *flags);
    if (!port || port->HwUnit != 0 || !port->RxStatus || !port->Audio ||
        port->RxStatus->AudioPresent == 0)
        return AvNotFound;
    uint32_t c = AvUapiChipOf(port);
    const AvAudioInfo *a = port->Audio;
    EventRegs ev;
    readEvents(c, kAudioSecondLen, &ev);
    uint8_t *f = bytesOf(flags);
    for (const IntRow &row : kAudioRows) {
        /* A muted stream's layout is not compared. */
        bool live =
            row.stored == Stored::Layout && a->Mute == 1 ? false : liveDiffers(port, row, ev);
        f[row.flag] = eventSet(row, ev) || live;
    }
    if (port->RxStatus->InputLock == 0 || a->Mute == 1) flags->CsDataValid = 0;
    if (flags->AudModeChg) AvUapiRxDetectAudioType(port);
    logFlags(port, kAudioRows, kAudioLogOrder, sizeof kAudioLogOrder, f);
    return AvOk;
}

AvStatus AvUapiRxClearVideoInt(AvPort *port, const AvVideoInterrupt *flags) {
    if (port && flags) clearFlags(port, kVideoRows, bytesOf(flags));
    return AvOk;
}

AvStatus AvUapiRxClearAudioInt(AvPort *port, const AvAudioInterrupt *flags) {
    if (port && flags) clearFlags(port, kAudioRows, bytesOf(flags));
    return AvOk;
}

AvStatus AvUapiRxAudioIntAction(AvPort *port, const AvAudioInterrupt *flags) {
    if (!port || !flags) return AvOk;
    uint32_t c = AvUapiChipOf(port);
    bool restart = flags->AudChanMode || flags->NChange || flags->AudFifoOv || flags->AudFifoUn;
    if (flags->InternMute) AvUapiRxNoOp(port);
    if (flags->CsDataValid) {
        /* The channel-status path by the stream's format. */
        uint8_t w3 = 1, w4 = 0, w2 = 1, w1 = 0;
        switch (port->Audio ? port->Audio->AudioFormat : 0) {
        case 1: AvUapiRegSetBit(c, 0x22, 0x03, 7, 1); break;
        case 6: w1 = 1; break;
        case 7: w4 = 1; break;
        case 12: w3 = w2 = 0; break;
        default: break;
        }
        AvUapiRegSetBit(c, 0x22, 0x01, 3, w3);
        AvUapiRegSetBit(c, 0x22, 0x01, 4, w4);
        AvUapiRegSetBit(c, 0x22, 0x01, 2, w2);
        AvUapiRegSetBit(c, 0x22, 0x01, 1, w1);
    }
    if (flags->AudModeChg) AvUapiRegPulse(c, 0x22, 0x3F, 5);
    if (restart) {
        AvUapiRegSetBit(c, 0x20, 0x7A, 1, 1);
        AvUapiRegSetBit(c, 0x20, 0x7A, 0, 1);
    }
    return AvOk;
}

AvStatus AvUapiRxNoOp3(AvPort *port, const AvVideoInterrupt *flags) {
    (void)port;
    (void)flags;
    return AvOk;
}

AvStatus AvUapiRxNoOp(AvPort *port) {
    (void)port;
    return AvOk;
}
