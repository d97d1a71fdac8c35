/*
 * Input signal detection (see input_detect.h).
 *
 * Lock to apply takes 50 ms (settling) plus 2000 ms, or 5000 ms when the
 * receiver's colour space changed, which includes the first lock after
 * start-up: some receivers report a wrong timing until their colour
 * conversion has settled. A format change on a locked input is confirmed
 * for 200 ms before it is applied.
 */
#include "video/input_detect.h"

#include "core/records.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "hdmi/gsv_api.h"
#include "core/format.h"
#include "video/input_react.h"

#include <cstdio>
#include <cstring>

// Debounces the signal of each HDMI input and stores a format once it has settled. Each poll runs
// one state per input: a first lock passes through found, settle and confirm to stable, a lost one
// through lost to no signal, and a returning one through back to found. Applying a format fills
// the input's settings record and then runs the input-change reaction, which reads that record.
// The receiver is reached through a replaceable function table, while the getters for format, size
// and rate return the stored record.
enum : uint8_t {
    ST_START = 0,
    ST_WAIT_FIRST = 1,
    ST_FIRST_LOOK = 2,
    ST_LOST = 3,
    ST_FOUND = 4,
    ST_NO_SIGNAL = 5,
    ST_STABLE = 6,
    ST_BACK = 7,
    ST_CONFIRM = 8,
    ST_SETTLE_CSC = 9,
    ST_SETTLE = 10,
};

struct InputDetect {
    uint8_t inputState = ST_START;
    uint8_t loggedState = ST_START;
    // Tick of the last enter(). States set by plain assignment keep the older tick, and the
    // confirm step after settling depends on that.
    uint32_t stateTime = 0;
    uint8_t lastColorSpace = 255; /* none seen yet: the first lock settles longest */
};

static InputDetect s_detect[INPUT_COUNT];

/* ---- The receiver ---- */

static const InputReceiver kStackReceiver = {
    GsvGetInputFormat, GsvGetColorSpace, GsvGetHtotal,       GsvGetVtotal,          GsvGetHactive,
    GsvGetVactive,     GsvGetRefresh,    GsvGetSyncPolarity, GsvRequestRxHpdToggle,
};

static InputReceiver s_rx = kStackReceiver;

void Input_SetReceiver(const InputReceiver *rx) {
    s_rx = rx ? *rx : kStackReceiver;
}

uint8_t Input_DetectFormat(uint8_t i) {
    return i < INPUT_COUNT ? s_rx.format(i) : uint8_t(INPUT_NO_SIGNAL);
}

uint8_t Input_GetColorSpace(uint8_t i) {
    return i < INPUT_COUNT ? s_rx.colorSpace(i) : 0;
}

/* ---- The records ---- */

static VideoFormatRecord *recordOf(uint8_t i) {
    return &GetUserSetting()->inputFormat[i];
}

uint8_t Input_GetFormat(uint8_t i) {
    return i < INPUT_COUNT ? recordOf(i)->format : uint8_t(INPUT_NO_SIGNAL);
}
uint16_t Input_GetWidth(uint8_t i) {
    return i < INPUT_COUNT ? recordOf(i)->width : 0;
}
uint16_t Input_GetHeight(uint8_t i) {
    return i < INPUT_COUNT ? recordOf(i)->height : 0;
}
uint8_t Input_GetFrameRate(uint8_t i) {
    return i < INPUT_COUNT ? recordOf(i)->rate : 0;
}

void fillInputFormatRecord(uint8_t i, uint8_t code) {
    if (i >= INPUT_COUNT) return;
    VideoFormatRecord *r = recordOf(i);
    /* Bytes 1..18 and the rate; the format and the second host byte stay. */
    memset(reinterpret_cast<uint8_t *>(r) + 1, 0, 18);
    r->rate = 0;
    if (code == INPUT_NO_SIGNAL) return;
    // No table row exists for this code, so the timing comes from the receiver's own counters.
    // They are read at this moment, so the signal should already have settled.
    if (code == INPUT_MEASURED) {
        r->hTotal = s_rx.hTotal(i);
        r->vTotal = s_rx.vTotal(i);
        r->width = s_rx.hActive(i);
        r->height = s_rx.vActive(i);
        r->syncFlags = s_rx.syncPolarity(i) & 3;
        r->rate = uint8_t(s_rx.refresh(i));
        return;
    }
    Format_FillTiming(r, code);
    r->height = Format_GetHeight(code); /* frame lines: the layers halve them */
    r->syncFlags = Format_GetSyncFlags(code);
    r->rate = Format_GetRate(code);
}

void Input_UpdateFormatRecord(uint8_t i, uint8_t code) {
    if (i >= INPUT_COUNT) return;
    recordOf(i)->format = code;
    fillInputFormatRecord(i, code);
}

void Input_SetFormat(uint8_t i, uint8_t code) {
    if (i >= INPUT_COUNT) return;
    // The record must be filled first: the size comparison below and the reaction at the end both
    // read the new values from it.
    Input_UpdateFormatRecord(i, code);
    const VideoFormatRecord *r = recordOf(i);
    InputCropMemory *seen = &GetViewSetting()->inputCrop[i];
    // A lost signal has size 0 and skips this block, so the remembered size survives the gap. An
    // input going 1920x1080, no signal, 1920x1080 keeps its crop; one that returns as 1280x720
    // gets the full picture.
    if (code != INPUT_NO_SIGNAL && r->width != 0 && r->height != 0 &&
        (r->width != seen->inputWidth || r->height != seen->inputHeight)) {
        /* A new size: the crop remembered for the old one no longer fits;
         * window validation clamps the full picture to the input. */
        seen->inputWidth = r->width;
        seen->inputHeight = r->height;
        InputPictureRecord *pic = &GetUserSetting()->inputPicture[i];
        pic->crop[0] = 0;
        pic->crop[1] = 0;
        pic->crop[2] = 4096;
        pic->crop[3] = 2160;
    }
    Live_OnInputChanged(i);
}

uint8_t getInputFormatClass(uint8_t i) {
    // Uses the stored format, not what the receiver reports now, so the class always matches the
    // size in the same record.
    uint8_t f = Input_GetFormat(i);
    if (Format_IsInterlaced(f)) return 1;
    if (Format_Is3840x2160(f)) return 2;
    if (Format_Is4096x2160(f)) return 3;
    return 0;
}

/* ---- Hot-plug timers ---- */

void Sys_ReplugInput5() {
    GsvResetRxPlug(4);
}

// Timer callbacks take no argument, so each input has its own function. That function is also the
// key by which its timer is cancelled.
static void inputHpdTimeout0() {
    s_rx.requestHpdToggle(0);
}
static void inputHpdTimeout1() {
    s_rx.requestHpdToggle(1);
}
static void inputHpdTimeout2() {
    s_rx.requestHpdToggle(2);
}
static void inputHpdTimeout3() {
    s_rx.requestHpdToggle(3);
}
static void inputHpdTimeout4() {
    s_rx.requestHpdToggle(4);
}
// Indexed by input: entry i must request the toggle for input i.
static const TimerFunc kHpdTimeout[INPUT_COUNT] = {
    inputHpdTimeout0, inputHpdTimeout1, inputHpdTimeout2, inputHpdTimeout3, inputHpdTimeout4};

void startInputTimer(uint8_t i) {
    if (i < INPUT_COUNT) Timer_Start(kHpdTimeout[i], INPUT_HPD_DELAY_MS);
}

void cancelInputTimer(uint8_t i) {
    if (i < INPUT_COUNT) Timer_Cancel(kHpdTimeout[i]);
}

/* ---- The state machine ---- */

uint8_t Input_GetDetectState(uint8_t i) {
    return i < INPUT_COUNT ? s_detect[i].inputState : 0;
}

// Restarts the state's clock. Use it for a state whose wait begins now; assign inputState directly
// where the running time must carry on.
static void enter(InputDetect *d, uint8_t state) {
    d->inputState = state;
    d->stateTime = Sys_GetTickMs();
}

static void loseSignal(uint8_t i) {
    Input_SetFormat(i, INPUT_NO_SIGNAL);
    s_detect[i].inputState = ST_NO_SIGNAL;
}

static void pollInput(uint8_t i) {
    InputDetect *d = &s_detect[i];
    // Logged on the pass after a change and once per change, so a waiting state does not flood the
    // console.
    if (d->inputState != d->loggedState) {
        printf("\r\nHDMI IN port=%d,format_temp=%d,format_bak=%d,inputState=%d\r\n", int(i),
               int(Input_DetectFormat(i)), int(Input_GetFormat(i)), int(d->inputState));
        d->loggedState = d->inputState;
    }
    const uint8_t rxFormat = Input_DetectFormat(i);
    const bool signal = rxFormat != INPUT_NO_SIGNAL;
    switch (d->inputState) {
    case ST_START:
        enter(d, ST_WAIT_FIRST);
        Input_SetFormat(i, INPUT_NO_SIGNAL);
        break;
    case ST_WAIT_FIRST:
        // Inputs 0 to 3 wait here without limit. Input 4 gets its receiver plug restarted after 15
        // s and then moves on, so with still no signal the next pass records it as lost.
        if (i < 4) {
            if (signal) enter(d, ST_FIRST_LOOK);
        } else if (Sys_IsElapsed(d->stateTime, INPUT5_NO_SIGNAL_MS)) {
            printf("input 5 no input time out\r\n");
            Sys_ReplugInput5();
            d->inputState = ST_FIRST_LOOK;
        } else if (signal) {
            printf("input 5 has input time=%d\r\n", int(Sys_GetTickMs() - d->stateTime));
            enter(d, ST_FIRST_LOOK);
        }
        break;
    case ST_FIRST_LOOK:
        if (signal) {
            enter(d, ST_FOUND);
        } else {
            d->inputState = ST_LOST;
            loseSignal(i);
        }
        break;
    case ST_LOST: loseSignal(i); break;
    case ST_FOUND:
        if (!signal) {
            d->inputState = ST_LOST;
            break;
        }
        {
            uint8_t csc = Input_GetColorSpace(i);
            uint8_t next = ST_SETTLE;
            // The last colour space is kept through a signal loss, so a source that returns with
            // the same one takes the shorter settling time. The start value 255 makes the first
            // lock take the long one, unless the receiver reports 255 itself.
            if (csc != d->lastColorSpace) {
                d->lastColorSpace = csc;
                next = ST_SETTLE_CSC;
            }
            enter(d, next);
            // The source is back, so a hot-plug toggle armed when the stable signal dropped is no
            // longer wanted and would interrupt it.
            cancelInputTimer(i);
        }
        break;
    case ST_NO_SIGNAL:
        if (signal) enter(d, ST_BACK);
        break;
    case ST_STABLE:
        // The record still holds the old format here; the next pass, in ST_LOST, clears it and
        // switches the windows off. The timer runs on from this moment.
        if (!signal) {
            d->inputState = ST_LOST;
            startInputTimer(i);
        } else if (rxFormat != Input_GetFormat(i)) {
            enter(d, ST_CONFIRM);
        }
        break;
    case ST_BACK:
        // A signal that drops again within 50 ms goes back through ST_LOST and never reaches the
        // settling states.
        if (!signal) {
            d->inputState = ST_LOST;
        } else if (Sys_IsElapsed(d->stateTime, 50)) {
            d->inputState = ST_FOUND;
        }
        break;
    case ST_CONFIRM:
        if (!signal) {
            // After the wait the format read in this pass is stored, not the one that started the
            // confirmation. It is applied even if it equals the stored one, so the reaction runs
            // again.
            d->inputState = ST_LOST;
        } else if (Sys_IsElapsed(d->stateTime, 200)) {
            d->inputState = ST_STABLE;
            Input_SetFormat(i, rxFormat);
        }
        break;
    case ST_SETTLE_CSC:
        // The clock is not restarted, so the 200 ms of ST_CONFIRM have already passed and the
        // format is applied on the next pass with a signal. Signal loss is not looked at while
        // settling; ST_CONFIRM catches it.
        if (Sys_IsElapsed(d->stateTime, 5000)) d->inputState = ST_CONFIRM;
        break;
    case ST_SETTLE:
        if (Sys_IsElapsed(d->stateTime, 2000)) d->inputState = ST_CONFIRM;
        break;
    default: d->inputState = ST_START; break;
    }
}

void Input_PollDetection() {
    for (uint8_t i = 0; i < INPUT_COUNT; i++) pollInput(i);
}

void Input_ResetState() {
    // A fresh object also forgets the colour space, so the next lock settles for the long time
    // again.
    for (InputDetect &d : s_detect) d = InputDetect();
    s_rx = kStackReceiver;
}
