/*
 * Panel tests on the simulated board: link 0 talks to the panel controller
 * model over the in-process ttyS8. Unit tests run no receive thread (it
 * would move the virtual clock from another thread), so the fixture stands
 * in for it: on every board pump it reads the line and hands the bytes to
 * uartDeliverBlock, as the thread does on the device.
 *
 * PanelTest is the plain fixture; PanelControlTest adds the control
 * channels, the UDP socket and the two loopback listeners, for the panel's
 * notifications and the control commands that reach the panel.
 */
#pragma once

#include "tests/control/control_fixture.h"
#include "tests/support/sim_fixture.h"

#include <cstdint>
#include <string>

/* Connects link 0 to the model; DetachPanelLine undoes it. */
void AttachPanelLine();
void DetachPanelLine();
/* A world request; fails the test unless it answers ok. */
std::string PanelWorld(const std::string &line);

class PanelTest : public SimTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string World(const std::string &line) { return PanelWorld(line); }
    /* Runs main-loop turns (panel poll, timers, key step, 5 ms sleep). */
    void Turns(int n);
    /* Board time in ms since the test began. */
    uint64_t NowMs();
};

class PanelControlTest : public ControlTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string World(const std::string &line) { return PanelWorld(line); }
    /* A request from a UDP peer, handled by one poll of the channels; the
     * answers it got. */
    std::vector<std::string> Ask(const std::string &request);
    UdpPeer peer_;
};
