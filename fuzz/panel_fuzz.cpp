/*
 * Fuzz harness of the panel link's receive path: arbitrary bytes from the
 * panel controller go through the ring, the "<F" parser, the frame dispatch
 * (composite keys read raw bytes behind their frame) and the key step of the
 * main loop, with the simulated board underneath on its virtual clock.
 *
 * An input is a sequence of records: a selector byte, a length byte, then
 * that many bytes from the line. Selector bit 7 runs a main-loop panel turn
 * (poll, key step) after the delivery, bit 6 polls until the ring is empty,
 * bits 0-3 let that many ms pass; bit 5 switches the board version between
 * 1 and 0 for the key map.
 */
#include "audio/audio_mix.h"
#include "control/channels.h"
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/timer.h"
#include "fuzz/fuzz_board.h"
#include "sim/sim.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/fade_to_black.h"
#include "video/keys.h"
#include "video/output_source.h"
#include "video/tbar.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

static void lineOut(const uint8_t *, int) {}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_Start();
    if (!freopen("/dev/null", "w", stdout)) abort();
    /* Key actions program the FPGA's layers: the link stays open throughout
     * and is closed at exit. */
    FPGA_Init();
    atexit(FPGA_ResetState);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Timer_Reset();
    Sys_ResetState();
    Settings_ResetState();
    Media_ResetProcessState();
    Keys_ResetState();
    Tbar_ResetState();
    FadeToBlack_ResetState();
    OutputSource_ResetState();
    Layout_ResetState();
    Control_ResetState();
    initControlChannels();
    Audio_ResetState();
    Panel_ResetState();
    Panel_ResetInput();
    Panel_GetLink(0)->send = lineOut;
    Panel_InitKeyMap();
    size_t i = 0;
    while (i < size) {
        uint8_t sel = data[i++];
        size_t len = i < size ? data[i++] : 0;
        if (len > size - i) len = size - i;
        Panel_ReceiveBuffer(CHANNEL_SERIAL, 0, data + i, uint32_t(len));
        i += len;
        if (sel & 0x20) {
            SetMainBoardVersion(GetMainBoardVersion() == 1 ? 0 : 1);
            Panel_InitKeyMap();
        }
        if (sel & 0x0F) sim_advance_us(1000u * (sel & 0x0F));
        if (sel & 0x80) {
            Panel_Poll();
            Panel_ProcessKeys();
        }
        if (sel & 0x40) {
            while (PanelLink_Poll(Panel_GetLink(0))) Panel_ProcessKeys();
        }
    }
    while (PanelLink_Poll(Panel_GetLink(0))) Panel_ProcessKeys();
    return 0;
}
