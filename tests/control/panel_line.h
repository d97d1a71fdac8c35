/*
 * Panel tests on the simulated board: link 0 talks to the panel controller
 * model over the in-process ttyS8. Unit tests run no receive thread (it
 * would move the virtual clock from another thread), so the fixture stands
 * in for it: on every board pump it reads the line and hands the bytes to
 * uartDeliverBlock, as the thread does on the device.
 */
#pragma once

#include "tests/support/sim_fixture.h"

#include <cstdint>
#include <string>

class PanelTest : public SimTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    /* A world request; fails the test unless it answers ok. */
    std::string World(const std::string &line);
    /* Runs main-loop turns (panel poll, timers, key step, 5 ms sleep). */
    void Turns(int n);
    /* Board time in ms since the test began. */
    uint64_t NowMs();
};
