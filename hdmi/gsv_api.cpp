/*
 * The program-facing getters and controls of the HDMI stack.
 */
#include "hdmi/gsv_api.h"

#include "core/sys.h"
#include "hdmi/av_action.h"
#include "hdmi/av_field.h"
#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_rx_timing.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_bridge.h"
#include "hdmi/gsv_route.h"
#include "core/format.h"

/* The HDMI input of input chip i, or none. */
static AvPort *inputPort(uint8_t i) {
    // The range test is needed although GsvGetPort has its own: index 5 is a valid chip there, and
    // its slot 0 is an HDMI output, not an input. The up test is needed because the port records
    // are static and have an address even before a bring-up has filled them.
    if (i >= GsvInputChips || !GsvIsBoardUp()) return nullptr;
    return GsvGetPort(i, GsvSlotHdmiRx);
}

static const AvVideoInfo *inputVideo(uint8_t i) {
    AvPort *p = inputPort(i);
    return p ? p->Video : nullptr;
}

uint16_t GsvGetHtotal(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->Htotal) : 0;
}
uint16_t GsvGetVtotal(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->Vtotal) : 0;
}
uint16_t GsvGetHactive(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->Hactive) : 0;
}
uint16_t GsvGetVactive(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->Vactive) : 0;
}
uint16_t GsvGetRefresh(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->FrameRate) : 0;
}
uint16_t GsvGetHsync(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->Hsync) : 0;
}
uint16_t GsvGetVsync(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->Vsync) : 0;
}
uint16_t GsvGetTmdsClock(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->TmdsFreq) : 0;
}
uint8_t GsvGetHPolarity(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->HPolarity) : 0;
}
uint8_t GsvGetVPolarity(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v ? AvGetShared(&v->VPolarity) : 0;
}
uint8_t GsvGetSyncPolarity(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    if (!v) return 0;
    // Any nonzero polarity counts as one bit, so vertical 1 with horizontal 0 gives 2 and both set
    // give 3.
    return uint8_t((AvGetShared(&v->VPolarity) ? 2 : 0) | (AvGetShared(&v->HPolarity) ? 1 : 0));
}
uint8_t GsvGetInterlace(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    return v && AvGetShared(&v->Interlace) ? 1 : 0;
}
uint8_t GsvIsInputLocked(uint8_t i) {
    AvPort *p = inputPort(i);
    return p && p->RxStatus && AvGetShared(&p->RxStatus->InputLock) ? 1 : 0;
}
uint8_t GsvGetColorSpace(uint8_t i) {
    const AvVideoInfo *v = inputVideo(i);
    // 0 is also a real colour space value (the board presets it on its logic ports), so a caller
    // must ask GsvIsInputLocked to tell it from no input.
    return v ? uint8_t(AvGetShared(&v->ColorSpace)) : 0;
}
uint8_t GsvGetAudioRate(uint8_t i) {
    const AvAudioInfo *a = GsvGetAudioInfo(i);
    return a ? uint8_t(AvGetShared(&a->SampleRate)) : 0;
}
const AvAudioInfo *GsvGetAudioInfo(uint8_t i) {
    AvPort *p = inputPort(i);
    return p ? p->Audio : nullptr;
}

uint8_t GsvGetInputFormat(uint8_t i) {
    // A bad index and a stack that is down end here too, because GsvIsInputLocked answers 0 for
    // both.
    if (!GsvIsInputLocked(i)) return GsvFormatNoInput;
    const AvVideoInfo *v = inputVideo(i);
    /* The table knows an interlaced format by its lines per field. */
    uint32_t vactive = AvGetShared(&v->Vactive);
    // With Interlace set, an active height of 1080 is looked up as 540 lines. Only the active
    // height is halved; the totals and the frame rate go to the table as they were read.
    uint32_t lines = AvGetShared(&v->Interlace) ? vactive / 2u : vactive;
    uint8_t f = Format_FindByTiming(AvGetShared(&v->Hactive), lines, AvGetShared(&v->Htotal),
                                    AvGetShared(&v->Vtotal), AvGetShared(&v->FrameRate));
    // When the full search answers 126, a second one drops the totals and the rate and goes by
    // active size alone. Its answer is returned whatever it is.
    if (f == 126) f = Format_FindBySize(AvGetShared(&v->Hactive), lines);
    return f;
}

void GsvMeasureTiming(uint8_t i) {
    AvPort *p = inputPort(i);
    // Takes no device lock itself: GsvServiceInput calls it while the caller of the service
    // already holds the lock.
    if (p) AvUapiRxGetTiming(p);
}

AvStatus GsvUpdateRoute(uint8_t i) {
    if (i >= GsvInputChips || !GsvIsBoardUp()) return AvInvalid;
    return GsvAutoRoute(GsvGetDevice(i));
}

static uint32_t chipHandle(uint8_t chip, uint8_t page) {
    // The handle word has the chip number in its top byte and a zero low byte, so the page can be
    // ORed in: chip 2 with page 0x70 gives 0x0201B070. The caller must have checked the chip and
    // the up flag, since the device pointer and its HandleWord are followed unchecked.
    return *GsvGetDevice(chip)->HandleWord | page;
}

AvStatus GsvWriteReg(uint8_t chip, uint8_t page, uint8_t offset, uint8_t value) {
    if (chip >= GsvChipCount || !GsvIsBoardUp()) return AvInvalid;
    Sys_LockDeviceAccess();
    // Mask 0xFF with shift 0 makes the field the whole byte, so no old bits are kept.
    AvStatus st = AvUapiWriteField(chipHandle(chip, page), offset, 0xFF, 0, value);
    Sys_UnlockDeviceAccess();
    return st;
}

uint8_t GsvReadReg(uint8_t chip, uint8_t page, uint8_t offset) {
    if (chip >= GsvChipCount || !GsvIsBoardUp()) return 0;
    // 0 is also the answer for a bad chip, so the value alone does not tell that case from a
    // register that holds 0.
    uint8_t v = 0;
    Sys_LockDeviceAccess();
    AvUapiReadField(chipHandle(chip, page), offset, 0xFF, 0, &v);
    Sys_UnlockDeviceAccess();
    return v;
}

int GsvCompareAudio(const AvAudioInfo *rx, AvAudioInfo *tx) {
    if (!rx || !tx) return 0;
    // Only the sample rate is compared and copied. A second call with the same two records returns
    // 0, because the first has made them equal.
    if (rx->SampleRate == tx->SampleRate) return 0;
    tx->SampleRate = rx->SampleRate;
    AvUapiPrintf("rx audio != tx audio");
    return 1;
}

uint32_t GsvGetConst30() {
    return 30;
}

void GsvNullHook(uint32_t arg) {
    (void)arg;
}

/* State bytes are read by the service thread at the port's next turn. */
static void setState(uint8_t *cell, uint8_t v) {
    // Relaxed order is enough because the byte carries the whole request; no other data is handed
    // over with it. A port without the state cell is skipped.
    if (cell) __atomic_store_n(cell, v, __ATOMIC_RELAXED);
}

void GsvResetTxPlug(uint8_t j) {
    if (j >= GsvOutputChips || !GsvIsBoardUp()) return;
    // Output chips follow the input chips, so j = 1 addresses chip 6. State 1 is Default, from
    // which the plug machine starts again.
    setState(GsvGetPort(uint8_t(GsvInputChips + j), GsvSlotHdmiTx)->PlugTxState, 1);
}

void GsvResetRxPlug(uint8_t i) {
    AvPort *p = inputPort(i);
    if (p) setState(p->PlugRxState, 1);
}

void GsvRxPlugEvent(uint8_t i, uint8_t event) {
    AvPort *p = inputPort(i);
    if (!p || !p->RxStatus) return;
    switch (event) {
    case 1:
        /* Register traffic: never beside a service pass, whose bridge
         * selection it shares. */
        Sys_LockDeviceAccess();
        AvActRxPortReset(p);
        Sys_UnlockDeviceAccess();
        break;
    case 3:
        Sys_LockDeviceAccess();
        AvActRxPowerDown(p);
        Sys_UnlockDeviceAccess();
        break;
    // Only a state byte changes here, so unlike the two cases above it needs no device lock.
    case 2: __atomic_store_n(&p->RxStatus->EdidState, 0u, __ATOMIC_RELAXED); break;
    default: break;
    }
}

void GsvRequestRxHpdToggle(uint8_t i) {
    AvPort *p = inputPort(i);
    // This only files the request; the hot-plug line itself is not touched in this call.
    if (p && p->RxStatus) __atomic_store_n(&p->RxStatus->HpdState, 5u, __ATOMIC_RELAXED);
}
