/*
 * The register accessor families against the FPGA model: which bits each
 * one changes, the clamps, the manual-mode bits, delay and echo excluding
 * each other, the order of the direct-input writes, and the refusal of
 * unit numbers a register has no field for. Registers are set up through
 * the world, so each case also shows that the accessors read the FPGA
 * instead of remembering what they wrote.
 */
#include "core/fpga.h"
#include "core/fpga_audio.h"
#include "core/fpga_layer.h"
#include "core/fpga_osd.h"
#include "core/fpga_output.h"
#include "core/fpga_regs.h"
#include "core/fpga_trans.h"

#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Starts the simulator through the base class before FPGA_Init, which needs the model running to
// reach its registers. The tests then act from both sides: registers are set and inspected through
// the model, and the accessors under test are called in between. AccessorTable repeats this start
// for each of its cases, while the other tests use the one made here.
class FpgaRegsTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        FPGA_Init();
    }
};

using Regs = std::vector<std::pair<FpgaRegAddr, uint32_t>>;

// One accessor check: registers to set, the call, and the registers expected afterwards. Only
// registers listed in the last part are compared, so a register that must stay unchanged has to be
// listed there as well.
struct Case {
    const char *name;
    // Written after FPGA_Init, so these values replace whatever the initialisation left. An empty
    // list keeps the initial state.
    Regs before;
    std::function<void()> call;
    Regs after;
};

// The negative y shows how the halves combine: 10 << 16 is 0x000A0000, and adding -1 gives
// 0x0009FFFF, so the upper half reads 9. Width and height are positive and pack plainly to
// 0x0040002C.
const FpgaOsdRect kRect = {10, -1, 64, 44};

// Most cases preset bits next to the field under test, so a write that disturbs them shows up.
// Direct input of unit n uses path bit 16 + n and the 4-bit field 4 + n: input 3 on unit 0 turns
// 0x00043210 into 0x00033210. An output source takes 2 bits at position 2n, so code 1 on output 2
// adds 0x10. Manual mode picks its bit from the effect in 0x012: 0x601 becomes 0x602 for effect 5
// but 0x604 for effect 13.
const Case kCases[] = {
    /* transition */
    {"wipe step H 0 is raised to 1", {}, [] { FPGA_SetWipeStepH(0); }, {{0x013, 1}}},
    {"wipe step H 5000 is cut to 1023", {}, [] { FPGA_SetWipeStepH(5000); }, {{0x013, 1023}}},
    {"wipe step V in range is kept", {}, [] { FPGA_SetWipeStepV(512); }, {{0x014, 512}}},
    {"wipe step V 1024 is cut", {}, [] { FPGA_SetWipeStepV(1024); }, {{0x014, 1023}}},
    {"mix step is written as given", {}, [] { FPGA_SetMixStep(20); }, {{0x015, 20}}},
    {"manual on with the mix sets bit 1, clears the strobe",
     {{0x012, 5}, {0x010, 0x601}},
     [] { FPGA_SetManualMode(1); },
     {{0x010, 0x602}}},
    {"manual on with the dip code sets bit 1",
     {{0x012, 19}},
     [] { FPGA_SetManualMode(1); },
     {{0x010, 0x002}}},
    {"manual on with a wipe sets bit 2",
     {{0x012, 13}, {0x010, 0x601}},
     [] { FPGA_SetManualMode(1); },
     {{0x010, 0x604}}},
    {"manual off clears bits 0-2 only",
     {{0x010, 0xE07}},
     [] { FPGA_SetManualMode(0); },
     {{0x010, 0xE00}}},
    {"routing keeps the take strobe",
     {{0x010, 0x0001}},
     [] { FPGA_SetTransRouting(14); },
     {{0x010, 0x0E01}}},
    {"take start sets bit 0 only",
     {{0x010, 0x600}},
     [] { FPGA_SetTakeStart(1); },
     {{0x010, 0x601}}},
    {"effect, levels, positions and window",
     {},
     [] {
         // Eight setters run in one case because each has a register of its own, so none can hide
         // the result of another.
         FPGA_SetEffectMode(13);
         FPGA_SetManualMixLevel(1024);
         FPGA_SetManualPosH(480);
         FPGA_SetManualPosV(270);
         FPGA_SetEffectWindowX(1);
         FPGA_SetEffectWindowY(2);
         FPGA_SetEffectWindowWidth(1920);
         FPGA_SetEffectWindowHeight(1080);
     },
     {{0x012, 13},
      {0x016, 1024},
      {0x01A, 480},
      {0x01B, 270},
      {0x01C, 1},
      {0x01D, 2},
      {0x01E, 1920},
      {0x01F, 1080}}},
    /* output routing */
    {"direct input of unit 0: bit 16, field 4",
     {{0x00C, 0x00043210}, {0x00E, 0x1}},
     [] { FPGA_SetDirectInput(0, 1, 3); },
     {{0x00E, 0x10001}, {0x00C, 0x00033210}}},
    {"direct input of unit 1: bit 17, field 5",
     {{0x00C, 0x00F43210}},
     [] { FPGA_SetDirectInput(1, 1, 2); },
     {{0x00E, 0x20000}, {0x00C, 0x00243210}}},
    {"direct input off clears the path bit only",
     {{0x00E, 0x30000}, {0x00C, 0x210000}},
     [] { FPGA_SetDirectInput(0, 0, 5); },
     {{0x00E, 0x20000}, {0x00C, 0x210000}}},
    {"output source field of output 2",
     {{0x00E, 0x0C3}},
     [] { FPGA_SetOutputSource(2, 1); },
     {{0x00E, 0x0D3}}},
    {"output source code is 2 bits",
     {{0x00E, 0}},
     [] { FPGA_SetOutputSource(3, 7); },
     {{0x00E, 0x0C0}}},
    {"quad view, hold of output 1, bit 24",
     {{0x00E, 0x3}},
     [] {
         // All three share register 0x00E and must keep each other's bits: 0x3 gains 0x100 for the
         // quad view, 0x400 for the hold of output 1 and 0x01000000 for bit 24. The hold of output
         // 0 is the bit below, 0x200.
         FPGA_SetQuadView(1);
         FPGA_SetOutputHold(1, 1);
         FPGA_SetOutputCtrlBit24(1);
     },
     {{0x00E, 0x01000503}}},
    {"hold off", {{0x00E, 0x01000603}}, [] { FPGA_SetOutputHold(0, 0); }, {{0x00E, 0x01000403}}},
    {"fade-to-black level of output 1", {}, [] { FPGA_SetFtbAlpha(1, 256); }, {{0x00A, 256}}},
    /* mixing layer */
    {"layer enable keeps the other bits",
     {{0x0900, 0x102}},
     [] { FPGA_LayerSetEnable(9, 1); },
     {{0x0900, 0x103}}},
    {"layer control bits 1 and 8",
     {{0x0800, 0x1}},
     [] {
         // Starting from the enable bit, 0x1 gains 0x2 and then 0x100, giving 0x103.
         FPGA_LayerSetCtrlBit1(8, 1);
         FPGA_LayerSetInterlaced(8, 1);
     },
     {{0x0800, 0x103}}},
    {"layer geometry and picture registers",
     {},
     [] {
         // The layer number is the upper byte of the address, so layer 10 starts at 0x0A00.
         // Positions and sizes hold the horizontal value in the upper half: 1920 << 16 | 1080 is
         // 0x07800438.
         FPGA_LayerSetCropPos(10, 1 << 16 | 2);
         FPGA_LayerSetCropSize(10, 1920 << 16 | 1080);
         FPGA_LayerSetOutPos(10, 3 << 16 | 4);
         FPGA_LayerSetOutSize(10, 960 << 16 | 540);
         FPGA_LayerSetBorder(10, 0x35);
         FPGA_LayerSetAlpha(10, 256);
     },
     {{0x0A02, 0x10002},
      {0x0A03, 0x07800438},
      {0x0A04, 0x30004},
      {0x0A05, 0x03C0021C},
      {0x0A09, 0x35},
      {0x0A0A, 256}}},
    {"update hold is bit 1 of the state register",
     {},
     [] { FPGA_LayerSetUpdateHold(8, 1); },
     {{0x080F, 0x3 /* idle bit reads 1 */}}},
    {"chroma key on writes the key register whole",
     {{0x0810, 0x2}},
     [] { FPGA_LayerSetChromaKey(8, 1); },
     {{0x0810, 1}}},
    {"chroma key off ends a luma key too",
     {{0x0810, 0x3}},
     [] { FPGA_LayerSetChromaKey(8, 0); },
     {{0x0810, 0}}},
    {"luma key touches bit 1 only",
     {{0x0810, 0x1}},
     [] { FPGA_LayerSetLumaKey(8, 1); },
     {{0x0810, 0x3}}},
    {"key colour and parameters",
     {},
     [] {
         // Chroma and luma parameters use the same three registers of a layer, 0x12 to 0x14. The
         // case puts them on layers 9 and 11 because on one layer the second set would overwrite
         // the first.
         FPGA_LayerSetChromaColor(9, 2);
         FPGA_LayerSetChromaParamA(9, 10);
         FPGA_LayerSetChromaParamB(9, 11);
         FPGA_LayerSetChromaParamC(9, 12);
         FPGA_LayerSetLumaParamA(11, 20);
         FPGA_LayerSetLumaParamB(11, 21);
         FPGA_LayerSetLumaParamC(11, 22);
     },
     {{0x0911, 2},
      {0x0912, 10},
      {0x0913, 11},
      {0x0914, 12},
      {0x0B12, 20},
      {0x0B13, 21},
      {0x0B14, 22}}},
    /* overlay windows */
    {"overlay 3 colour in bits 2-4",
     {{0x0320, 0x8001}},
     [] { FPGA_OsdWinSetColor(3, 5); },
     {{0x0320, 0x8015}}},
    {"overlay 12 sits at block 2, 0x30",
     {{0x0230, 0x0003}},
     [] { FPGA_OsdWinSetLevel(12, 128); },
     {{0x0230, 0x8003}}},
    {"overlay show and load bits",
     {},
     [] {
         // Windows up to 10 sit at offset 0x20 of the block with their own number; from 11 on they
         // sit at 0x30 of block n - 10. Window 16 is therefore at 0x0630 and window 10 at 0x0A20,
         // the two sides of that split.
         FPGA_OsdWinSetEnable(16, 1);
         FPGA_OsdWinSetLoad(10, 1);
     },
     {{0x0630, 0x1}, {0x0A20, 0x2}}},
    {"overlay rectangle: y sign-extended into the low half",
     {},
     [] { FPGA_OsdWinSetRect(1, &kRect); },
     {{0x0122, 0x0009FFFF}, {0x0123, 0x0040002C}}},
    {"overlay data port",
     {{0x0520, 0x2}},
     [] { FPGA_OsdWinWriteData(5, 0xA5A5A5A5); },
     {{0x0521, 0xA5A5A5A5}}},
    /* colour */
    {"colour adjustment of input 0",
     {{0x0140, 0x10}},
     [] { FPGA_ColorSetEnable(0, 1); },
     {{0x0140, 0x11}}},
    {"colour value 12 of input 4", {}, [] { FPGA_ColorSetCoef(4, 12, 77); }, {{0x054D, 77}}},
    /* audio */
    {"echo on a port whose delay is on switches the delay off",
     {{0x0727, 0x100}},
     [] { FPGA_AudioSetEchoEnable(0, 1); },
     {{0x0727, 0x200}}},
    {"delay on switches the echo off",
     {{0x0827, 0x205}},
     [] { FPGA_AudioSetDelayEnable(1, 1); },
     {{0x0827, 0x105}}},
    {"delay off clears both",
     {{0x0727, 0x100}},
     [] { FPGA_AudioSetDelayEnable(0, 0); },
     {{0x0727, 0}}},
    {"echo off clears both",
     {{0x0727, 0x300}},
     [] { FPGA_AudioSetEchoEnable(0, 0); },
     {{0x0727, 0}}},
    {"port source is a byte field",
     {{0x026, 0x0302}},
     [] { FPGA_AudioSetPortSource(1, 8); },
     {{0x026, 0x0802}}},
    {"delay in samples of port 1", {}, [] { FPGA_AudioSetDelay(1, 4800); }, {{0x0829, 4800}}},
};

// Runs the table with a fresh simulator for each case, so no case depends on its position or on
// registers left by an earlier one.
TEST_F(FpgaRegsTest, AccessorTable) {
    for (const Case &c : kCases) {
        // The order matters: the model is restarted, the driver state is reset and initialised,
        // and only then are the case's registers set. Initialising later could overwrite them.
        sim_start_test(root_.c_str());
        FPGA_ResetState();
        FPGA_Init();
        for (const auto &r : c.before) fpga_model_world_write(r.first, r.second);
        c.call();
        for (const auto &r : c.after)
            EXPECT_EQ(fpga_model_peek(r.first), r.second)
                << c.name << ": register 0x" << std::hex << r.first;
        // A call that produces the right values but makes the model count a link fault still
        // fails.
        EXPECT_EQ(fpga_model_link().faults, 0u) << c.name;
    }
}

TEST_F(FpgaRegsTest, ReadModifyWriteAlwaysReadsTheFpga) {
    // Initialisation may already have read this register, so the test counts from here.
    uint32_t reads = fpga_model_read_count(0x00E);
    FPGA_SetQuadView(1);
    // Changes the register without the accessors knowing. A setter working from a remembered value
    // would write 0x300 and lose the two low bits.
    fpga_model_world_write(0x00E, fpga_model_peek(0x00E) | 0x3);
    FPGA_SetOutputHold(0, 1);
    // One read for each of the two setters; the peek in between is not counted.
    EXPECT_EQ(fpga_model_read_count(0x00E), reads + 2);
    EXPECT_EQ(fpga_model_peek(0x00E), 0x303u) << "the world's change survives";
}

TEST_F(FpgaRegsTest, DirectInputWritesThePathBeforeTheInput) {
    uint64_t mark = sim_log_seq();
    FPGA_SetDirectInput(1, 1, 4);
    std::vector<FpgaWrite> w = fpga_model_writes_since(mark);
    // Stops the test if there are more or fewer writes, since both entries are indexed below.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].addr, 0x00E);
    EXPECT_EQ(w[1].addr, 0x00C);
    // Unit 1 uses the field at bit 20, so input 4 becomes 4 << 20.
    EXPECT_EQ(w[1].value, 0x400000u);
}

// Most cases use the first number past the valid range, such as 2 where only 0 and 1 exist or 13
// after value 12. The 255 cases add the largest 8-bit number. A refusal consists of one message
// and no register write.
TEST_F(FpgaRegsTest, UnitsWithoutAFieldAreRefused) {
    struct Refusal {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[] { FPGA_SetFtbAlpha(2, 256); }, "FPGA_SetFtbAlpha: no output 2\r\n"},
        {[] { FPGA_SetOutputSource(4, 1); }, "FPGA_SetOutputSource: no output 4\r\n"},
        {[] { FPGA_SetOutputHold(255, 1); }, "FPGA_SetOutputHold: no output 255\r\n"},
        {[] { FPGA_SetDirectInput(2, 1, 1); }, "FPGA_SetDirectInput: no unit 2\r\n"},
        {[] { FPGA_ColorSetCoef(0, 13, 1); }, "FPGA_ColorSetCoef: no value 13\r\n"},
        {[] { FPGA_AudioSetPortSource(2, 1); }, "FPGA_AudioSetPortSource: no port 2\r\n"},
        {[] { FPGA_AudioSetDelayEnable(2, 1); }, "FPGA_AudioSetDelayEnable: no port 2\r\n"},
        {[] { FPGA_AudioSetDelay(255, 1); }, "FPGA_AudioSetDelay: no port 255\r\n"},
        {[] { FPGA_AudioSetEchoEnable(2, 1); }, "FPGA_AudioSetEchoEnable: no port 2\r\n"},
    };
    for (const Refusal &r : cases) {
        uint64_t mark = sim_log_seq();
        // Remembers where the output ends, so the comparison below sees only what this call
        // printed and fails on any extra text.
        size_t out = Output().size();
        r.call();
        EXPECT_TRUE(fpga_model_writes_since(mark).empty()) << r.message;
        EXPECT_EQ(Output().substr(out), r.message);
    }
}

TEST_F(FpgaRegsTest, GettersReadTheFpga) {
    // Makes layer 8 report busy for its next two reads. Each call of the getter uses one up, so
    // the third call is the first to report stable, and an additional read in the getter would
    // shift the result. Layer 9 is not affected.
    sim_world_command("fpga busy 8 2");
    EXPECT_EQ(FPGA_LayerGetStable(8), 0);
    EXPECT_EQ(FPGA_LayerGetStable(8), 0);
    EXPECT_EQ(FPGA_LayerGetStable(8), 1);
    EXPECT_EQ(FPGA_LayerGetStable(9), 1);

    EXPECT_EQ(FPGA_LayerGetEnable(9), 0);
    // Bit 8 is set as well, so the getter has to pick out bit 0 instead of returning the register
    // or testing it for nonzero.
    fpga_model_world_write(0x0900, 0x101);
    EXPECT_EQ(FPGA_LayerGetEnable(9), 1);

    EXPECT_EQ(FPGA_OsdWinGetEnable(11), 0);
    // Window 11 is the first at offset 0x30, here in block 1. The level bits in the upper byte
    // must not leak into the answer.
    fpga_model_world_write(0x0130, 0x8001);
    EXPECT_EQ(FPGA_OsdWinGetEnable(11), 1);
}

} // namespace
