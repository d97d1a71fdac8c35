/*
 * The InfoFrame and packet relay over a small tree of its own (an HDMI
 * input on one chip feeding an HDMI output on another, directly or
 * through the Scaler or the Color port): what an output's
 * synchronisation forwards, switches off and counts, what a DVI source
 * makes of the output's colour, what the upstream ports put into an AVI
 * InfoFrame, and what the input's events do to the outputs below it.
 */
#include "hdmi/av_kernel.h"
#include "hdmi/av_packet.h"
#include "hdmi/av_relay.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <vector>

namespace {

const uint16_t kAvi = 0x0001, kSpd = 0x0008, kVs = 0x0200, kGcp = 0x0080, kHdr = 0x2000,
               kEmp = 0x4000;

class Relay : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        AvKernelInit();
        handles_[0] = 0u << 24 | 0x1B000;
        handles_[1] = 5u << 24 | 0x1B000;
        AvKernelInitDevice(&in_, 5, 0, &handles_[0], &rx_, nullptr);
        AvKernelInitDevice(&out_, 5, 5, &handles_[1], &tx_, nullptr);
        AvKernelRegisterPort(&in_, &rx_, 0, AvPortHdmiRx);
        AvKernelRegisterPort(&in_, &par_, 32, AvPortLogicVideoTx);
        AvKernelRegisterPort(&in_, &sc_, 20, AvPortScaler);
        AvKernelRegisterPort(&in_, &co_, 24, AvPortColor);
        AvKernelRegisterPort(&out_, &tx_, 5, AvPortHdmiTx);
        AvKernelRegisterPort(&out_, &arx_, 10, AvPortLogicAudioRx);
        tx_.HwUnit = 0;
        tx_.TxStatus->HdmiMode = 1;
        tx_.TxStatus->SinkCaps = 0xFFFFFFFFu;
        rx_.RxStatus->HdmiMode = 1;
        rx_.RxStatus->Stable = 1;
    }
    /* The output fed by the input directly, or through `via`. */
    void Route(AvPort *via = nullptr) {
        if (via) {
            AvKernelConnect(&rx_, via, AvConnectVideo);
            AvKernelConnect(via, &tx_, AvConnectVideo);
        } else {
            AvKernelConnect(&rx_, &tx_, AvConnectVideo);
        }
        AvKernelConnect(&rx_, &tx_, AvConnectAudio);
    }
    uint16_t &Sent() { return tx_.Video->PacketValid; }
    uint8_t Count() { return tx_.TxStatus->StableCount; }

    AvDevice in_ = {}, out_ = {};
    uint32_t handles_[2] = {};
    AvPort rx_ = {}, par_ = {}, sc_ = {}, co_ = {}, tx_ = {}, arx_ = {};
};

TEST_F(Relay, VideoSyncFollowsTheRootsPacketsAndCountsStablePasses) {
    Route();
    rx_.Video->PacketValid = uint16_t(kAvi | kSpd | kVs | kHdr | kEmp);
    EXPECT_EQ(AvActTxVideoSync(&tx_), AvOk);
    EXPECT_EQ(Sent(), kAvi | kSpd | kVs | kHdr | kEmp) << "HDR and metadata by their own bits";
    EXPECT_EQ(Count(), 1);

    /* A packet the source has lost is switched off on the output. */
    rx_.Video->PacketValid = uint16_t(kAvi | kVs);
    EXPECT_EQ(AvActTxVideoSync(&tx_), AvOk);
    EXPECT_EQ(Sent(), kAvi | kVs);
    EXPECT_EQ(Count(), 2);

    /* The general control packet follows the source's bit. */
    rx_.Video->PacketValid = uint16_t(kAvi | kVs | kGcp);
    AvActTxVideoSync(&tx_);
    EXPECT_EQ(Sent(), kAvi | kVs | kGcp);
    rx_.Video->PacketValid = uint16_t(kAvi | kVs);
    AvActTxVideoSync(&tx_);
    EXPECT_EQ(Sent(), kAvi | kVs);

    /* The count stops at 51. */
    tx_.TxStatus->StableCount = 50;
    AvActTxVideoSync(&tx_);
    AvActTxVideoSync(&tx_);
    EXPECT_EQ(Count(), 51);

    /* Without a root nothing is synchronised or counted. */
    AvKernelDisconnectVideo(&tx_);
    tx_.TxStatus->StableCount = 3;
    EXPECT_EQ(AvActTxVideoSync(&tx_), AvNotFound);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Sent(), kAvi | kVs);
}

TEST_F(Relay, ADviSourceSetsTheColourConvertedFrom) {
    struct Case {
        const char *what;
        AvPort *via;
        uint32_t space, colorimetry; /* the output's */
    };
    const Case cases[] = {
        {"directly", nullptr, 0, 128},
        {"through the Scaler", &sc_, 0, 128},
        {"through the Color port", &co_, 3, 66},
    };
    for (const Case &c : cases) {
        Route(c.via);
        rx_.RxStatus->HdmiMode = 0;
        tx_.Video->ColorSpace = 2;
        tx_.Video->InColorimetry = 2;
        sc_.Scaler->InColorSpace = 2;
        co_.Color->InColorSpace = 2;
        co_.Color->InColorimetry = 2;
        EXPECT_EQ(AvActTxVideoSync(&tx_), AvOk) << c.what;
        EXPECT_EQ(tx_.Video->ColorSpace, c.space) << c.what;
        EXPECT_EQ(tx_.Video->InColorimetry, c.colorimetry) << c.what;
        if (c.via == &sc_) {
            EXPECT_EQ(sc_.Scaler->InColorSpace, 0u) << c.what;
        }
        if (c.via == &co_) {
            EXPECT_EQ(co_.Color->InColorSpace, 0u) << c.what;
            EXPECT_EQ(co_.Color->InColorimetry, 128u) << c.what;
        }
    }
    /* An HDMI source leaves the output's colour to its AVI InfoFrame. */
    Route();
    rx_.RxStatus->HdmiMode = 1;
    tx_.Video->ColorSpace = 2;
    tx_.Video->InColorimetry = 2;
    AvActTxVideoSync(&tx_);
    EXPECT_EQ(tx_.Video->ColorSpace, 2u);
    EXPECT_EQ(tx_.Video->InColorimetry, 2u);
}

TEST_F(Relay, AProcessingPortsChangeMarkSendsTheAviAgain) {
    for (int8_t unit : {0, 1}) {
        Route(&co_);
        tx_.HwUnit = unit;
        rx_.Video->Vic = 16;
        rx_.Video->PacketValid = kAvi;
        Sent() = kAvi; /* the masks agree */
        tx_.Video->Vic = 0;
        AvKernelColorStep(&co_); /* the block up to date with its source */
        co_.Color->Update = 3;
        AvActTxVideoSync(&tx_);
        EXPECT_EQ(co_.Color->Update, unit == 0 ? 2 : 1) << "the mark of this output's unit";
        EXPECT_EQ(tx_.Video->Vic, 16) << "sent, with the VIC the Color port passes";
        tx_.Video->Vic = 0;
        AvActTxVideoSync(&tx_);
        EXPECT_EQ(tx_.Video->Vic, 0) << "no mark, masks agree: not sent";
    }
    /* A forced AVI goes out even when the source has none. */
    co_.Color->Update = 3;
    tx_.HwUnit = 0;
    rx_.Video->PacketValid = 0;
    Sent() = 0;
    AvActTxVideoSync(&tx_);
    EXPECT_EQ(Sent(), kAvi);
}

TEST_F(Relay, AudioSync) {
    Route();
    /* An output that can send audio, so what it takes is programmed. */
    tx_.TxStatus->HpdState = 1;
    tx_.TxStatus->VideoLocked = 1;
    tx_.TxStatus->AudioEnable = 1;
    AvAudioInfo &in = *rx_.Audio, &out = *tx_.Audio;
    in.PacketValid = 0x0402;
    in.NValue = 12288;
    in.AudioMode = 3;
    out.Mute = 1;
    EXPECT_EQ(AvActTxAudioSync(&tx_), AvOk);
    EXPECT_EQ(out.PacketValid, 0x0402);
    EXPECT_EQ(out.NValue, 12288u) << "the source's audio block taken over";
    EXPECT_EQ(out.AudioMode, 3u);
    EXPECT_EQ(out.Mute, 1) << "the output keeps its own mute";
    in.NValue = 6144;
    AvActTxAudioSync(&tx_);
    EXPECT_EQ(out.NValue, 12288u) << "the masks agree: nothing taken";

    /* A DVI output sends no audio packets. */
    tx_.TxStatus->HdmiMode = 0;
    EXPECT_EQ(AvActTxAudioSync(&tx_), AvOk);
    EXPECT_EQ(out.PacketValid, 0);

    /* The FPGA's audio is left to its own port's handler. */
    tx_.TxStatus->HdmiMode = 1;
    AvKernelConnect(&arx_, &tx_, AvConnectAudio);
    out.PacketValid = 0x1802;
    out.SampleRate = 1;
    EXPECT_EQ(AvActTxAudioSync(&tx_), AvOk);
    EXPECT_EQ(out.PacketValid, 0x1802);
    EXPECT_EQ(out.SampleRate, 1u);

    AvKernelDisconnectAudio(&tx_);
    EXPECT_EQ(AvActTxAudioSync(&tx_), AvNotFound);
}

TEST_F(Relay, AnAviInfoFrameTakesWhatTheUpstreamPortsMake) {
    struct Case {
        const char *what;
        AvPort *via;
        uint8_t out_vic;        /* the Scaler's */
        uint32_t rx_space;      /* the source's colour space */
        int par_space, par_cm;  /* a parallel output beside the sink, -1 none */
        std::vector<uint8_t> b; /* data bytes 1-5 after */
        uint8_t vic;
        uint32_t space, colorimetry; /* the sink's */
    };
    const Case cases[] = {
        {"Scaler, VIC 17 without repetition",
         &sc_,
         17,
         0,
         -1,
         -1,
         {0x00, 0, 0, 17, 0x50},
         17,
         9,
         9},
        {"Scaler from 4:2:0 sends 4:4:4", &sc_, 16, 3, -1, -1, {0x40, 0, 0, 16, 0x51}, 16, 2, 9},
        {"Scaler, a parallel output's colour",
         &sc_,
         0,
         0,
         1,
         66,
         {0x20, 0x80, 0x04, 0, 0x51},
         0,
         1,
         66},
        {"Color port", &co_, 0, 0, -1, -1, {0x60, 0x80, 0x04, 16, 0x51}, 16, 3, 66},
    };
    for (const Case &c : cases) {
        AvKernelDisconnectVideo(&par_);
        Route(c.via);
        if (c.par_space >= 0) {
            AvKernelConnect(c.via, &par_, AvConnectVideo);
            par_.Video->ColorSpace = uint32_t(c.par_space);
            par_.Video->InColorimetry = uint32_t(c.par_cm);
        }
        rx_.Video->Vic = 16;
        rx_.Video->ColorSpace = c.rx_space;
        rx_.Video->InColorimetry = 128;
        sc_.Scaler->OutVic = c.out_vic;
        tx_.Video->Vic = 0;
        tx_.Video->ColorSpace = tx_.Video->InColorimetry = 9;
        std::vector<uint8_t> buf(AvPacketBytes, 0);
        buf[8] = 0x51;
        EXPECT_EQ(AvActCollectUpstream(&tx_, AvPktAvi, buf.data()), AvOk) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 4, buf.begin() + 9), c.b) << c.what;
        EXPECT_EQ(tx_.Video->Vic, c.vic) << c.what;
        EXPECT_EQ(tx_.Video->ColorSpace, c.space) << c.what;
        EXPECT_EQ(tx_.Video->InColorimetry, c.colorimetry) << c.what;
    }
    /* Other packets pass as they are; a direct route adds nothing. */
    std::vector<uint8_t> buf(AvPacketBytes, 0x33);
    EXPECT_EQ(AvActCollectUpstream(&tx_, AvPktSpd, buf.data()), AvOk);
    Route();
    EXPECT_EQ(AvActCollectUpstream(&tx_, AvPktAvi, buf.data()), AvOk);
    EXPECT_EQ(buf, std::vector<uint8_t>(AvPacketBytes, 0x33));
}

TEST_F(Relay, AnInputsVideoEventsReachTheOutputsBelow) {
    Route();
    AvVideoInterrupt f = {};
    AvTxStatus *t = tx_.TxStatus;

    /* A signal in change: nothing is acted on. */
    f.HdmiModeChg = 1;
    f.NewTmds = 1;
    t->StableCount = 3;
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(t->HdmiMode, 1);

    /* HDMI or DVI: an output early in its start follows, a later one
     * renegotiates. (The chip here reads DVI.) */
    f = {};
    f.HdmiModeChg = 1;
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(t->HdmiMode, 0);
    EXPECT_EQ(t->HpdState, 0u);
    t->HdmiMode = 1;
    t->StableCount = 6;
    t->HpdState = 1;
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(t->HdmiMode, 1);
    EXPECT_EQ(t->HpdState, 2u);

    /* AV mute reaches the output with its general control packet. */
    f = {};
    f.AvMute = 1;
    tx_.Video->AvMute = 1;
    size_t from = Output().size();
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(tx_.Video->AvMute, 0);
    EXPECT_EQ(Sent() & kGcp, kGcp);
    EXPECT_NE(Output().find("from Intpt.AvMute-->", from), std::string::npos);

    /* A pending packet is forwarded, or switched off once the source lost
     * it; the pending bit is taken. */
    f = {};
    rx_.Video->PacketValid = kAvi;
    rx_.RxStatus->PendingVideo = kAvi;
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(Sent() & kAvi, kAvi);
    EXPECT_EQ(rx_.RxStatus->PendingVideo, 0);
    rx_.Video->PacketValid = 0;
    f.AvIfValid = 1;
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(Sent() & kAvi, 0);

    /* The general control packet follows the source's bit. */
    f = {};
    f.GcValid = 1;
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(Sent() & kGcp, 0);
    rx_.Video->PacketValid = kGcp;
    from = Output().size();
    AvActRxVideoEvents(&rx_, &f);
    EXPECT_EQ(Sent() & kGcp, kGcp);
    EXPECT_NE(Output().find("from Intpt.GcValid-->", from), std::string::npos);

    /* The step waits for a stable input (attached: its chip is asked for
     * the events). */
    rx_.HwUnit = 0;
    rx_.Video->PacketValid = kSpd;
    rx_.RxStatus->PendingVideo = kSpd;
    rx_.RxStatus->Stable = 0;
    EXPECT_EQ(AvActRxVideoStep(&rx_), AvOk);
    EXPECT_EQ(rx_.RxStatus->PendingVideo, kSpd);
    rx_.RxStatus->Stable = 1;
    EXPECT_EQ(AvActRxVideoStep(&rx_), AvOk);
    EXPECT_EQ(rx_.RxStatus->PendingVideo, 0);
    EXPECT_EQ(Sent() & kSpd, kSpd);
}

TEST_F(Relay, AnInputsAudioEventsReachTheAudioBelow) {
    Route();
    AvAudioInfo &in = *rx_.Audio, &out = *tx_.Audio;
    AvAudioInterrupt f = {};

    /* A new channel layout stands for the three packets that describe it. */
    f.AudChanMode = 1;
    AvActRxAudioEvents(&rx_, &f);
    EXPECT_EQ(f.AudIfValid, 1);
    EXPECT_EQ(f.CtsThresh, 1);
    EXPECT_EQ(f.CsDataValid, 1);

    /* The channel status is forwarded when pending. */
    f = {};
    in.PacketValid = 0x0400;
    rx_.RxStatus->PendingAudio = 0x0400;
    AvActRxAudioEvents(&rx_, &f);
    EXPECT_EQ(out.PacketValid, 0x0400);
    EXPECT_EQ(rx_.RxStatus->PendingAudio, 0);

    /* A new N reaches the outputs. */
    f = {};
    f.NChange = 1;
    in.NValue = 6144;
    AvActRxAudioEvents(&rx_, &f);
    EXPECT_EQ(out.NValue, 6144u);

    /* A new stream type: the outputs take it and drop their packets. (The
     * chip here reads no stream.) */
    f = {};
    f.AudModeChg = 1;
    AvActRxAudioEvents(&rx_, &f);
    EXPECT_EQ(out.AudioInterface, 255u);
    EXPECT_EQ(out.PacketValid, 0);

    /* The step waits for audio. */
    rx_.HwUnit = 0;
    rx_.RxStatus->PendingAudio = 0x0400;
    rx_.RxStatus->AudioPresent = 0;
    AvActRxAudioStep(&rx_);
    EXPECT_EQ(rx_.RxStatus->PendingAudio, 0x0400);
    rx_.RxStatus->AudioPresent = 1;
    AvActRxAudioStep(&rx_);
    EXPECT_EQ(rx_.RxStatus->PendingAudio, 0);
}

/* A packet that cannot be read (the general control packet has no receive
 * memory) is not sent with whatever the buffer held, nor marked sent. */
TEST_F(Relay, APacketThatCannotBeReadIsNotSent) {
    Route();
    rx_.Video->PacketValid = kGcp;
    std::vector<uint8_t> buf(AvPacketBytes, 0x5A);
    EXPECT_EQ(AvActForward(&rx_, &tx_, buf.data(), kGcp, AvPktGcp, AvRelayVideo, 1), AvError);
    EXPECT_EQ(Sent() & kGcp, 0);
}

} // namespace
