/*
 * The board glue: the fixed seven-chip topology with its static links and
 * presets, the bring-up and the service rotation. All records are static;
 * each port's blocks come from the kit's pool.
 */
#include "hdmi/gsv_board.h"

#include "core/output_vic.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "hdmi/av_kernel.h"
#include "hdmi/av_pool.h"
#include "hdmi/gsv_api.h"
#include "hdmi/gsv_bridge.h"
#include "hdmi/gsv_event.h"
#include "hdmi/gsv_route.h"

#include <cstring>

// Brings the seven HDMI chips up and then serves them in turn. GsvInit takes the device lock,
// opens the bridge and runs GsvBoardInit, which resets the chips, sets up the kit and builds each
// device with its ports, links and presets. Only when all of that has succeeded is s_up set, and
// until then GsvService returns at once. Each service call handles the chip that s_counter names:
// an input gets its kit loop, its route and a periodic timing measurement, an output its kit loop
// and a check for a changed output format.
static AvDevice s_devices[GsvChipCount];
static AvPort s_ports[GsvChipCount][GsvPortsPerChip];
// Each device keeps a pointer to its word here, so the words must live as long as the devices.
static uint32_t s_handle_words[GsvChipCount];
static bool s_up;
static uint8_t s_counter;
static uint32_t s_last_measure[GsvInputChips];
static uint8_t s_cur_input;
static uint8_t s_cur_output;

// An entry's position in a plan becomes the port's slot, so the order of both tables must match
// the GsvSlot constants.
struct PortPlan {
    uint16_t index;
    AvPortType type;
};
static const PortPlan kInputPorts[] = {
    {AvIndexHdmiRx, AvPortHdmiRx},
    {AvIndexParOut, AvPortLogicVideoTx},
    {AvIndexAudioToLogic, AvPortLogicAudioTx},
    {AvIndexScaler, AvPortScaler},
    {AvIndexColor, AvPortColor},
};
static const PortPlan kOutputPorts[] = {
    {AvIndexHdmiTx, AvPortHdmiTx},
    {AvIndexParIn, AvPortLogicVideoRx},
    {AvIndexAudioFromLogic, AvPortLogicAudioRx},
};

void GsvResetState() {
    memset(s_devices, 0, sizeof s_devices);
    memset(s_ports, 0, sizeof s_ports);
    memset(s_handle_words, 0, sizeof s_handle_words);
    s_up = false;
    s_counter = 0;
    memset(s_last_measure, 0, sizeof s_last_measure);
    s_cur_input = 0;
    s_cur_output = 0;
    GsvBridgeResetState();
    GsvEventResetState();
    AvKernelResetState();
    AvUapiResetState();
}

int GsvIsBoardUp() {
    return s_up ? 1 : 0;
}

AvDevice *GsvGetDevice(uint8_t chip) {
    return chip < GsvChipCount ? &s_devices[chip] : nullptr;
}

AvPort *GsvGetPort(uint8_t chip, uint8_t slot) {
    // A slot the chip does not use still gives a pointer, to a zeroed record; null comes back only
    // for an index out of range.
    return chip < GsvChipCount && slot < GsvPortsPerChip ? &s_ports[chip][slot] : nullptr;
}

void GsvSetCurInput(uint8_t i) {
    if (i < GsvInputChips) s_cur_input = i;
}
void GsvSetCurOutput(uint8_t j) {
    if (j < GsvOutputChips) s_cur_output = j;
}
uint8_t GsvGetCurInput() {
    return s_cur_input;
}
uint8_t GsvGetCurOutput() {
    return s_cur_output;
}
uint8_t GsvGetServiceCounter() {
    return s_counter;
}

/* The audio the FPGA side sends and takes: 8-channel 48 kHz PCM. */
static void presetLogicAudio(AvAudioInfo *a) {
    a->Mute = 0;
    a->AudioFormat = 1;
    a->AudioInterface = 0;
    a->CodingType = 1;
    a->AudioMode = 1;
    a->CsByte5 = 1;
    a->CsMode = a->CsCopyFlag = a->CsEmphasis = a->CsCategory = a->CsSource = 0;
    a->Channels = 8;
    a->SampleRate = 2;
    a->CsClock = 0;
    a->CsWordLength = 11;
}

static AvStatus buildDevice(uint8_t chip, const PortPlan *plan, int count) {
    AvDevice *dev = &s_devices[chip];
    AvPort *ports = s_ports[chip];
    // A repeated bring-up must not see the links and block pointers of the one before.
    memset(ports, 0, sizeof s_ports[chip]);
    // The chip number fills the top byte and the low byte stays 0 for the register page; chip 5
    // gives 0x0501B000.
    s_handle_words[chip] = (uint32_t(chip) << 24) | 0x1B000u;
    AvKernelInitDevice(dev, AvDeviceKindGsv, chip, &s_handle_words[chip], &ports[0], nullptr);
    AvStatus st = AvOk;
    for (int k = 0; k < count; k++) {
        AvStatus r = AvKernelRegisterPort(dev, &ports[k], plan[k].index, plan[k].type);
        // The first error is kept while the remaining ports are still registered; any error leaves
        // the chip uninitialised.
        if (r != AvOk && st == AvOk) st = r;
    }
    if (st == AvOk) AvKernelInitChip(dev);
    return st;
}

AvStatus GsvCreateInputDevice(uint8_t i) {
    if (i >= GsvInputChips) return AvInvalid;
    GsvSetCurInput(i);
    AvStatus st = buildDevice(i, kInputPorts, 5);
    if (st != AvOk) return st;
    AvPort *p = s_ports[i];
    AvPort &rx = p[GsvSlotHdmiRx], &vtx = p[GsvSlotLogicVideoTx], &atx = p[GsvSlotLogicAudioTx];
    // The HDMI input feeds both logic outputs. The Scaler and Color ports are registered but not
    // linked here.
    AvKernelConnect(&rx, &vtx, AvConnectVideo);
    AvKernelConnect(&rx, &atx, AvConnectAudio);
    // The presets write into blocks the ports own, so they can only follow a buildDevice that
    // succeeded.
    presetLogicAudio(atx.Audio);
    vtx.ParallelOut->Format = 12;
    vtx.Video->ColorSpace = 0;
    vtx.Video->InColorimetry = 128;
    vtx.Video->TmdsFreq = 180; /* the most the parallel link takes */
    vtx.ParallelOut->Update = 1;
    return AvOk;
}

AvStatus GsvCreateOutputDevice(uint8_t j) {
    if (j >= GsvOutputChips) return AvInvalid;
    GsvSetCurOutput(j);
    uint8_t chip = uint8_t(GsvInputChips + j);
    AvStatus st = buildDevice(chip, kOutputPorts, 3);
    if (st != AvOk) return st;
    AvPort *p = s_ports[chip];
    AvPort &tx = p[GsvSlotHdmiTx], &vrx = p[GsvSlotLogicVideoRx], &arx = p[GsvSlotLogicAudioRx];
    // The direction is the reverse of an input chip: the logic ports are the sources and the HDMI
    // output is the sink of both links.
    AvKernelConnect(&vrx, &tx, AvConnectVideo);
    AvKernelConnect(&arx, &tx, AvConnectAudio);
    presetLogicAudio(arx.Audio);
    AvVideoInfo *v = vrx.Video;
    // A starting format only: GsvServiceOutput replaces it once the parallel input's PLL is locked
    // and the program's output format differs.
    v->Vic = 16;
    v->PacketValid = 1u << AvPktAvi;
    v->ColorDepth = 24;
    v->ColorSpace = 0;
    v->InColorimetry = 128;
    v->OutColorimetry = 128;
    vrx.ParallelIn->Format = 12;
    vrx.ParallelIn->Update = 1;
    return AvOk;
}

void GsvKernelSetup() {
    AvKernelInit();
    AvUapiInstallCallbacks(GsvI2cRead, GsvI2cWrite, nullptr, nullptr, nullptr, nullptr, nullptr);
}

AvStatus GsvBoardHook() {
    return AvOk;
}

AvStatus GsvBoardInit() {
    GsvResetAll();
    Sys_DelayMs(500);
    GsvKernelSetup();
    GsvBoardHook();
    AvStatus st = AvOk;
    // The status in the loop condition stops the building at the first chip that fails, and the
    // output loop is then skipped as well.
    for (uint8_t i = 0; i < GsvInputChips && st == AvOk; i++) {
        st = GsvCreateInputDevice(i);
        Sys_DelayUs(10);
    }
    for (uint8_t j = 0; j < GsvOutputChips && st == AvOk; j++) st = GsvCreateOutputDevice(j);
    if (st != AvOk) return st;
    AvKernelResetAll();
    // Set last, after the kit's reset, so that neither the getters nor the service use half-built
    // records.
    s_up = true;
    return AvOk;
}

AvStatus GsvInit() {
    Sys_LockDeviceAccess();
    // Cleared before anything can fail, so a failed second bring-up leaves the stack down instead
    // of showing the old records as valid.
    s_up = false;
    s_counter = 0;
    memset(s_last_measure, 0, sizeof s_last_measure);
    AvStatus st = GsvBridgeOpen();
    if (st == AvOk) st = GsvBoardInit();
    Sys_UnlockDeviceAccess();
    return st;
}

void GsvServiceInput(uint8_t i) {
    if (i >= GsvInputChips) return;
    GsvSetCurInput(i);
    AvKernelLoopDevice(&s_devices[i]);
    GsvAutoRoute(&s_devices[i]);
    // Measuring has its own 100 ms interval for each input, so a fast rotation does not repeat it
    // on every turn.
    if (Sys_IsElapsed(s_last_measure[i], 100)) {
        s_last_measure[i] = Sys_GetTickMs();
        GsvMeasureTiming(i);
    }
}

void GsvServiceOutput(uint8_t j) {
    if (j >= GsvOutputChips) return;
    GsvSetCurOutput(j);
    uint8_t chip = uint8_t(GsvInputChips + j);
    AvKernelLoopDevice(&s_devices[chip]);
    /* A new output format reprograms the parallel input once its PLL runs. */
    AvPort &vrx = s_ports[chip][GsvSlotLogicVideoRx];
    if (vrx.ParallelIn && vrx.ParallelIn->PllLocked == 1) {
        uint8_t vic = Output_GetVic();
        // Update is raised only on a change, so an unchanged format does not reprogram the input
        // on each turn. While the PLL is unlocked the difference stays and is found on a later
        // turn.
        if (vic != vrx.Video->Vic) {
            vrx.Video->Vic = vic;
            vrx.ParallelIn->Update = 1;
        }
    }
}

void GsvService() {
    if (!s_up) return;
    if (s_counter < GsvInputChips)
        GsvServiceInput(s_counter);
    else
        GsvServiceOutput(uint8_t(s_counter - GsvInputChips));
    // Counts 0 to 6 and wraps, so each chip is served once in seven calls; s_counter 5 and 6 are
    // outputs 0 and 1.
    s_counter = s_counter >= GsvChipCount - 1 ? 0 : uint8_t(s_counter + 1);
}
