/*
 * The mix rules against the FPGA model: gain factors per channel and bus,
 * the mix masks with audio-follows-video and the HDMI-audio switch on both
 * main boards, where each field lands in the routing and mix registers,
 * the monitor selection, and the dirty re-apply of the periodic poll.
 */
#include "app/power_on.h"
#include "app/startup.h"
#include "audio/audio.h"
#include "audio/audio_delay.h"
#include "audio/audio_fpga.h"
#include "audio/audio_mix.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/records.h"
#include "core/timer.h"
#include "sim/cs428_model.h"
#include "tests/audio/audio_fixture.h"

#include <cstring>

namespace {

// Sets up the audio block and the video windows, calls a mix function and reads the result from
// the FPGA registers. Channel n has its factor in unit n + 1 and bus b in unit 10 + b; register 37
// holds the port routing, 38 the delay sources and 39 the three mix masks. The volume and mix
// setters write their registers at once. Audio_SetDirty only leaves a mark, which Audio_Poll acts
// on when 100 ms have passed since its last check, so the tests of that path depend on the order
// of the waits and polls.
class AudioMix : public AudioTest {
  protected:
    /* Program (bus 1) or preview (bus 0) windows A and B. */
    static void Windows(int bus, int srcA, int onA, int srcB, int onB) {
        // Program windows live in the user settings and preview windows in the view settings.
        LayerSetting *w = bus == 1 ? GetUserSetting()->pgmLayer : GetViewSetting()->pvwLayer;
        w[0].source = uint8_t(srcA), w[0].on = uint8_t(onA);
        w[1].source = uint8_t(srcB), w[1].on = uint8_t(onB);
    }
};

TEST_F(AudioMix, ChannelAndBusFactorsFollowVolumeAndOn) {
    // The factor is volume * 256 / 100 rounded down: 29 gives 74.24, so 74, and 99 gives 253. Full
    // volume is 256, which no longer fits in a byte. Switched off, the factor is 0 at any volume.
    struct Case {
        int volume, on;
        uint32_t channel, bus;
    } cases[] = {
        {0, 1, 0, 0},       {1, 1, 2, 2},      {25, 1, 64, 64},   {29, 1, 74, 74},
        {50, 1, 128, 128},  {51, 1, 130, 130}, {75, 1, 192, 192}, {99, 1, 253, 253},
        {100, 1, 256, 256}, {100, 0, 0, 0},    {50, 0, 0, 0},
    };
    for (const Case &c : cases) {
        for (int n : {0, 2, 8}) {
            Audio_SetOn(n, c.on);
            Audio_SetChannelVolume(n, c.volume);
            EXPECT_EQ(Audio_ChannelFactor(n), c.channel) << "ch " << n << " v " << c.volume;
            EXPECT_EQ(Factor(n + 1), c.channel) << "ch " << n << " v " << c.volume;
        }
        for (int b : {0, 1, 2}) {
            // Audio_SetOn counts the buses on after the nine channels, so bus b is 9 + b here,
            // while Audio_SetBusVolume takes b itself.
            Audio_SetOn(9 + b, c.on);
            Audio_SetBusVolume(b, c.volume);
            EXPECT_EQ(Audio_BusFactor(b), c.bus) << "bus " << b << " v " << c.volume;
            EXPECT_EQ(Factor(10 + b), c.bus) << "bus " << b << " v " << c.volume;
        }
    }
    EXPECT_EQ(Audio_ChannelFactor(9), 0u);
    EXPECT_EQ(Audio_ChannelFactor(-1), 0u);
    // The logged output is the unit's base address: channel 2 is unit 3, so 0x300.
    EXPECT_NE(Output().find("--Audio_SetChannelFactor--output=0x300,Volume=256\r\n"),
              std::string::npos);
}

TEST_F(AudioMix, MasksFollowVideoAndTheHdmiSwitchOnBothBoards) {
    struct Case {
        // On board 0 a following channel's bit is set when a window that is on shows its input and
        // cleared otherwise; the other bits stay as stored. With the HDMI switch off, bits 0-3 of
        // buses 0 and 1 are then cleared. Board 1 starts from 0x3FF and ignores both the stored
        // mask and the switch: with channels 0 and 1 following and inputs 0 and 3 shown, only bit
        // 1 goes, which leaves 0x3FD.
        const char *name;
        int board, bus;
        uint16_t stored;
        int hdmi;
        uint8_t follow;           /* bit ch: channel ch 0..3 follows video */
        int srcA, onA, srcB, onB; /* windows A, B of the bus (pvw for 0, pgm for 1) */
        uint16_t mask;
    } cases[] = {
        {"no follow keeps the stored bits", 0, 1, 0x0F5, 1, 0x0, 1, 1, 2, 1, 0x0F5},
        {"program A on input 1 sets bit 1", 0, 1, 0x300, 1, 0x2, 1, 1, 3, 1, 0x302},
        {"window B counts too", 0, 1, 0x300, 1, 0x2, 0, 1, 1, 1, 0x302},
        {"a window that is off does not", 0, 1, 0x3FF, 1, 0x2, 1, 0, 3, 0, 0x3FD},
        {"both program windows elsewhere", 0, 1, 0x3FF, 1, 0xF, 0, 1, 0, 1, 0x3F1},
        {"preview drives bus 0", 0, 0, 0x000, 1, 0x8, 3, 1, 0, 0, 0x008},
        {"HDMI off clears 0-3 even when following", 0, 0, 0x3FF, 0, 0xF, 0, 1, 1, 1, 0x3F0},
        {"HDMI off on bus 1", 0, 1, 0x0FF, 0, 0x0, 0, 1, 1, 1, 0x0F0},
        {"bus 2 keeps its stored mask", 0, 2, 0x1A5, 0, 0xF, 0, 1, 1, 1, 0x1A5},
        {"board 1: program rules from 1023", 1, 0, 0x000, 0, 0x3, 0, 1, 3, 1, 0x3FD},
        {"board 1: bus 2 too", 1, 2, 0x000, 0, 0x1, 2, 1, 3, 1, 0x3FE},
        {"board 1: no follow, all on", 1, 1, 0x001, 0, 0x0, 0, 0, 0, 0, 0x3FF},
    };
    for (const Case &c : cases) {
        SetMainBoardVersion(uint32_t(c.board));
        AudioBlock *a = Audio_Block();
        // All three buses are reset, so no mask or switch is carried over from the case before.
        for (int b = 0; b < 3; b++) a->bus[b].mixMask = 0, a->busHdmiAudio[b] = 1;
        a->bus[c.bus].mixMask = c.stored;
        a->busHdmiAudio[c.bus] = uint8_t(c.hdmi);
        for (int ch = 0; ch < 4; ch++) a->channel[ch].follow = (c.follow >> ch) & 1;
        /* On board 1 every bus follows the program. */
        Windows(c.board == 1 ? 1 : c.bus, c.srcA, c.onA, c.srcB, c.onB);
        // The windows of the other bus are off and show source 9, so they cannot supply the
        // expected bits by accident.
        Windows(c.board == 1 ? 0 : 1 - (c.bus & 1), 9, 0, 9, 0);
        EXPECT_EQ(Audio_GetOutputSource(c.bus), c.mask) << c.name;
    }
}

TEST_F(AudioMix, FieldsLandWhereTheFpgaReadsThem) {
    // With every field full, a write that spills into a neighbour shows up as cleared bits.
    World("fpga wr 39 0x3FFFFFFF");
    Audio_MixChannels(1, 0x0A5);
    EXPECT_EQ(Reg(39), 0x3FF00000u | 0x0A5u << 10 | 0x3FFu);
    Audio_MixChannels(2, 0xFFFF); /* only ten bits reach the field */
    Audio_MixChannels(0, 0);
    EXPECT_EQ(Reg(39), 0x3FF00000u | 0x0A5u << 10);
    Audio_MixChannels(3, 0x3FF); /* no such bus */
    EXPECT_EQ(Reg(39), 0x3FF00000u | 0x0A5u << 10);

    // The fields are not in port order: port 1 has the lowest bits and port 0 the next two.
    struct Case {
        int port;
        uint32_t bits;
    } ports[] = {{0, 2}, {1, 0}, {2, 8}, {3, 10}, {4, 4}, {5, 6}};
    // The top four bits belong to none of the six port fields and must survive each write.
    World("fpga wr 37 0xF0000000");
    for (const Case &c : ports) {
        uint32_t before = Reg(37);
        // Bus 6 has the low bits 2, hence the 2 expected in the field.
        Audio_RoutePort(c.port, 6); /* bus & 3 */
        EXPECT_EQ(Reg(37), (before & ~(3u << c.bits)) | 2u << c.bits) << c.port;
    }
    uint32_t before = Reg(37);
    Audio_RoutePort(6, 1);
    EXPECT_EQ(Reg(37), before);
    // The log shows the mix register as it was before the write, still all ones.
    EXPECT_NE(Output().find("--Audio_MixChannels--output111=0001,Mix=0x3fffffff_1073741823\r\n"),
              std::string::npos);
}

TEST_F(AudioMix, PortsTakeTheirBusesAndPortTwoTheMonitor) {
    for (int m : {0, 1, 2, 7}) {
        GetUserSetting()->MonitorSelect = uint8_t(m);
        // Only port 2 depends on the monitor selection, and an unknown one such as 7 gives bus 0.
        // Ports 6 and 7, which have no routing field, also answer 0.
        int expect[] = {0, 1, m == 2 ? 2 : m == 1 ? 1 : 0, 1, 0, 1, 0, 0};
        for (int port = 0; port < 8; port++)
            EXPECT_EQ(Audio_PortBus(port), expect[port]) << "monitor " << m << " port " << port;
    }
    EXPECT_EQ(Audio_PortBus(-1), 0);
}

TEST_F(AudioMix, MonitorTwoRoutesPortTwoAndWritesBusTwo) {
    AudioBlock *a = Audio_Block();
    // Writing to the block directly leaves the registers alone, so the values found below come
    // from Audio_SetMonitorSelect.
    a->bus[2].mixMask = 0x155;
    a->bus[2].volume = 75;
    a->bus[2].on = 1;
    Audio_SetMonitorSelect(2);
    EXPECT_EQ(GetUserSetting()->MonitorSelect, 2);
    EXPECT_EQ((Reg(37) >> 8) & 3, 2u);
    EXPECT_EQ(MixField(2), 0x155u);
    EXPECT_EQ(Factor(12), 192u);
    EXPECT_NE(Output().find("GetUserSetting()->MonitorSelect = 2 \r\n"), std::string::npos);

    /* Back to bus 1: port 2 follows, bus 2's registers are left alone. */
    a->bus[2].mixMask = 0x2AA;
    Audio_SetMonitorSelect(1);
    EXPECT_EQ(Audio_GetMonitorSelect(), 1);
    EXPECT_EQ(PortField(2), 1u);
    // The field still holds the old 0x155 and not the 0x2AA just stored, which proves that bus 2
    // was not written.
    EXPECT_EQ(MixField(2), 0x155u);
}

TEST_F(AudioMix, BusTwoMixNeverLandsInTheBusTheMonitorHears) {
    AudioBlock *a = Audio_Block();
    GetUserSetting()->MonitorSelect = 0;
    // The monitor hears bus 0 here, so this pattern would change if a bus 2 write went to the
    // wrong field.
    Audio_MixChannels(0, 0x3C0);
    a->bus[2].mixMask = 0x001;
    // Bit 4 is 0x010, which turns 0x001 into 0x011.
    Audio_ToggleMixBit(2, 4);
    EXPECT_EQ(a->bus[2].mixMask, 0x011);
    EXPECT_EQ(MixField(0), 0x3C0u);
    EXPECT_EQ(MixField(2), 0x011u);
    EXPECT_EQ(PortField(2), 0u);
    Audio_SetHdmiAudio(2, 1);
    EXPECT_EQ(MixField(0), 0x3C0u);
    // Switching HDMI audio on sets bits 0-3 of the mask: 0x011 becomes 0x01F.
    EXPECT_EQ(MixField(2), 0x01Fu);
}

TEST_F(AudioMix, ReapplyWritesMixesVolumesAndDelays) {
    AudioBlock *a = Audio_Block();
    a->bus[0].mixMask = 0x3F0, a->bus[1].mixMask = 0x00F;
    a->bus[0].volume = 100, a->bus[1].volume = 25;
    a->bus[0].on = a->bus[1].on = 1;
    a->delaySource[0] = 8, a->delaySource[1] = 6;
    // The delay of port p is kept in channel[p].
    a->channel[0].delayMs = 10, a->channel[1].delayMs = 0;
    GetUserSetting()->MonitorSelect = 1;
    // The echo runs on port 1 so that the re-apply, with a stored delay of 0, has something to
    // switch off.
    Audio_SetEcho(1, 20);
    Audio_ReapplyAll();
    EXPECT_EQ(MixField(0), 0x3F0u);
    EXPECT_EQ(MixField(1), 0x00Fu);
    EXPECT_EQ(Factor(10), 256u);
    EXPECT_EQ(Factor(11), 64u);
    EXPECT_EQ(PortField(0), 0u);
    EXPECT_EQ(PortField(1), 1u);
    EXPECT_EQ(PortField(2), 1u);
    EXPECT_EQ(Reg(38), 8u | 6u << 8);
    // 10 ms at 48 samples each.
    EXPECT_EQ(Reg((7 << 8) + 41), 480u);
    EXPECT_EQ(Reg((7 << 8) + 39) & 0x300, 0x100u);
    EXPECT_EQ(Reg((8 << 8) + 39) & 0x300, 0u); /* the echo is not re-applied */
}

TEST_F(AudioMix, ATakeMarksTheMixAndThePollReappliesItWithinATenthOfASecond) {
    AudioBlock *a = Audio_Block();
    a->channel[1].follow = 1;
    a->bus[1].mixMask = 0x300;
    a->busHdmiAudio[1] = 1;
    Windows(1, 1, 1, 3, 1);
    // This fixes the moment from which the 100 ms are counted.
    Audio_Poll(); /* the first check */
    Audio_SetDirty();
    Sys_DelayMs(100);
    Audio_Poll();
    EXPECT_EQ(Audio_IsDirty(), 0);
    EXPECT_EQ(MixField(1), 0x302u);
    // The bit added for the followed input exists only in the register; the stored mask stays
    // 0x300, so the bit can go again when the input leaves the program.
    EXPECT_EQ(GetUserSetting()->userView.audio.bus[1].mixMask, 0x300);
    EXPECT_EQ(memcmp(&GetUserSetting()->userView.audio, a, sizeof *a), 0);

    /* A take removes input 1 from both program windows. */
    Windows(1, 2, 1, 3, 1);
    Audio_SetDirty();
    // Taken just before the poll, so that only the poll's own writes are counted.
    uint64_t seq = sim_log_seq();
    Audio_Poll(); /* checked just now: waits for the next 100 ms */
    EXPECT_TRUE(fpga_model_writes_since(seq).empty());
    EXPECT_EQ(Audio_IsDirty(), 1);
    // One millisecond short of the interval: the old mask must still be there.
    Sys_DelayMs(99);
    Audio_Poll();
    EXPECT_EQ(MixField(1), 0x302u);
    Sys_DelayMs(1);
    Audio_Poll();
    EXPECT_EQ(MixField(1), 0x300u);

    /* Clean: the poll writes nothing. */
    Sys_DelayMs(200);
    seq = sim_log_seq();
    Audio_Poll();
    EXPECT_TRUE(fpga_model_writes_since(seq).empty());
}

TEST_F(AudioMix, PowerOnLeavesTheBusesSilentUntilTheFirstReapply) {
    AudioBlock *a = Audio_Block();
    GetUserSetting()->MonitorSelect = 2;
    // Starts from a full mix, so the zero below can only come from the setup.
    World("fpga wr 39 0x3FFFFFFF");
    a->channel[3].volume = 75, a->channel[3].on = 1;
    a->channel[4].on = 0;
    a->delaySource[0] = 6, a->delaySource[1] = 7;
    a->channel[0].delayMs = 100;
    Audio_PowerOnSetup();
    EXPECT_EQ(Reg(39), 0u);
    for (int b = 0; b < 3; b++) EXPECT_EQ(Factor(10 + b), 0u) << b;
    // Channels get their real factors at once, 75 giving 192; the silence comes from the bus
    // factors and the empty mix.
    EXPECT_EQ(Factor(4), 192u);
    EXPECT_EQ(Factor(5), 0u);
    EXPECT_EQ(Factor(1), 128u); /* factory volume 50, on */
    int expect[] = {0, 1, 2, 1, 0, 1};
    for (int p = 0; p < 6; p++) EXPECT_EQ(PortField(p), uint32_t(expect[p])) << p;
    EXPECT_EQ(Reg(38), 6u | 7u << 8);
    EXPECT_EQ(Reg((7 << 8) + 41), 4800u);
    /* Codec gains of the factory presets 2, 1, 3 of audio board 0:
     * 0x00, 0x9F (sent as 0xE0), 0x00. */
    std::vector<Cs428Request> r = cs428_model_requests();
    ASSERT_EQ(r.size(), 3u);
    // The analog channels 6, 7 and 8 are the codec's 1, 2 and 3.
    for (int i = 0; i < 3; i++) EXPECT_EQ(r[i].channel, i + 1);
    EXPECT_EQ(r[0].value, 0x00);
    EXPECT_EQ(r[1].value, 0xE0);
    EXPECT_EQ(r[2].value, 0x00);

    Audio_SetDirty();
    Sys_DelayMs(100);
    Audio_Poll();
    // The first re-apply brings the bus up to its volume of 50, a factor of 128.
    EXPECT_EQ(Factor(10), 128u);
    EXPECT_EQ(MixField(0), 0x3FFu);
}

TEST_F(AudioMix, EnablesSkipTheUnitThisBoardLacks) {
    for (int board : {0, 1}) {
        SetMainBoardVersion(uint32_t(board));
        // On comes first, so the off pass has enables to clear.
        for (int on : {1, 0}) {
            Audio_EnableChannels(on);
            for (int n = 1; n <= 11; n++) {
                // Unit 10 stays off on board 1 and unit 5 on board 0, even when all are asked to
                // be on.
                int off = n == (board == 1 ? 10 : 5);
                EXPECT_EQ(Reg(uint16_t((n << 8) + 36)), uint32_t(on && !off))
                    << "board " << board << " unit " << n;
            }
        }
    }
}

TEST_F(AudioMix, LevelsReadTheMeters) {
    World("meter 3 10 20");
    World("meter 11 255 1");
    // The first meter value is in the low half and the second in the high half.
    EXPECT_EQ(Audio_ReadLevel(3), 10u | 20u << 16);
    EXPECT_EQ(Audio_ReadLevel(11), 255u | 1u << 16);
    EXPECT_EQ(Audio_ReadLevel(4), 0u);
}

} // namespace

namespace {

// Goes through PowerOnSetup and Sys_PeriodicTasks rather than the audio calls themselves, so it
// fails if either stops reaching them.
class AudioWiring : public AudioTest {};

TEST_F(AudioWiring, PowerOnSetsUpTheMixAndThePeriodicTasksPollIt) {
    World("fpga wr 39 0x3FFFFFFF");
    PowerOnSetup();
    EXPECT_EQ(MixField(0), 0u);
    EXPECT_EQ(MixField(1), 0u);
    EXPECT_EQ(Factor(1), 128u);
    EXPECT_EQ(cs428_model_requests().size(), 3u);
    Audio_SetDirty();
    // Without this wait the poll could find its interval not yet over and leave the mix marked.
    Sys_DelayMs(100);
    Sys_PeriodicTasks();
    EXPECT_EQ(Audio_IsDirty(), 0);
    EXPECT_EQ(MixField(1), 0x3FFu);
    EXPECT_EQ(Factor(11), 128u);
}

} // namespace
