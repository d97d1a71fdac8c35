/*
 * Picture adjustment: the contrast map, the matrix's reference values,
 * brightness and offsets, the enable bit, the setters, the host's layout
 * and the power-on apply; inputs above 4 reach nothing.
 */
#include "tests/video/engine_fixture.h"

#include "app/power_on.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "video/picture.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

using Matrix = std::array<uint16_t, 9>;

// Each input has its own register page, one above its number. Register 0x4A of input 3 is
// therefore at 0x44A.
uint16_t ColorAddr(uint8_t input, uint8_t reg) {
    return uint16_t((input + 1) << 8 | reg);
}

} // namespace

class PictureTest : public EngineTest {
  protected:
    // Returns a reference into the live settings, so a test can change a field and let the next
    // apply pick it up.
    InputPictureRecord &Rec(uint8_t input) { return GetUserSetting()->inputPicture[input]; }
    // The nine coefficients sit in consecutive registers from 0x41 to 0x49, in the same order as
    // the array that Color_ComputeMatrix fills.
    Matrix MatrixInFpga(uint8_t input) {
        Matrix m{};
        for (uint8_t n = 0; n < 9; n++)
            m[n] = uint16_t(fpga_model_peek(ColorAddr(input, uint8_t(0x41 + n))));
        return m;
    }
    uint32_t ColorReg(uint8_t input, uint8_t reg) { return fpga_model_peek(ColorAddr(input, reg)); }
};

// The pairs fit 25 + c / 2 up to 50 and 51 + (c - 50) / 3 above it, in whole-number division: 49
// gives 25 + 24 = 49, and 99 gives 51 + 16 = 67. The slope is gentler above the middle.
TEST_F(PictureTest, ContrastMapsOntoTwentyFiveToSixtySeven) {
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 25},  {1, 25},  {2, 26},  {49, 49}, {50, 50},
                                                 {51, 51}, {53, 52}, {99, 67}, {100, 67}};
    for (auto [contrast, mapped] : cases) EXPECT_EQ(mapContrast(contrast), mapped) << int(contrast);
}

// The coefficients scale with the mapped contrast: 100 maps to 67, and 1023 x 67 / 50 gives 1370.
// The three gains act on the first column alone, entries 0, 3 and 6. Saturation acts on the other
// two columns, where doubling 2425 would pass the limit and stops at 4095.
TEST_F(PictureTest, TheMatrixMatchesTheReferenceValues) {
    struct Case {
        const char *name;
        uint8_t gain[3], contrast, saturation;
        Matrix want;
    } cases[] = {
        {"defaults", {128, 128, 128}, 50, 50, {1023, 0, 2425, 1023, 287, 719, 1023, 2858, 0}},
        {"contrast 100", {128, 128, 128}, 100, 50, {1370, 0, 3250, 1370, 385, 964, 1370, 3829, 0}},
        {"contrast 0", {128, 128, 128}, 0, 50, {511, 0, 1212, 511, 143, 359, 511, 1429, 0}},
        {"saturation 100",
         {128, 128, 128},
         50,
         100,
         {1023, 0, 4095, 1023, 575, 1439, 1023, 4095, 0}},
        {"saturation 0", {128, 128, 128}, 50, 0, {1023, 0, 0, 1023, 0, 0, 1023, 0, 0}},
        {"gain 255, contrast 100",
         {255, 0, 64},
         100,
         50,
         {2730, 0, 3250, 0, 385, 964, 685, 3829, 0}},
    };
    for (const Case &c : cases) {
        Matrix m{};
        // The function expects the mapped contrast, not the 0 to 100 setting, so the mapping has
        // to be done by the caller.
        Color_ComputeMatrix(c.gain[0], c.gain[1], c.gain[2], mapContrast(c.contrast), c.saturation,
                            m.data());
        EXPECT_EQ(m, c.want) << c.name;
    }
}

TEST_F(PictureTest, ApplyWritesBrightnessOffsetsAndMatrixOfTheRecord) {
    struct Case {
        uint8_t brightness;
        uint32_t value;
    } cases[] = {{0, 0}, {50, 512}, {100, 1024}, {33, 338}};
    // The percentage is scaled to 1024 and rounded to nearest: 33 x 1024 = 33792, plus 50, divided
    // by 100, gives 338. That case stands last because the log check below looks for its line.
    for (const Case &c : cases) {
        Rec(3).brightness = c.brightness;
        Picture_ApplyInput(3);
        EXPECT_EQ(ColorReg(3, 0x4A), c.value) << int(c.brightness);
    }
    // The three offsets stay at 512 whatever the brightness.
    for (uint8_t reg : {0x4B, 0x4C, 0x4D}) EXPECT_EQ(ColorReg(3, reg), 512u);
    EXPECT_EQ(MatrixInFpga(3), (Matrix{1023, 0, 2425, 1023, 287, 719, 1023, 2858, 0}));
    EXPECT_NE(Output().find("layer=3,fhal bri=33, brightness = 338"), std::string::npos);
    EXPECT_NE(Output().find("coef11 = 0x3ff,coef12 = 0x0,coef13 = 0x979"), std::string::npos);

    /* A setter stores its field and rewrites what depends on it. */
    Mark();
    Picture_SetBrightness(3, 100);
    EXPECT_EQ(Rec(3).brightness, 100);
    // Input 3 lives on page 4. The exact list shows that a brightness change writes its one
    // register and leaves the matrix alone.
    EXPECT_EQ(Pairs(4), (std::vector<std::pair<uint16_t, uint32_t>>{{ColorAddr(3, 0x4A), 1024}}));
    Picture_SetContrast(3, 100);
    Picture_SetSaturation(3, 0);
    Picture_SetRedGain(3, 255);
    Picture_SetGreenGain(3, 0);
    Picture_SetBlueGain(3, 64);
    // Combines the settings made above: mapped contrast 67 with gains 255, 0 and 64 fills the
    // first column, and saturation 0 clears the rest.
    EXPECT_EQ(MatrixInFpga(3), (Matrix{2730, 0, 0, 0, 0, 0, 685, 0, 0}));
    EXPECT_EQ(Picture_GetContrast(3), 100);
    EXPECT_EQ(Picture_GetSaturation(3), 0);
    EXPECT_EQ(Picture_GetRedGain(3), 255);
    EXPECT_EQ(Picture_GetGreenGain(3), 0);
    EXPECT_EQ(Picture_GetBlueGain(3), 64);
    EXPECT_EQ(Picture_GetBrightness(3), 100);

    /* Reset with a zero flag keeps them; with a flag they are defaults again. */
    Picture_ResetInput(3, 0);
    EXPECT_EQ(Rec(3).contrast, 100);
    Picture_ResetInput(3, 1);
    EXPECT_EQ(Rec(3).contrast, 50);
    EXPECT_EQ(ColorReg(3, 0x4A), 512u);
    EXPECT_EQ(MatrixInFpga(3), (Matrix{1023, 0, 2425, 1023, 287, 719, 1023, 2858, 0}));
}

TEST_F(PictureTest, TheEnableBitAndThePowerOnApply) {
    // A non-zero value is stored as 1, not as given.
    Picture_SetEnable(1, 7);
    EXPECT_EQ(Rec(1).adjustOn, 1);
    EXPECT_EQ(ColorReg(1, 0x40) & 1, 1u);
    EXPECT_EQ(Picture_GetEnable(1), 1);
    Picture_SetEnable(1, 0);
    EXPECT_EQ(ColorReg(1, 0x40) & 1, 0u);

    // Puts a value other than 0 or 1 in the record, as old settings might hold. The power-on apply
    // must switch the adjustment on and also rewrite the byte as 1.
    Rec(2).adjustOn = 5;
    Rec(2).contrast = 100;
    Rec(4).brightness = 0;
    PowerOnSetup();
    for (uint8_t i = 0; i < INPUT_COUNT; i++) {
        EXPECT_EQ(ColorReg(i, 0x40) & 1, i == 2 ? 1u : 0u) << int(i);
        EXPECT_EQ(ColorReg(i, 0x4A), i == 4 ? 0u : 512u) << int(i);
        EXPECT_EQ(ColorReg(i, 0x4D), 512u) << int(i);
    }
    EXPECT_EQ(Rec(2).adjustOn, 1);
    EXPECT_EQ(MatrixInFpga(2)[0], 1370);
}

TEST_F(PictureTest, TheHostsLayoutAndInputsAboveFour) {
    uint8_t p[PICTURE_HOST_BYTES];
    // Every byte tells its own offset, so a field holding 0x55 was filled from p[21]. Offsets 22
    // and 28 are then replaced by a contrast and an enable value.
    for (uint8_t i = 0; i < sizeof p; i++) p[i] = uint8_t(0x40 + i);
    p[22] = 100; /* contrast */
    p[28] = 1;
    EXPECT_EQ(Picture_StoreFromHost(0, p, 28), 0) << "too short";
    EXPECT_EQ(Picture_StoreFromHost(5, p, 29), 0);
    const InputPictureRecord before = Rec(0);
    ASSERT_EQ(Picture_StoreFromHost(0, p, 29), 1);
    // A reference to the live record, so later changes to it, such as clearing adjustOn, are also
    // seen through r and raw below.
    const InputPictureRecord &r = Rec(0);
    EXPECT_EQ(r.byte2, 0x50);
    EXPECT_EQ(r.byte3, 0x51);
    EXPECT_EQ(r.byte1, 0x52);
    EXPECT_EQ(r.byte20, 0x53);
    EXPECT_EQ(r.brightness, 0x55);
    EXPECT_EQ(r.contrast, 100);
    EXPECT_EQ(r.gain[2], 0x5B);
    EXPECT_EQ(r.adjustOn, 1);
    // The first 16 bytes of the host's block hold the rectangles. Storing skips them, although
    // reading returns them.
    EXPECT_EQ(memcmp(r.crop, before.crop, sizeof r.crop), 0) << "the rectangles are not written";
    EXPECT_EQ(r.mode, before.mode);

    Mark();
    Picture_ApplyFromHost(0);
    EXPECT_EQ(ColorReg(0, 0x40) & 1, 1u);
    // 0x55 is 85, so the register holds (87040 + 50) / 100 = 870.
    EXPECT_EQ(ColorReg(0, 0x4A), (0x55u * 1024 + 50) / 100);
    Rec(0).adjustOn = 0;
    Mark();
    Picture_ApplyFromHost(0);
    EXPECT_EQ(Pairs(1).size(), 1u) << "off: the enable bit only";
    EXPECT_EQ(ColorReg(0, 0x40) & 1, 0u);

    uint8_t out[PICTURE_HOST_BYTES];
    ASSERT_EQ(Picture_ReadForHost(0, out), 1);
    const uint8_t *raw = reinterpret_cast<const uint8_t *>(&r);
    // The read fills out[0] to out[15] from bytes 4 to 19 of the record, the rectangles that the
    // store left alone.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), std::vector<uint8_t>(raw + 4, raw + 20));
    EXPECT_EQ(out[16], 0x50);
    EXPECT_EQ(out[17], 0x51);
    // This position reads back as 0, although the store put p[18] into byte1. The host's block is
    // not symmetrical here.
    EXPECT_EQ(out[18], 0);
    EXPECT_EQ(std::vector<uint8_t>(out + 19, out + 28), std::vector<uint8_t>(p + 19, p + 28));
    EXPECT_EQ(out[28], 0);

    /* Input 5 and above: no record, no colour page. */
    const std::vector<uint8_t> extra(reinterpret_cast<uint8_t *>(&GetUserSetting()->inputExtra),
                                     reinterpret_cast<uint8_t *>(&GetUserSetting()->inputExtra) +
                                         sizeof GetUserSetting()->inputExtra);
    Mark();
    // 5 is the first number past the last input. The setters and the apply must do nothing, and
    // the getters and the host read must answer 0.
    for (uint8_t input : {5, 6, 15, 255}) {
        Picture_ApplyInput(input);
        Picture_SetEnable(input, 1);
        Picture_SetContrast(input, 10);
        Picture_SetBrightness(input, 10);
        Picture_ResetInput(input, 1);
        Picture_ApplyFromHost(input);
        Color_SetMatrix(input, 1, 2, 3, 4, 5);
        EXPECT_EQ(Picture_GetEnable(input), 0);
        EXPECT_EQ(Picture_GetBrightness(input), 0);
        EXPECT_EQ(Picture_ReadForHost(input, out), 0);
    }
    EXPECT_TRUE(Writes().empty());
    // Compared with the copy taken before the calls, so a picture field written for input 5 or
    // above that landed in this block would show.
    EXPECT_EQ(memcmp(extra.data(), &GetUserSetting()->inputExtra, extra.size()), 0);
}
