/*
 * The processing block of an input chip behind its two ports: the
 * Scaler's modes and output VICs, its clock modes, the Color port's
 * conversions with the native-VIC timing flag, the timing copy into the
 * block's generator, and the idle clock of a port that lost its sink.
 */
#include "hdmi/av_kernel.h"
#include "hdmi/chip/uapi_process.h"
#include "hdmi/chip/uapi_rx_timing.h"
#include "hdmi/gsv_route.h"
#include "tests/hdmi/chip_fixture.h"

namespace {

const int kChip = 1;

class ProcessChip : public ChipTest {
  protected:
    void SetUp() override {
        ChipTest::SetUp();
        rx_ = Rx(kChip);
        par_ = GsvGetPort(kChip, GsvSlotLogicVideoTx);
        sc_ = GsvGetPort(kChip, GsvSlotScaler);
        co_ = GsvGetPort(kChip, GsvSlotColor);
    }
    void Route(uint32_t kind) { GsvApplyRoute(rx_, par_, co_, sc_, kind); }
    static uint8_t Reg(uint8_t page, uint8_t reg) {
        return gsv_model_peek(kChip, uint16_t(page << 8 | reg));
    }
    static uint16_t Field(uint8_t reg) {
        return uint16_t((Reg(0x12, reg) & 0x1F) << 8 | Reg(0x12, uint8_t(reg + 1)));
    }
    static uint8_t ClockMode() { return Reg(0x01, 0x01) & 7; }
    /* A source plugged, the input locked and stable with its timing read. */
    void Locked(const std::string &plug) {
        World("source " + std::to_string(kChip) + " plug " + plug);
        Attach(rx_);
        PowerUp(rx_);
        ASSERT_GT(PassesToLock(rx_), 0) << Output();
        AvUapiRxGetTiming(rx_);
        rx_->RxStatus->Stable = 1;
    }
    /* The generator's timing registers, page 0x12 0x52-0x65. */
    std::vector<uint16_t> Generator() {
        std::vector<uint16_t> v;
        for (uint8_t r = 0x52; r <= 0x64; r = uint8_t(r + 2)) v.push_back(Field(r));
        return v;
    }
    std::vector<std::string> TimingWrites() {
        std::vector<std::string> out;
        for (const std::string &w : Writes(kChip))
            if (w.compare(0, 3, "12:") == 0 && w.compare(3, 2, "52") >= 0 &&
                w.compare(3, 2, "65") <= 0)
                out.push_back(w);
        return out;
    }

    AvPort *rx_ = nullptr, *par_ = nullptr, *sc_ = nullptr, *co_ = nullptr;
};

TEST_F(ProcessChip, ScalerModesAndTheVicsTheyPutOut) {
    Route(GsvRouteRxScalerLogic);
    struct Case {
        uint8_t in_vic, mode, out_vic;
    } cases[] = {
        {5, 16, 16},    {6, 2, 2},      {7, 2, 2},      {20, 31, 31},   {21, 17, 17},
        {22, 17, 17},   {93, 93, 32},   {103, 93, 32},  {94, 94, 33},   {104, 94, 33},
        {95, 95, 34},   {105, 95, 34},  {96, 96, 31},   {106, 96, 31},  {97, 97, 16},
        {107, 97, 16},  {98, 98, 32},   {99, 99, 33},   {100, 100, 34}, {101, 101, 31},
        {102, 102, 16}, {114, 93, 111}, {116, 93, 111}, {115, 98, 111}, {117, 96, 64},
        {119, 96, 64},  {118, 97, 63},  {120, 97, 63},  {218, 101, 64}, {219, 102, 63},
        {16, 0, 0},     {0, 0, 0},      {255, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.in_vic));
        sc_->Scaler->InVic = c.in_vic;
        sc_->Scaler->OutVic = 0xEE;
        gsv_model_poke(kChip, 0x1266, 0xEE);
        EXPECT_EQ(AvUapiScaler(sc_), AvOk);
        EXPECT_EQ(Reg(0x12, 0x66), c.mode);
        EXPECT_EQ(sc_->Scaler->OutVic, c.out_vic);
    }
}

TEST_F(ProcessChip, ScalerClockModes) {
    Route(GsvRouteRxScalerLogic);
    struct Case {
        const char *name;
        uint32_t space;
        uint8_t locked, interlace;
        uint16_t tmds;
        uint8_t clock, r78;
    } cases[] = {
        {"1080i60", 0, 1, 1, 74, 4, 0x00},
        {"1080p30 below 150 MHz", 0, 1, 0, 74, 5, 0x00},
        {"1080p60 at 148 MHz", 2, 1, 0, 148, 5, 0x00},
        {"2160p30", 0, 1, 0, 297, 3, 0x00},
        {"unlocked", 0, 0, 0, 0, 3, 0x00},
        {"4:2:0 unlocked", 3, 0, 0, 0, 2, 0x40},
        {"4:2:0 2160p60", 3, 1, 0, 297, 2, 0x40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sc_->Scaler->InColorSpace = c.space;
        rx_->RxStatus->InputLock = c.locked;
        rx_->Video->Interlace = c.interlace;
        rx_->Video->TmdsFreq = c.tmds;
        gsv_model_poke(kChip, 0x0101, 0xF0);
        gsv_model_poke(kChip, 0x1278, 0x07);
        AvUapiScaler(sc_);
        EXPECT_EQ(ClockMode(), c.clock);
        EXPECT_EQ(Reg(0x01, 0x01) & 0xF0, 0xF0) << "the bits above stay";
        EXPECT_EQ(Reg(0x12, 0x78), c.r78);
    }

    /* The 1080i60 input: scaled to 1080p60 with the interlaced clock. */
    sc_->Scaler->InVic = 5;
    sc_->Scaler->InColorSpace = 0;
    rx_->RxStatus->InputLock = 1;
    rx_->Video->Interlace = 1;
    AvUapiScaler(sc_);
    EXPECT_EQ(Reg(0x12, 0x66), 16);
    EXPECT_EQ(sc_->Scaler->OutVic, 16);
    EXPECT_EQ(ClockMode(), 4);

    /* Once the parallel output is fed directly the Scaler idles its clock;
     * the Color port's modes are left to it. */
    Route(GsvRouteRxLogic);
    for (uint8_t mode = 0; mode < 8; mode++) {
        gsv_model_poke(kChip, 0x0101, mode);
        AvKernelScalerStep(sc_);
        EXPECT_EQ(ClockMode(), mode >= 2 && mode <= 4 ? 5 : mode) << int(mode);
    }
}

TEST_F(ProcessChip, ColorConversionsAndTheNativeVicFlag) {
    Route(GsvRouteRxColorLogic);
    struct Case {
        const char *name;
        uint8_t vic;
        uint32_t in_space, out_space;
        uint8_t clock, r78, flag;
    } cases[] = {
        {"VIC 16 4:4:4 to 4:2:0", 16, 2, 3, 1, 0x03, 0},
        {"VIC 200 4:4:4 to 4:2:0", 200, 2, 3, 1, 0x03, 1},
        {"VIC 97 4:2:0 to 4:4:4", 97, 3, 2, 0, 0x40, 0},
        {"VIC 0 4:2:0 to RGB", 0, 3, 0, 0, 0x40, 1},
        {"4:2:2 to 4:4:4", 16, 1, 2, 5, 0x00, 0},
        {"4:2:0 kept", 97, 3, 3, 5, 0x00, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AvColorBlock *b = co_->Color;
        b->Vic = c.vic;
        b->InColorSpace = c.in_space;
        b->OutColorSpace = c.out_space;
        gsv_model_poke(kChip, 0x0101, 0x07);
        gsv_model_poke(kChip, 0x1278, 0x77);
        gsv_model_poke(kChip, 0x1268, 0xFE);
        AvUapiColor(co_);
        EXPECT_EQ(ClockMode(), c.clock);
        EXPECT_EQ(Reg(0x12, 0x78), c.r78);
        EXPECT_EQ(Reg(0x12, 0x68), 0xFE | c.flag);
        EXPECT_EQ(Reg(0x12, 0x66), c.vic);
    }

    /* Without a sink the Color port idles the clock modes it uses. */
    Route(GsvRouteRxLogic);
    for (uint8_t mode = 0; mode < 8; mode++) {
        gsv_model_poke(kChip, 0x0101, mode);
        AvKernelColorStep(co_);
        EXPECT_EQ(ClockMode(), mode <= 1 ? 5 : mode) << int(mode);
    }
}

TEST_F(ProcessChip, TheMeasuredTimingIsCopiedOnceIntoTheGenerator) {
    struct Case {
        const char *plug;
        bool scaler;                     /* else the Color port towards 4:2:0 */
        std::vector<uint16_t> generator; /* 0x52 total, 0x54 active, 0x56-0x5A, 0x5C-0x64 */
    } cases[] = {
        {"10", false, {2200, 1920, 88, 44, 148, 1125, 1080, 4, 5, 36}},
        /* Interlaced: vertical values per field, an odd back porch rounded up. */
        {"38", false, {2200, 1920, 88, 44, 148, 562, 540, 2, 5, 16}},
        /* A 4:2:0 input the Scaler passes through: horizontal values doubled. */
        {"custom 1920 1080 2200 1125 44 148 5 36 148.5 cs=420",
         true,
         {4400, 3840, 176, 88, 296, 1125, 1080, 4, 5, 36}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plug);
        Locked(c.plug);
        gsv_model_trace_clear();
        for (uint8_t r = 0x52; r <= 0x65; r++) gsv_model_poke(kChip, uint16_t(0x1200 | r), 0);
        if (c.scaler) {
            Route(GsvRouteRxScalerLogic);
            sc_->Scaler->InVic = 0;
            AvUapiScaler(sc_);
        } else {
            Route(GsvRouteRxColorLogic);
            co_->Color->Vic = 0;
            co_->Color->InColorSpace = 2;
            co_->Color->OutColorSpace = 3;
            AvUapiColor(co_);
        }
        EXPECT_EQ(Generator(), c.generator);
        EXPECT_FALSE(TimingWrites().empty());
        /* The copy is held: the same timing writes nothing again. */
        gsv_model_trace_clear();
        c.scaler ? AvUapiScaler(sc_) : AvUapiColor(co_);
        EXPECT_EQ(TimingWrites(), std::vector<std::string>{});
        World("source " + std::to_string(kChip) + " unplug");
    }
}

TEST_F(ProcessChip, TheTableEntryWrapsOnItsPage) {
    const uint8_t data[4] = {0x11, 0x22, 0x33, 0x44};
    struct Case {
        uint8_t slot, tag;
        std::vector<std::string> writes;
    } cases[] = {
        {0,
         3,
         {"15:76=0C", "15:72=11", "15:73=22", "15:74=33", "15:75=44", "15:76=0E", "15:76=0C"}},
        /* 5 x 28 + 114 = 254: the entry runs over the page's end. */
        {28,
         1,
         {"15:02=04", "15:FE=11", "15:FF=22", "15:00=33", "15:01=44", "15:02=06", "15:02=04"}},
        /* 5 x 29 + 114 = 259: the entry wraps to the page's start. */
        {29,
         1,
         {"15:07=04", "15:03=11", "15:04=22", "15:05=33", "15:06=44", "15:07=06", "15:07=04"}},
    };
    for (const Case &c : cases) {
        gsv_model_trace_clear();
        EXPECT_EQ(AvUapiWriteTableEntry(sc_, c.slot, c.tag, data), AvOk);
        EXPECT_EQ(Writes(kChip), c.writes) << int(c.slot);
    }
}

} // namespace
