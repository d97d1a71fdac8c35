/*
 * The audio paths against the bridge model: the logic side's stream
 * reaching a sink with its audio InfoFrame and channel status, the rate
 * codes and N values, the stream-type registers (high-bit-rate grouping
 * among them), the audio packets dropped while the output cannot send,
 * the FIFO recovery, and the audio path towards the FPGA on the input
 * chips.
 */
#include "hdmi/av_kernel.h"
#include "hdmi/chip/uapi_audio_rate.h"
#include "hdmi/chip/uapi_logic_audio.h"
#include "hdmi/chip/uapi_tx_audio.h"
#include "tests/hdmi/chip_tx_fixture.h"

namespace {

class AudioChip : public TxChip {
  protected:
    static AvPort *FromLogic(int j) { return GsvGetPort(uint8_t(5 + j), GsvSlotLogicAudioRx); }
    static AvPort *ToLogic(int chip) { return GsvGetPort(uint8_t(chip), GsvSlotLogicAudioTx); }

    /* Output j with a sink, sending the FPGA's picture. */
    void Sending(int j) {
        World("sink " + std::to_string(j) + " plug");
        PixelClock(148.5);
        ASSERT_GT(BringUp(j), 0) << Output();
    }
    std::string Audio(int j, const std::string &key) { return SinkKey(j, "audio", key); }
    static uint8_t Reg(int chip, uint8_t page, uint8_t reg) {
        return gsv_model_peek(chip, uint16_t(page << 8 | reg));
    }
};

TEST_F(AudioChip, TheLogicStreamReachesTheSinkWithItsInfoFrameAndChannelStatus) {
    Sending(0);
    AvPort *p = FromLogic(0);
    AvPort *tx = Tx(0);
    struct Case {
        uint8_t channels;
        const char *infoframe; /* as the sink receives it, checksum made */
    } cases[] = {
        {6, "84 01 0A 61 05 00 00 0B 00 00 00 00 00 00"},
        {2, "84 01 0A 70 01 00 00 00 00 00 00 00 00 00"},
        {3, "84 01 0A 6E 02 00 00 01 00 00 00 00 00 00"},
        {4, "84 01 0A 6B 03 00 00 03 00 00 00 00 00 00"},
        {5, "84 01 0A 66 04 00 00 07 00 00 00 00 00 00"},
        {7, "84 01 0A 58 06 00 00 13 00 00 00 00 00 00"},
        {8, "84 01 0A 57 07 00 00 13 00 00 00 00 00 00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.channels));
        p->Audio->Channels = c.channels;
        EXPECT_EQ(AvUapiAudioFromLogic(p), AvOk);
        EXPECT_EQ(Audio(0, "infoframe"), c.infoframe);
        EXPECT_EQ(Audio(0, "infoframe_checksum"), "ok");
        EXPECT_EQ(Audio(0, "infoframe_enabled"), "1");
        EXPECT_EQ(tx->Audio->Channels, c.channels);
    }
    /* The board's preset stream: 48 kHz linear PCM, 24 bits, samples on. */
    EXPECT_EQ(Audio(0, "samples"), "1");
    EXPECT_EQ(Audio(0, "rate_code"), "2");
    EXPECT_EQ(Audio(0, "n"), "6144");
    EXPECT_EQ(Audio(0, "cs_mode"), "0");
    EXPECT_EQ(Audio(0, "cs_word_length"), "11");
    EXPECT_EQ(Audio(0, "cs_layout"), "1");
    EXPECT_EQ(Audio(0, "layout"), "15");
    EXPECT_EQ(tx->Audio->PacketValid, 0x1C02);

    /* Unchanged, a pass writes only the FIFO event's clear. */
    gsv_model_trace_clear();
    std::string writes_before = Audio(0, "infoframe_writes");
    AvUapiAudioFromLogic(p);
    EXPECT_EQ(Writes(5), std::vector<std::string>{"03:E0=04"});
    EXPECT_EQ(Audio(0, "infoframe_writes"), writes_before);

    /* A compressed stream says so in its channel status. */
    p->Audio->CodingType = 255;
    AvUapiAudioFromLogic(p);
    EXPECT_EQ(Audio(0, "cs_mode"), "2");
    EXPECT_EQ(tx->Audio->CsMode, 2);
    EXPECT_EQ(p->Audio->CsMode, 0) << "the source's block keeps its own";
}

TEST_F(AudioChip, AnOutputNotYetStableOrSendingDviGetsNoAudio) {
    World("sink 1 plug");
    AvPort *p = FromLogic(1);
    gsv_model_trace_clear();
    AvUapiAudioFromLogic(p);
    EXPECT_EQ(Writes(6), std::vector<std::string>{"03:E0=04"}) << "only the FIFO event cleared";
    EXPECT_EQ(Tx(1)->Audio->PacketValid, 0);

    /* A stable DVI output, whose audio mask the output's own step keeps
     * empty, is not reprogrammed on every pass. */
    PixelClock(148.5);
    ASSERT_GT(BringUp(1), 0) << Output();
    Tx(1)->TxStatus->HdmiMode = 0;
    for (int pass = 0; pass < 3; pass++) {
        Tx(1)->Audio->PacketValid = 0;
        gsv_model_trace_clear();
        AvUapiAudioFromLogic(p);
        EXPECT_EQ(Writes(6), std::vector<std::string>{"03:E0=04"}) << pass;
    }
    EXPECT_EQ(Audio(1, "samples"), "0");
    Tx(1)->TxStatus->HdmiMode = 1;
    AvUapiAudioFromLogic(p);
    EXPECT_EQ(Audio(1, "samples"), "1") << "back to HDMI, the audio follows";
}

TEST_F(AudioChip, RateCodesAndNValues) {
    Sending(0);
    AvPort *tx = Tx(0);
    struct Case {
        uint32_t index;
        int code; /* -1: the register is left alone */
        uint32_t n;
    } cases[] = {
        {0, 3, 4096},   {1, 0, 6272},   {2, 2, 6144},  {3, 8, 12544}, {4, 10, 12288},
        {5, 12, 25088}, {6, 14, 24576}, {7, 9, 98304}, {8, 9, 4096}, /* taken from the stream */
        {9, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        const AvSampleRateRow *row = AvUapiSampleRateRow(c.index);
        tx->Audio->SampleRate = c.index;
        tx->Audio->NValue = row ? row->n : 0x0ABCDE;
        gsv_model_poke(5, 0x4018, 0x35);
        EXPECT_EQ(AvUapiTxSetAudio(tx), AvOk);
        uint8_t r18 = Reg(5, 0x40, 0x18);
        EXPECT_EQ(r18 >> 4, 3) << "the clock accuracy bits stay";
        EXPECT_EQ(r18 & 0x0F, c.code < 0 ? 5 : c.code);
        if (row) {
            EXPECT_EQ(row->n, c.n);
            EXPECT_EQ(Audio(0, "n"), std::to_string(c.n));
        } else {
            EXPECT_EQ(Audio(0, "n"), std::to_string(0x0ABCDE)) << "N is written as given";
        }
    }
}

TEST_F(AudioChip, StreamTypeRegisters) {
    Sending(0);
    AvPort *tx = Tx(0);
    struct Case {
        uint32_t iface;
        uint8_t channels;
        uint8_t layout_bit;
        uint8_t layout, flag, group, per_group, count;
        uint32_t mask;
        uint8_t r00; /* interface bits 5-7 */
    } cases[] = {
        /* High bit rate: the channels in groups by the layout bit. */
        {2, 8, 1, 0, 0, 3, 2, 8, 0xFF, 2}, {2, 8, 0, 0, 0, 1, 4, 8, 0xFF, 2},
        {2, 2, 0, 0, 0, 1, 1, 2, 0x03, 2}, {2, 4, 1, 0, 0, 3, 1, 4, 0x0F, 2},
        {2, 6, 0, 0, 0, 1, 3, 6, 0x3F, 2}, {0, 2, 0, 15, 0, 3, 2, 8, 0, 0},
        {16, 2, 0, 15, 0, 3, 2, 8, 0, 0},  {1, 2, 0, 0, 1, 3, 2, 8, 0, 1},
        {3, 2, 0, 15, 0, 3, 2, 8, 0, 3},   {4, 8, 1, 0, 0, 3, 2, 8, 0, 4},
        {255, 2, 0, 0, 0, 3, 2, 8, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iface * 100 + c.channels * 10 + c.layout_bit);
        tx->Audio->AudioInterface = c.iface;
        tx->Audio->Channels = c.channels;
        tx->Audio->CsByte5 = c.layout_bit;
        gsv_model_poke(5, 0x40DA, 0x55);
        EXPECT_EQ(AvUapiTxSetAudio(tx), AvOk);
        EXPECT_EQ((Reg(5, 0x40, 0x02) >> 2) & 0x0F, c.layout);
        EXPECT_EQ(Reg(5, 0x40, 0x01) >> 7, c.flag);
        EXPECT_EQ((Reg(5, 0x40, 0x01) >> 6) & 1, c.iface == 1 ? 0 : 1);
        EXPECT_EQ((Reg(5, 0x40, 0xB0) >> 2) & 3, c.group);
        EXPECT_EQ(Reg(5, 0x40, 0xB3) & 0x3F, c.per_group);
        EXPECT_EQ(Reg(5, 0x40, 0xB4) & 0x3F, c.count);
        uint32_t mask = uint32_t(Reg(5, 0x40, 0xDA)) << 24 | Reg(5, 0x40, 0xDB) << 16 |
                        Reg(5, 0x40, 0xDC) << 8 | Reg(5, 0x40, 0xDD);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(Reg(5, 0x40, 0x00) >> 5, c.r00);
        EXPECT_EQ((Reg(5, 0x40, 0x00) >> 3) & 3, 0);
    }
}

TEST_F(AudioChip, WithoutSinkVideoOrAudioEnableTheAudioPacketsAreDropped) {
    Sending(0);
    AvPort *tx = Tx(0);
    AvTxStatus *t = tx->TxStatus;
    struct Case {
        const char *name;
        void (*spoil)(AvTxStatus *);
    } cases[] = {
        {"no sink", [](AvTxStatus *s) { s->HpdState = 0; }},
        {"no video", [](AvTxStatus *s) { s->VideoLocked = 0; }},
        {"audio disabled", [](AvTxStatus *s) { s->AudioEnable = 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AvTxStatus held = *t;
        tx->Audio->PacketValid = 0x1C02;
        ASSERT_EQ(AvUapiTxSetAudio(tx), AvOk);
        ASSERT_EQ(Audio(0, "samples"), "1");
        c.spoil(t);
        EXPECT_EQ(AvUapiTxSetAudio(tx), AvAlreadyDone);
        EXPECT_EQ(tx->Audio->PacketValid, 0x0400) << "the channel status bit stays";
        EXPECT_EQ(Audio(0, "samples"), "0");
        EXPECT_EQ(Audio(0, "infoframe_enabled"), "0");
        *t = held;
    }
}

TEST_F(AudioChip, RecoveryFollowsTheSourceStopsUnsupportedStreamsAndEmptiesAFullFifo) {
    Sending(0);
    AvPort *p = FromLogic(0);
    AvPort *tx = Tx(0);
    AvUapiAudioFromLogic(p);
    EndPass(tx);
    ASSERT_EQ(Audio(0, "samples"), "1");

    /* A full FIFO: the audio clock nudged and the event cleared. */
    World("fail out0 fifo 1");
    Pass(0);
    ASSERT_EQ(Audio(0, "fifo_full"), "1");
    gsv_model_trace_clear();
    EXPECT_EQ(AvUapiTxAudioRecover(tx), AvOk);
    std::vector<std::string> w = Writes(5);
    /* The nudged register holds the InfoFrame's allocation (0x13 for the
     * preset's eight channels), put back as it was. */
    EXPECT_EQ(w, (std::vector<std::string>{"42:64=14", "42:64=13", "03:E0=06"}));
    EXPECT_EQ(Audio(0, "fifo_full"), "0");
    EXPECT_NE(Output().find("Port5: Audio Recover From Fifo Full\r\n"), std::string::npos);
    gsv_model_trace_clear();
    AvUapiTxAudioRecover(tx);
    EXPECT_EQ(Writes(5), std::vector<std::string>{}) << "nothing to recover";

    /* A compressed stream the sink does not take: its sample packet off. */
    tx->Audio->CodingType = 255;
    tx->TxStatus->SinkCaps &= ~(1u << 28);
    AvUapiTxAudioRecover(tx);
    EXPECT_EQ(Reg(5, 0x40, 0x51) & 0x02, 0);
    tx->TxStatus->SinkCaps |= 1u << 28;
    AvUapiTxSetAudio(tx);
    AvUapiTxAudioRecover(tx);
    EXPECT_EQ(Reg(5, 0x40, 0x51) & 0x02, 0x02) << "a sink that takes it";
}

TEST_F(AudioChip, AnOutputFedByAnInputFollowsItsStreamType) {
    /* An output fed by its own chip's input, as on a chip that has both. */
    Sending(0);
    AvPort *tx = Tx(0);
    AvPort *rx = Rx(0);
    tx->AudioSource = rx;
    rx->HwUnit = 0;
    rx->RxStatus->Stable = 1;
    rx->Audio->AudioInterface = 2;
    rx->Audio->SampleRate = 7;
    rx->Audio->NValue = 98304;
    tx->Audio->AudioInterface = 0;
    AvUapiTxAudioRecover(tx);
    EXPECT_EQ(tx->Audio->AudioInterface, 2u);
    EXPECT_EQ(tx->Audio->SampleRate, 7u);
    EXPECT_EQ(Audio(0, "interface"), "2");
    EXPECT_EQ(Audio(0, "rate"), "hbr");
    EXPECT_EQ(Audio(0, "n"), "98304");
    tx->AudioSource = FromLogic(0);
}

TEST_F(AudioChip, ThePathToTheFpgaOpensOnlyForAnUnmutedInputWithAudio) {
    AvPort *a = ToLogic(2);
    AvPort *rx = Rx(2);
    struct Case {
        const char *name;
        int source; /* 0 the input, 1 an HDMI output, 2 none */
        uint8_t present, source_mute, own_mute;
        uint8_t path;
    } cases[] = {
        {"muted input", 0, 1, 1, 0, 0xFF},    {"open", 0, 1, 0, 0, 0x00},
        {"no audio", 0, 0, 0, 0, 0xFF},       {"port muted", 0, 1, 0, 1, 0xFF},
        {"from an output", 1, 0, 0, 0, 0xEF}, {"no source", 2, 0, 0, 0, 0xFF},
    };
    rx->Audio->SampleRate = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        a->AudioSource = c.source == 0 ? rx : c.source == 1 ? Tx(0) : nullptr;
        rx->RxStatus->AudioPresent = c.present;
        rx->Audio->Mute = c.source_mute;
        a->Audio->Mute = c.own_mute;
        gsv_model_poke(2, 0x009D, 0x5A);
        gsv_model_poke(2, 0x228A, 0x00);
        gsv_model_poke(2, 0x2014, 0x00);
        EXPECT_EQ(AvUapiAudioToLogic(a), AvOk);
        EXPECT_EQ(Reg(2, 0x00, 0x9D), c.path);
        /* An open path carries the word length and the rate's setting. */
        EXPECT_EQ(Reg(2, 0x22, 0x8A), c.path == 0 ? 0x4B : 0x00);
        EXPECT_EQ(Reg(2, 0x20, 0x14), c.path == 0 ? 0x01 : 0x00);
        gsv_model_trace_clear();
        AvUapiAudioToLogic(a);
        for (const std::string &w : Writes(2)) ADD_FAILURE() << "unchanged, yet " << w;
    }
    a->AudioSource = rx;
}

} // namespace
