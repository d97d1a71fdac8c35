/*
 * Fuzz harness of the panel link's receive path: arbitrary bytes from the
 * panel controller go through the ring, the "<F" parser, the frame dispatch
 * (composite keys read raw bytes behind their frame) and the key step of the
 * main loop, on a board powered on once (on its virtual clock).
 *
 * An input is a sequence of records: a selector byte, a length byte, then
 * that many bytes from the line. Selector bit 7 runs a main-loop panel turn
 * (poll, key step) after the delivery, bit 6 polls until the ring is empty,
 * bits 0-3 let that many ms pass; bit 5 switches the board version between
 * 1 and 0 for the key map.
 */
#include "audio/audio_mix.h"
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "core/sys.h"
#include "fuzz/fuzz_board.h"
#include "sim/sim.h"
#include "video/layout.h"

#include <cstddef>
#include <cstdint>

static uint32_t s_board_version;

static void lineOut(const uint8_t *, int) {}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    s_board_version = GetMainBoardVersion();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBoard_ResetInput();
    /* What the panel's own frames change besides the records. */
    Layout_ResetState();
    Audio_ResetState();
    Panel_ResetState();
    Panel_ResetInput();
    Panel_GetLink(0)->send = lineOut;
    if (GetMainBoardVersion() != s_board_version) SetMainBoardVersion(s_board_version);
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
