/*
 * Fixture for the transmitter side of the chip layer on the simulated
 * bridge: the FPGA sending a picture at a chosen pixel clock into the
 * output chips' parallel inputs, sinks plugged through the world, and the
 * output's chip served pass by pass.
 *
 * The chip tests drive an output without its plug machine: BringUp does
 * its part with the chip-layer calls it makes on the default-capabilities
 * path (the transmitter reset, powering the core up once the sink is
 * there, the default capabilities once the chip has the sink's EDID, and
 * one more stable pass counted for each pass with the video locked).
 */
#pragma once

#include "core/clock_gen.h"
#include "hdmi/av_kernel.h"
#include "hdmi/chip/uapi_par.h"
#include "hdmi/chip/uapi_port.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/chip/uapi_tx_routine.h"
#include "hdmi/gsv_event.h"
#include "sim/fpga_model.h"
#include "tests/hdmi/chip_fixture.h"

#include <algorithm>
#include <cmath>

class TxChip : public ChipTest {
  protected:
    void SetUp() override {
        ChipTest::SetUp();
        /* Out of reset, with output timing: the FPGA sends a picture. */
        fpga_model_world_write(0x002, 1);
        fpga_model_world_write(0x002, 0);
        fpga_model_world_write(0x081, 2200);
        ASSERT_GE(Clock_Open(), 0);
    }

    static AvPort *Tx(int j) { return GsvGetPort(uint8_t(5 + j), GsvSlotHdmiTx); }
    static AvPort *ParIn(int j) { return GsvGetPort(uint8_t(5 + j), GsvSlotLogicVideoRx); }

    /* The FPGA's pixel clock, as an output format change sets it. */
    static void PixelClock(double mhz) {
        uint64_t hz = uint64_t(std::llround(mhz * 1e6));
        Clock_SetFrequencies(0, hz, hz);
    }

    /* One service pass of output j's chip: its parallel input's handler
     * and the transmitter routine, then another chip's turn. */
    static void Pass(int j) {
        AvUapiParIn(ParIn(j));
        AvUapiTxRoutine(Tx(j));
        EndPass(Tx(j));
    }

    /* The transmitter reset the plug machine makes before it looks for a
     * sink: the output's state cleared, the policy's capabilities, the
     * chip's transmitter reset. */
    static void TxReset(int j) {
        AvTxStatus *t = Tx(j)->TxStatus;
        t->VideoLocked = t->AudioEnable = t->StableCount = t->EdidRetry = 0;
        t->EdidState = 0;
        t->HpdState = 0;
        GsvHandleEvent(Tx(j), AvEventTxStatusReset, 0, 0);
        t->AudioEnable = 1;
        AvUapiResetPort(Tx(j));
    }

    /* What the machine does when the video unlocks: the output starts
     * over from its core. */
    static void VideoUnlock(int j) {
        AvPort *tx = Tx(j);
        tx->Video->PacketValid = 0;
        tx->Audio->PacketValid = 0;
        tx->TxStatus->StableCount = 0;
        AvUapiTxCoreReset(tx);
        AvUapiTxPowerUp(tx);
    }

    /* Passes until the fifth stable pass (StableCount 6, video locked);
     * the passes taken, or -1 after max. A lock lost on the way unlocks
     * the video and the count starts over. */
    static int Run(int j, int max = 40) {
        AvPort *tx = Tx(j);
        AvTxStatus *t = tx->TxStatus;
        bool core = t->HpdState == 1;
        for (int n = 1; n <= max; n++) {
            Pass(j);
            if (t->HpdState == 1 && !core) {
                AvUapiTxPowerUp(tx);
                core = true;
            }
            if (t->UseDefaultCaps && t->EdidState == 5 && t->SinkCaps != 0xFFFFFFFFu) {
                GsvHandleEvent(tx, AvEventTxDefaultEdid, 0, 0);
                t->HdmiMode = 1;
                AvUapiTxSetHdmiMode(tx);
            }
            if (t->StableCount > 0 && !t->VideoLocked)
                VideoUnlock(j);
            else if (t->VideoLocked && t->StableCount < 51)
                t->StableCount++;
            if (t->StableCount >= 6 && t->VideoLocked) return n;
        }
        return -1;
    }
    /* From the transmitter reset. */
    static int BringUp(int j, int max = 40) {
        TxReset(j);
        return Run(j, max);
    }

    static int Count(const std::string &hay, const std::string &needle) {
        int n = 0;
        for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1))
            n++;
        return n;
    }
    /* "value=0x03" of `sink <j> scdc <offset>`. */
    int Scdc(int j, int offset) {
        std::string a = World("sink " + std::to_string(j) + " scdc " + std::to_string(offset));
        size_t at = a.find("value=");
        return at == std::string::npos ? -1 : int(strtol(a.c_str() + at + 6, nullptr, 16));
    }
    /* One key of `sink <j> show`. */
    std::string Show(int j, const std::string &key) { return SinkKey(j, "show", key); }
    /* One key of the answer to `sink <j> <verb>`. */
    std::string SinkKey(int j, const std::string &verb, const std::string &key) {
        std::string a = "\n" + World("sink " + std::to_string(j) + " " + verb);
        size_t at = a.find("\n" + key + "=");
        if (at == std::string::npos) return "";
        at += key.size() + 2;
        return a.substr(at, a.find('\n', at) - at);
    }
};
