/*
 * Fixture of the window and transition command tests: the control fixture
 * with the FPGA up, factory settings, every input with a 1920x1080 picture
 * and the loopback notifications going out for real. Requests come from a
 * UDP peer and are dispatched by a real poll of the channels.
 */
#pragma once

#include "tests/control/control_fixture.h"

#include <string>
#include <vector>

/* One request and the single answer it must get ("" for none). */
struct Exchange {
    const char *what;
    std::string request;
    std::string answer;
};

class CommandTest : public ControlTest {
  protected:
    void SetUp() override;
    /* The answers the peer gets for one request. */
    std::vector<std::string> Ask(const std::string &request);
    /* The single answer, or "" when there was not exactly one. */
    std::string AskOne(const std::string &request);
    /* Each request in turn; each must get exactly its answer. */
    void Converse(const std::vector<Exchange> &steps);

    UdpPeer peer_;
};

using Answers = std::vector<std::string>;
