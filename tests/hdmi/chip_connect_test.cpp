/*
 * On-chip links: the multiplexer fields set for each sink and source, the
 * HDMI output's reset or renegotiation when its video source changes, and
 * the one processing block that the Scaler and Color ports share.
 */
#include "hdmi/av_kernel.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_connect.h"
#include "hdmi/chip/uapi_dev.h"
#include "hdmi/gsv_route.h"
#include "tests/hdmi/chip_fixture.h"

namespace {

class Connect : public ChipTest {
  protected:
    /* A source port of chip `chip` with the given number, outside the
     * port list (the board has no internal source, for one). */
    AvPort *Source(int chip, uint16_t index, AvPortType type) {
        fake_ = AvPort();
        fake_.Device = GsvGetDevice(uint8_t(chip));
        fake_.Index = index;
        fake_.Type = type;
        fake_.HwUnit = 0;
        return &fake_;
    }
    /* The chip's writes but those to the packet switches (pages 0x40 and
     * 0x42), which a link to the output also makes. */
    static std::vector<std::string> MuxWrites(int chip) {
        std::vector<std::string> out;
        for (const std::string &w : Writes(chip))
            if (w.compare(0, 3, "40:") != 0 && w.compare(0, 3, "42:") != 0) out.push_back(w);
        return out;
    }
    AvPort fake_;
};

TEST_F(Connect, EachSinkTakesItsSourceInTheChipsMultiplexer) {
    enum Sink { ParOut, Scaler, Color, AudioToLogic, AudioFromLogic, HdmiOut };
    struct Case {
        uint16_t source;
        AvPortType type;
        Sink sink;
        uint32_t kind;
        uint8_t r0008; /* the output's audio select before the link */
        std::vector<std::string> writes;
    } cases[] = {
        {0, AvPortHdmiRx, ParOut, 0, 0, {"01:04=00"}},
        {20, AvPortScaler, ParOut, 0, 0, {"01:04=20"}},
        {24, AvPortColor, ParOut, 0, 0, {"01:04=20"}},
        {28, AvPortInternalSource, ParOut, 0, 0, {"01:04=40"}},
        {30, AvPortLogicVideoRx, ParOut, 0, 0, {}},
        {0, AvPortHdmiRx, Scaler, 0, 0, {"01:04=00", "12:66=00"}},
        {28, AvPortInternalSource, Color, 0, 0, {"01:04=03", "12:66=00"}},
        {30, AvPortLogicVideoRx, Scaler, 0, 0, {"01:04=02", "12:66=00"}},
        {0, AvPortHdmiRx, AudioToLogic, 1, 0, {"00:9D=FF", "00:0A=10"}},
        {5, AvPortHdmiTx, AudioToLogic, 1, 0, {"00:9D=FF", "00:8F=00", "00:0A=40"}},
        {10, AvPortLogicAudioRx, AudioToLogic, 1, 0, {"00:9D=FF", "00:0A=00"}},
        {0, AvPortHdmiRx, AudioFromLogic, 1, 0, {"00:9D=FF"}},
        {30, AvPortLogicVideoRx, HdmiOut, 0, 0, {"01:09=00", "01:09=00", "01:05=03", "00:08=10"}},
        {28, AvPortInternalSource, HdmiOut, 0, 0, {"01:09=00", "01:09=00", "01:05=04", "00:08=10"}},
        {24, AvPortColor, HdmiOut, 0, 0, {"01:09=00", "01:09=00", "01:05=02", "00:08=10"}},
        {0, AvPortHdmiRx, HdmiOut, 0, 0, {"01:09=00", "01:09=00", "01:05=00"}},
        {0, AvPortHdmiRx, HdmiOut, 2, 0, {"01:09=00", "01:09=00", "01:05=00", "00:08=10"}},
        {0, AvPortHdmiRx, HdmiOut, 1, 0, {"01:09=00", "01:09=00", "00:08=10"}},
        {10,
         AvPortLogicAudioRx,
         HdmiOut,
         1,
         0,
         {"01:09=00", "01:09=00", "00:9D=FF", "00:0A=00", "00:08=50"}},
        /* Audio from the FPGA stays selected when video is linked. */
        {30, AvPortLogicVideoRx, HdmiOut, 0, 0x50, {"01:09=00", "01:09=00", "01:05=03"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> sink " + std::to_string(int(c.sink)) +
                     " kind " + std::to_string(c.kind));
        bool out = c.sink == AudioFromLogic || c.sink == HdmiOut;
        int chip = out ? 5 : 0;
        const uint8_t slot[] = {GsvSlotLogicVideoTx, GsvSlotScaler,       GsvSlotColor,
                                GsvSlotLogicAudioTx, GsvSlotLogicAudioRx, GsvSlotHdmiTx};
        AvPort *sink = GsvGetPort(uint8_t(chip), slot[c.sink]);
        sink->HwUnit = -1; /* keeps the output's reset out of the writes */
        for (uint16_t r : {0x0104, 0x0105, 0x0109, 0x000A, 0x009D, 0x008F, 0x1266})
            gsv_model_poke(chip, r, 0);
        gsv_model_poke(chip, 0x0008, c.r0008);
        gsv_model_trace_clear();
        EXPECT_EQ(AvUapiConnectPorts(Source(chip, c.source, c.type), sink, c.kind), AvOk);
        EXPECT_EQ(MuxWrites(chip), c.writes);
    }
}

TEST_F(Connect, ANewVideoSourceResetsTheOutputOrAsksForARenegotiation) {
    AvPort *tx = GsvGetPort(5, GsvSlotHdmiTx), *vrx = GsvGetPort(5, GsvSlotLogicVideoRx);
    AvPort *arx = GsvGetPort(5, GsvSlotLogicAudioRx);
    AvTxStatus *t = tx->TxStatus;
    struct Case {
        uint32_t kind;
        uint8_t stable_count;
        uint8_t stable_after;
        uint32_t hpd_after;
        bool reset; /* the transmitter core reset */
    } cases[] = {
        {0, 3, 0, 1, true}, /* not yet synchronised: it starts over */
        {2, 5, 0, 1, true},
        {0, 7, 7, 2, true},  /* synchronised: the plug machine renegotiates */
        {1, 3, 3, 1, false}, /* audio alone leaves the video running */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.stable_count);
        t->StableCount = c.stable_count;
        t->HpdState = 1;
        t->VideoLocked = 1;
        tx->HwUnit = 0;
        tx->Video->PacketValid = 0x0081;
        tx->Audio->PacketValid = 0x0402;
        size_t before = Output().size();
        AvUapiConnectPorts(c.kind == 1 ? arx : vrx, tx, c.kind);
        EXPECT_EQ(t->StableCount, c.stable_after);
        EXPECT_EQ(t->HpdState, c.hpd_after);
        EXPECT_EQ(Output().find("Port 5: Set TMDS to 0...", before) != std::string::npos, c.reset);
        EXPECT_EQ(tx->Audio->PacketValid, 0);
        EXPECT_EQ(tx->Video->PacketValid, c.kind == 1 ? 0x0081 : 0);
        EXPECT_EQ(t->VideoLocked, c.kind == 1 ? 1 : 0);
        EXPECT_EQ(tx->HwUnit, 0);
    }
    /* A detached output is attached without a reset. */
    tx->HwUnit = -1;
    size_t before = Output().size();
    AvUapiConnectPorts(vrx, tx, 0);
    EXPECT_EQ(tx->HwUnit, 0);
    EXPECT_EQ(Output().find("Set TMDS", before), std::string::npos);
}

TEST_F(Connect, OneProcessingPortAtATimeHoldsTheBlock) {
    AvPort *rx = GsvGetPort(0, GsvSlotHdmiRx), *vtx = GsvGetPort(0, GsvSlotLogicVideoTx);
    AvPort *sc = GsvGetPort(0, GsvSlotScaler), *co = GsvGetPort(0, GsvSlotColor);
    AvDevice *d = GsvGetDevice(0);
    GsvApplyRoute(rx, vtx, co, sc, GsvRouteRxScalerLogic);
    EXPECT_EQ(AvUapiGetProcessingSlot(d), sc);
    memset(sc->Scaler->Timing, 0x5A, sizeof sc->Scaler->Timing);

    GsvApplyRoute(rx, vtx, co, sc, GsvRouteRxColorLogic);
    EXPECT_EQ(AvUapiGetProcessingSlot(d), co);
    EXPECT_EQ(sc->VideoSource, nullptr) << "the Scaler is cut out";
    EXPECT_EQ(sc->FirstVideoSink, nullptr);
    EXPECT_EQ(sc->NextVideoSibling, nullptr);
    EXPECT_EQ(vtx->VideoSource, co);
    EXPECT_EQ(GsvGetRoute(rx, vtx, sc, co), uint32_t(GsvRouteRxColorLogic));
    for (AvPort *p = nullptr; AvNextVideoSink(rx, p, &p) == AvOk;) EXPECT_NE(p, sc);

    GsvApplyRoute(rx, vtx, co, sc, GsvRouteRxScalerLogic);
    EXPECT_EQ(AvUapiGetProcessingSlot(d), sc);
    EXPECT_EQ(co->VideoSource, nullptr);
    EXPECT_EQ(sc->Scaler->Timing[0], 0) << "a new link clears the timing copy";
    EXPECT_EQ(GsvGetRoute(rx, vtx, sc, co), uint32_t(GsvRouteRxScalerLogic));

    /* Linked again while it holds the block, the Scaler keeps its source. */
    AvKernelConnect(rx, sc, AvConnectVideo);
    EXPECT_EQ(sc->VideoSource, rx);
    EXPECT_EQ(AvUapiGetProcessingSlot(d), sc);

    /* Cut out while it heads a sink list, the sinks behind it stay. */
    AvKernelDisconnectVideo(vtx);
    rx->FirstVideoSink = sc;
    sc->NextVideoSibling = vtx;
    vtx->VideoSource = rx;
    sc->FirstVideoSink = nullptr;
    AvPort internal = AvPort();
    internal.Device = d;
    internal.Index = AvIndexInternalSource;
    internal.Type = AvPortInternalSource;
    AvUapiConnectPorts(&internal, co, AvConnectVideo);
    EXPECT_EQ(rx->FirstVideoSink, vtx);
    EXPECT_EQ(vtx->VideoSource, rx);
}

} // namespace
