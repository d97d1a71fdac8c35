/*
 * Input timing: the chip's counts (vertical sizes in half-lines per field)
 * turned into the port's timing for progressive and interlaced signals,
 * the frame rate rounded to the nearest whole number, and the format index
 * the program reads from it.
 */
#include "hdmi/chip/uapi_rx_timing.h"
#include "hdmi/gsv_api.h"
#include "tests/hdmi/chip_fixture.h"

namespace {

class RxTiming : public ChipTest {};

/* One 2-byte count, high part first. */
void put16(int chip, uint16_t reg, uint16_t v) {
    gsv_model_poke(chip, reg, uint8_t(v >> 8));
    gsv_model_poke(chip, uint16_t(reg + 1), uint8_t(v));
}

TEST_F(RxTiming, ProgressiveAndInterlacedCountsBecomeTheTiming) {
    struct Case {
        const char *what;
        uint8_t flags;                           /* 20:0C b5-7 */
        uint16_t ha, va, ht, hs, hb, vt, vs, vb; /* as the chip counts them */
        uint16_t tmds;
        /* the timing */
        uint8_t interlace, hpol, vpol;
        uint16_t vactive, vtotal, vsync, vback, rate;
    } cases[] = {
        {"1080p60", 0xC0, 1920, 1080, 2200, 44, 148, 2250, 10, 72, 148, 0, 1, 1, 1080, 1125, 5, 36,
         60},
        {"1080i60", 0xE0, 1920, 540, 2200, 44, 148, 1125, 10, 31, 74, 1, 1, 1, 1080, 562, 5, 16,
         60},
        {"576i50 odd", 0x20, 720, 288, 864, 63, 69, 625, 6, 39, 13, 1, 0, 0, 576, 312, 3, 20, 48},
        {"576p50", 0x00, 720, 576, 864, 64, 68, 1250, 10, 78, 27, 0, 0, 0, 576, 625, 5, 39, 50},
        {"high bits masked", 0x1F, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
         0, 0, 0, 0, 0x1FFF, 0x1FFF, 0x1FFF, 0x2000, 0},
    };
    AvPort *p = Rx(3);
    for (const Case &c : cases) {
        put16(3, 0x200C, uint16_t(c.flags << 8 | (c.ha & 0x1FFF)));
        put16(3, 0x200E, c.va);
        put16(3, 0x2026, c.ht);
        put16(3, 0x2028, 0xFFFF); /* the front porch is not read */
        put16(3, 0x202A, c.hs);
        put16(3, 0x202C, c.hb);
        put16(3, 0x202E, c.vt);
        put16(3, 0x2036, c.vs);
        put16(3, 0x203A, c.vb);
        p->Video->TmdsFreq = c.tmds;
        ASSERT_EQ(AvUapiRxGetTiming(p), AvOk);
        const AvVideoInfo &v = *p->Video;
        EXPECT_EQ(v.Interlace, c.interlace) << c.what;
        EXPECT_EQ(v.HPolarity, c.hpol) << c.what;
        EXPECT_EQ(v.VPolarity, c.vpol) << c.what;
        EXPECT_EQ(v.Hactive, c.ha & 0x1FFF) << c.what;
        EXPECT_EQ(v.Htotal, c.ht & 0x3FFF) << c.what;
        EXPECT_EQ(v.Hsync, c.hs & 0x1FFF) << c.what;
        EXPECT_EQ(v.HBack, c.hb & 0x1FFF) << c.what;
        EXPECT_EQ(v.Vactive, c.vactive) << c.what;
        EXPECT_EQ(v.Vtotal, c.vtotal) << c.what;
        EXPECT_EQ(v.Vsync, c.vsync) << c.what;
        EXPECT_EQ(v.VBack, c.vback) << c.what;
        EXPECT_EQ(v.FrameRate, c.rate) << c.what;
    }
}

TEST_F(RxTiming, FrameRateRoundsToTheNearestWholeRate) {
    /* A "+ 1" over the truncated quotient would read one too high for
     * every exact clock (576p50 would read 51). */
    struct Case {
        uint32_t tmds, ht, vt;
        uint16_t rate;
    } cases[] = {
        {148, 2200, 1125, 60}, /* 59.8 */
        {27, 864, 625, 50},    {297, 4400, 2250, 30}, {74, 2640, 1125, 25}, {74, 2750, 1125, 24},
        {74, 2200, 562, 60},   {594, 4400, 2250, 60}, {65, 1344, 806, 60},  {0, 2200, 1125, 0},
        {148, 0, 1125, 0},     {148, 2200, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AvUapiFrameRate(c.tmds, c.ht, c.vt), c.rate) << c.tmds << " " << c.ht;
}

TEST_F(RxTiming, MeasuredSourcesGiveTheirFormatIndex) {
    struct Case {
        const char *plug;
        uint8_t format;
        uint16_t rate;
    } cases[] = {
        {"1", 1, 50},   {"74", 74, 30}, {"38", 38, 60}, {"17", 17, 25},
        {"19", 19, 24}, {"29", 29, 60}, {"2", 2, 60},
    };
    for (const Case &c : cases) {
        World(std::string("source 2 plug ") + c.plug);
        AvPort *p = Rx(2);
        Attach(p);
        PowerUp(p);
        ASSERT_GT(PassesToLock(p), 0) << c.plug;
        GsvMeasureTiming(2);
        EXPECT_EQ(p->Video->FrameRate, c.rate) << c.plug;
        EXPECT_EQ(GsvGetInputFormat(2), c.format) << c.plug;
        World("source 2 unplug");
        Pass(p);
        EXPECT_EQ(GsvGetInputFormat(2), 127) << c.plug;
    }
}

} // namespace
