/*
 * The unit-test fixture: every test gets a fresh simulated board in its own
 * directory, on the virtual clock, and mixcore's modules back in their
 * start-up state.
 */
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <string>

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    /* Board path -> content, or "" when missing. */
    std::string ReadBoardFile(const char *path);
    /* Everything mixcore printed since the test began (stdout is captured). */
    std::string Output();

    std::string root_;
    bool capturing_ = false;
    std::string accumulated_;
};

/* Ends the test binary (SIGALRM) when the scope lasts longer than
 * `seconds`: a regression that blocks on a FIFO fails the run instead of
 * hanging it. */
class HangGuard {
  public:
    explicit HangGuard(unsigned seconds);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};

/* Sys_PowerOn for tests on the virtual clock: the HDMI service thread that
 * power-on starts is stopped again at once, as only one thread at a time
 * may advance that clock. */
void PowerOnWithoutServiceThread();

/* The `key=value` lines of a world answer. */
std::map<std::string, std::string> WorldKeys(const std::string &answer);

/* Resets every mixcore module to its start-up state. Modules add their own
 * reset call in sim_fixture.cpp. */
void ResetMixcoreState();
