/*
 * Register field access: single-register fields (read-modify-write, blind
 * whole-byte writes) and fields over two to four registers in both byte
 * orders, over a bus that records every transfer.
 */
#include "hdmi/av_field.h"
#include "hdmi/av_pool.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <vector>

namespace {

struct Transfer {
    bool write;
    uint32_t handle, reg;
    uint16_t len;
};
uint8_t g_regs[256];
std::vector<Transfer> g_log;

AvStatus busRead(uint32_t handle, uint32_t reg, uint8_t *buf, uint16_t len) {
    g_log.push_back({false, handle, reg, len});
    for (uint16_t i = 0; i < len; i++) buf[i] = g_regs[(reg + i) & 0xFF];
    return AvOk;
}
AvStatus busWrite(uint32_t handle, uint32_t reg, uint8_t *buf, uint16_t len) {
    g_log.push_back({true, handle, reg, len});
    for (uint16_t i = 0; i < len; i++) g_regs[(reg + i) & 0xFF] = buf[i];
    return AvOk;
}

class AvField : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        memset(g_regs, 0, sizeof g_regs);
        g_log.clear();
        AvUapiInstallCallbacks(busRead, busWrite, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

const uint32_t kHandle = 0x0301B020; /* chip 3, 16-bit flag, address 0xB0, page 0x20 */

TEST_F(AvField, SingleRegisterFields) {
    g_regs[0x0C] = 0xB5; /* 1011 0101 */
    uint8_t v = 0;
    EXPECT_EQ(AvUapiReadField(kHandle, 0x0C, 0x20, 5, &v), AvOk);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(AvUapiReadField(kHandle, 0x0C, 0xF0, 4, &v), AvOk);
    EXPECT_EQ(v, 0xB);
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].handle, kHandle);
    EXPECT_EQ(g_log[0].reg, 0x0Cu);

    struct Case {
        uint8_t before, mask, shift, value, after;
        size_t transfers; /* 1: blind write, 2: read then write */
    } cases[] = {
        {0xB5, 0xFF, 0, 0x3C, 0x3C, 1}, /* whole byte: written as it is */
        {0xB5, 0xFF, 4, 0x3C, 0x3C, 1}, /* ... not even shifted */
        {0xB5, 0x30, 4, 0x02, 0xA5, 2}, /* bits 4-5 := 2 */
        {0xB5, 0x01, 0, 0x00, 0xB4, 2},
        {0x00, 0x80, 7, 0x03, 0x80, 2}, /* the value is masked after the shift */
        {0xFF, 0x0E, 1, 0x00, 0xF1, 2},
    };
    for (const Case &c : cases) {
        g_regs[0x40] = c.before;
        g_log.clear();
        EXPECT_EQ(AvUapiWriteField(kHandle, 0x40, c.mask, c.shift, c.value), AvOk);
        EXPECT_EQ(g_regs[0x40], c.after) << int(c.mask);
        ASSERT_EQ(g_log.size(), c.transfers) << int(c.mask);
        EXPECT_TRUE(g_log.back().write);
        EXPECT_EQ(g_log.back().len, 1);
    }
}

TEST_F(AvField, MultiRegisterFields) {
    struct Case {
        const char *what;
        uint8_t count, order, ms_mask, ls_mask, shift;
        std::vector<uint8_t> before;
        uint32_t value;
        std::vector<uint8_t> after;
    } cases[] = {
        /* A 13-bit timing field, high part first (Hsync at 20:2A). */
        {"13 bits", 2, 1, 0x1F, 0xFF, 0, {0xE0, 0x00}, 300, {0xE1, 0x2C}},
        /* An 18-bit counter over three registers. */
        {"18 bits", 3, 1, 0x03, 0xFF, 0, {0xFC, 0x00, 0x00}, 0x2C3A5, {0xFE, 0xC3, 0xA5}},
        /* Low byte first, 15 bits (a hold field over FB-FC). */
        {"low first", 2, 0, 0x7F, 0xFF, 0, {0x00, 0x80}, 0x1234, {0x34, 0x92}},
        /* A field that starts at bit 4 of its low byte. */
        {"shifted", 2, 1, 0xFF, 0xF0, 4, {0xFF, 0xFF}, 0x123, {0x12, 0x3F}},
        {"4, low first", 4, 0, 0x0F, 0xFF, 0, {0, 0, 0, 0xF0}, 0xABCDEF1, {0xF1, 0xDE, 0xBC, 0xFA}},
        {"4, shifted", 4, 1, 0x01, 0xFE, 1, {0xFE, 0, 0, 1}, 0xABCDEF, {0xFF, 0x57, 0x9B, 0xDF}},
    };
    for (const Case &c : cases) {
        memcpy(&g_regs[0x90], c.before.data(), c.count);
        g_log.clear();
        EXPECT_EQ(AvUapiWriteFieldN(kHandle, 0x90, c.ms_mask, c.ls_mask, c.shift, c.order, c.count,
                                    c.value),
                  AvOk)
            << c.what;
        EXPECT_EQ(std::vector<uint8_t>(g_regs + 0x90, g_regs + 0x90 + c.count), c.after) << c.what;
        ASSERT_EQ(g_log.size(), 2u) << c.what << ": one bus call each way";
        EXPECT_EQ(g_log[0].len, c.count);
        EXPECT_EQ(g_log[1].len, c.count);
        uint32_t back = 0;
        EXPECT_EQ(
            AvUapiReadFieldN(kHandle, 0x90, c.ms_mask, c.ls_mask, c.shift, c.order, c.count, &back),
            AvOk);
        EXPECT_EQ(back, c.value) << c.what;
    }
    /* Read alone, with bits outside the masks set. */
    g_regs[0x26] = 0xC8; /* 0x08 inside a 14-bit mask */
    g_regs[0x27] = 0x98;
    uint32_t v = 0;
    AvUapiReadFieldN(kHandle, 0x26, 0x3F, 0xFF, 0, 1, 2, &v);
    EXPECT_EQ(v, 0x898u);

    for (uint8_t bad : {0, 1, 5}) {
        g_log.clear();
        EXPECT_EQ(AvUapiReadFieldN(kHandle, 0x90, 0xFF, 0xFF, 0, 1, bad, &v), AvInvalid);
        EXPECT_EQ(AvUapiWriteFieldN(kHandle, 0x90, 0xFF, 0xFF, 0, 1, bad, 0), AvInvalid);
        EXPECT_TRUE(g_log.empty()) << int(bad);
    }
}

TEST_F(AvField, EmptySlotsFailInsteadOfCallingNothing) {
    AvUapiClearCallbacks();
    uint8_t v = 0x55;
    EXPECT_EQ(AvUapiReadField(kHandle, 0x00, 0xFF, 0, &v), AvError);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(AvUapiWriteField(kHandle, 0x00, 0xFF, 0, 1), AvError);
}

} // namespace
