/*
 * Fixture for the chip layer on the simulated bridge: the seven chips
 * brought up, the sources plugged through the world, and the write log of
 * one chip read back from the bridge model's request trace. The chip tests
 * drive a port without its plug machines, doing their part by hand: attach
 * the port, mark its EDID written, raise the hot-plug line, then run the
 * receiver routine once per pass of the chip.
 */
#pragma once

#include "hdmi/av_types.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_rx.h"
#include "hdmi/chip/uapi_rx_routine.h"
#include "hdmi/gsv_board.h"
#include "sim/gsv_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

class ChipTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_EQ(GsvInit(), AvOk);
        gsv_model_set_strict(true);
        gsv_model_trace_clear();
    }

    static AvPort *Rx(int chip) { return GsvGetPort(uint8_t(chip), 0); }
    static uint32_t Chip(int chip) { return AvUapiChipOf(GsvGetDevice(uint8_t(chip))); }

    std::string World(const std::string &line) {
        std::string a = sim_world_command(line);
        EXPECT_NE(a.find("ok"), std::string::npos) << line << "\n" << a;
        return a;
    }

    /* The port attached (hot-plug line low) with its EDID written ... */
    static void Attach(AvPort *p) {
        AvUapiRxPortInit(p);
        p->RxStatus->EdidState = 5;
    }
    /* ... and the line raised. */
    static void PowerUp(AvPort *p) {
        AvUapiRxPowerUp(p);
        p->RxStatus->HpdState = 1;
        p->RxStatus->HpdCount = 0;
    }
    /* One service pass of the port's chip: the routine, then another chip's
     * turn, as the service rotation has it. */
    static void Pass(AvPort *p) {
        AvUapiRxRoutine(p);
        EndPass(p);
    }
    static void EndPass(AvPort *p) { AvUapiRegGet(Chip(p->Device->Index == 0 ? 1 : 0), 0, 0); }
    /* Passes until InputLock, or -1 after max. */
    static int PassesToLock(AvPort *p, int max = 20) {
        for (int n = 1; n <= max; n++) {
            Pass(p);
            if (p->RxStatus->InputLock) return n;
        }
        return -1;
    }

    /* The writes to one chip since the trace was cleared, "PP:RR=VV" with
     * the bytes of a longer write after the first. */
    static std::vector<std::string> Writes(int chip) {
        std::vector<std::string> out;
        for (const GsvModelRequest &r : gsv_model_trace()) {
            const std::vector<uint8_t> &b = r.bytes;
            if (b.size() < 13 || b[0] != 0 || b[11] != chip) continue;
            char s[16];
            snprintf(s, sizeof s, "%02X:%02X=", b[6], b[5]);
            std::string w = s;
            for (size_t k = 13; k < b.size(); k++) {
                snprintf(s, sizeof s, "%s%02X", k > 13 ? " " : "", b[k]);
                w += s;
            }
            out.push_back(w);
        }
        return out;
    }
};
