/*
 * The HDMI stack's runtime: the static pool's accounting and zeroing, the
 * callback table and banner, the debug print and the byte helpers.
 */
#include "hdmi/av_pool.h"
#include "tests/support/sim_fixture.h"

#include <cstring>

// Drives the pool, the callback table, the debug print and the byte helpers by direct calls,
// comparing return codes, buffers and the text collected in Output(). The pool and the callback
// table are shared state outside the fixture, and clearing the callbacks also restarts the pool.
// Each pool test therefore clears them before its first allocation, so that fills and addresses
// count from the pool's start.
class AvRuntime : public SimTest {};

TEST_F(AvRuntime, PoolRoundsEachRequestToFourBytes) {
    struct Case {
        uint32_t size;
        uint32_t fill_after;
    } cases[] = {{1, 4}, {3, 8}, {4, 12}, {5, 20}, {68, 88}, {0, 88}, {44, 132}};
    AvUapiClearCallbacks();
    uint8_t *prev_end = nullptr;
    for (const Case &c : cases) {
        void *p = nullptr;
        ASSERT_EQ(AvUapiStaticAlloc(c.size, &p), AvOk) << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4, 0u) << c.size;
        if (prev_end) {
            EXPECT_EQ(static_cast<uint8_t *>(p), prev_end) << c.size;
        }
        EXPECT_EQ(AvUapiPoolUsed(), c.fill_after) << c.size;
        // Rounds up as the pool does: 5 bytes take 8, moving the fill from 12 to 20. A request of
        // 0 takes nothing, so the 44-byte block after it has the same address.
        prev_end = static_cast<uint8_t *>(p) + ((c.size + 3) & ~3u);
    }
}

TEST_F(AvRuntime, PoolLimitCountsTheUnroundedSize) {
    struct Case {
        uint32_t prefill;
        uint32_t size;
        bool fits;
    } cases[] = {
        {4780, 7, true},  /* 4787 */
        {4780, 8, false}, /* 4788 */
        {0, 4787, true},
        {0, 4788, false},
    };
    // The sum tested is fill plus raw size, and it must stay below 4788. 4780 + 7 = 4787 fits,
    // although rounding 7 to 8 brings the fill to 4788.
    for (const Case &c : cases) {
        AvUapiClearCallbacks();
        void *p = nullptr;
        if (c.prefill) {
            ASSERT_EQ(AvUapiStaticAlloc(c.prefill, &p), AvOk);
        }
        // A non-null start value, so the null seen after a refusal must have been written by the
        // call.
        p = &p;
        EXPECT_EQ(AvUapiStaticAlloc(c.size, &p), c.fits ? AvOk : AvError) << c.size;
        if (!c.fits) {
            EXPECT_EQ(p, nullptr) << c.size;
            EXPECT_EQ(AvUapiPoolUsed(), c.prefill) << "a refusal takes nothing";
        }
    }
    std::string out = Output();
    size_t n = 0;
    for (size_t at = 0;
         (at = out.find("ERROR: global static buffer exhausted.\r\n", at)) != std::string::npos;
         at++)
        n++;
    EXPECT_EQ(n, 2u);
}

TEST_F(AvRuntime, RestartGivesZeroedBlocksFromTheStart) {
    AvUapiClearCallbacks();
    void *a = nullptr, *b = nullptr;
    ASSERT_EQ(AvUapiStaticAlloc(40, &a), AvOk);
    // Dirties the block, so the zeros found after the restart cannot be left over from the first
    // allocation.
    memset(a, 0xA5, 40);
    /* No restart without a clear: the next block follows. */
    ASSERT_EQ(AvUapiStaticAlloc(40, &b), AvOk);
    EXPECT_EQ(static_cast<uint8_t *>(b), static_cast<uint8_t *>(a) + 40);
    AvUapiClearCallbacks();
    ASSERT_EQ(AvUapiStaticAlloc(40, &b), AvOk);
    EXPECT_EQ(a, b) << "the pool restarts after a callback clear";
    uint8_t zeros[40] = {};
    EXPECT_EQ(memcmp(b, zeros, 40), 0) << "a rebuilt block starts as the first start did";
    EXPECT_EQ(AvUapiPoolUsed(), 40u);
}

static AvStatus nopBus(uint32_t, uint32_t, uint8_t *, uint16_t) {
    return AvOk;
}

TEST_F(AvRuntime, CallbacksAndBanner) {
    AvUapiInstallCallbacks(nopBus, nopBus, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(AvUapiGetCallbacks()->BusRead, nopBus);
    EXPECT_EQ(AvUapiGetCallbacks()->BusWrite, nopBus);
    std::string dashes(67, '-');
    EXPECT_EQ(Output(),
              " \r\n" + dashes + "\r\n    |> Audio/Video Software 20220713\r\n" + dashes + "\r\n");
    AvUapiClearCallbacks();
    EXPECT_EQ(AvUapiGetCallbacks()->BusRead, nullptr);
    EXPECT_EQ(AvUapiGetCallbacks()->BusWrite, nullptr);
}

TEST_F(AvRuntime, PrintCutsLongTextsAtItsBuffer) {
    AvUapiPrintf("Port %d: Audio Mute %d", 0, 1);
    // Of the 200 characters 127 remain, and the line end still follows the cut text.
    std::string longText(200, 'x');
    AvUapiPrintf("%s", longText.c_str());
    EXPECT_EQ(Output(), "Port 0: Audio Mute 1\r\n" + std::string(127, 'x') + "\r\n");
}

TEST_F(AvRuntime, ByteHelpers) {
    uint8_t a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {};
    EXPECT_EQ(AvUapiMemCopy(b, a, 8), 1);
    EXPECT_EQ(memcmp(a, b, 8), 0);
    EXPECT_EQ(AvUapiMemCopy(nullptr, a, 8), 0);
    EXPECT_EQ(AvUapiMemCopy(nullptr, nullptr, 0), 1);
    EXPECT_EQ(AvUapiMemSet(b, 0x7E, 4), 1);
    EXPECT_EQ(b[3], 0x7E);
    // Still the 5 copied from a, so the fill stopped after four bytes.
    EXPECT_EQ(b[4], 5);
    EXPECT_EQ(AvUapiMemSet(nullptr, 0, 4), 0);

    /* Checksum over a header-like buffer: the sum of all bytes becomes 0. */
    uint8_t f[6] = {0x82, 0x02, 0x0D, 0x55, 0x10, 0x20};
    // Index 3 receives the checksum, and its old 0x55 must not count: the others add up to 0xC1,
    // giving 0x3F.
    AvUapiCheckSum(f, 6, 3);
    uint8_t sum = 0;
    for (uint8_t x : f) sum = uint8_t(sum + x);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(f[3], uint8_t(0x100 - ((0x82 + 0x02 + 0x0D + 0x10 + 0x20) & 0xFF)));

    uint8_t s[9] = {9, 9, 9, 9, 0x20, 9, 0x0D, 9, 9};
    EXPECT_EQ(AvUapiFindByte(s, 9, 0x0D, 0x20, 1), 4u);
    // The last argument acts as a stride: 3 looks at indexes 0, 3 and 6, passing over the 0x20 at
    // 4.
    EXPECT_EQ(AvUapiFindByte(s, 9, 0x0D, 0x20, 3), 6u);
    EXPECT_EQ(AvUapiFindByte(s, 9, 0x01, 0x02, 2), 9u) << "bounded by the length";
}
