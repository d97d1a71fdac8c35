/*
 * The sink EDID path of an HDMI output on real EDIDs of TVs, monitors and
 * receivers and on hostile ones built from them (tests/hdmi/data/edid):
 * the HDMI/DVI choice, the source physical address, SinkCaps, and that
 * nothing outside a block, the extension or the EDID is ever used.
 *
 * A stand-in for the transmitter's read hands the output the file's bytes
 * in its 512-byte buffer and, as the transmitter does, clears the buffer
 * and fails when the checksums it checks do not hold.
 */
#include "hdmi/av_edid.h"
#include "hdmi/av_edid_sink.h"
#include "hdmi/av_kernel.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_event.h"
#include "tests/hdmi/edid_data.h"
#include "tests/support/sim_fixture.h"

#include <cstring>

namespace {

struct FakeSink {
    uint8_t bytes[AvSinkEdidBytes];
    int reads;
};
FakeSink g_sink;

bool BlockSumsToZero(const uint8_t *b) {
    uint8_t s = 0;
    for (int i = 0; i < 128; i++) s = uint8_t(s + b[i]);
    return s == 0;
}

AvStatus FakeRead(AvPort *port, uint8_t *buf, uint16_t len) {
    g_sink.reads++;
    memcpy(buf, g_sink.bytes, len);
    bool valid = BlockSumsToZero(buf) && (buf[126] != 1 || BlockSumsToZero(buf + 128));
    if (!valid) {
        memset(buf, 0, len);
        return AvError;
    }
    if (port->TxStatus->EdidState == 5) return AvAlreadyDone;
    port->TxStatus->EdidState = 5;
    return AvOk;
}

class SinkEdid : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_EQ(GsvInit(), AvOk);
        AvEdidSetSinkReader(FakeRead);
        tx_ = GsvGetPort(5, GsvSlotHdmiTx);
        Replug(0xFFFFFFFFu);
    }
    /* The output as a transmitter reset leaves it, with earlier caps. */
    void Replug(uint32_t caps) {
        AvTxStatus *t = tx_->TxStatus;
        t->EdidState = 0;
        t->HdmiMode = 0;
        t->HpdState = 1;
        t->SinkCaps = caps;
    }
    /* Loads a data file into the sink's buffer; the rest stays as it was. */
    void Load(const std::string &name) {
        std::vector<uint8_t> b = ReadTestData("edid/" + name + ".bin");
        ASSERT_FALSE(b.empty()) << name;
        ASSERT_LE(b.size(), sizeof g_sink.bytes);
        memcpy(g_sink.bytes, b.data(), b.size());
    }
    std::string OutputSince(size_t from) { return Output().substr(from); }
    AvPort *tx_ = nullptr;
};

struct Case {
    const char *name;
    bool read_valid;
    uint32_t caps; /* of the path when valid, of a direct decode when not */
    int hdmi_mode;
    const char *spa;
};
/* SinkCaps, HdmiMode and the physical address expected of each file, as
 * worked out from edid-decode's listing of it. */
const Case kCases[] = {
    {"acer-ACR094D", true, 0x0C7E4FEF, 1, "20,00"},
    {"benq-BNQ78CA", false, 0x00000400, 0, ""},
    {"dell-DELE009", true, 0x00000400, 0, ""},
    {"fujitsu-siemens-FUS0821", true, 0x00000700, 0, ""},
    {"hitachi-HEC0030", true, 0x1C786FFF, 1, "40,00"},
    {"hostile-40-sads-chained", true, 0x00000400, 0, ""},
    {"hostile-bad-block1-checksum", false, 0x000007E1, 0, ""},
    {"hostile-block-past-255", true, 0x1C5FEFE1, 1, "40,00"},
    {"hostile-cmdb-longer-than-vdb", true, 0x1C7E0FED, 1, "40,00"},
    {"hostile-dtd-offset-ff", true, 0x1C600600, 1, "11,00"},
    {"hostile-ext-count-3", true, 0x1C7FEFED, 1, "40,00"},
    {"others-HCG0163", true, 0x1C000400, 1, "10,00"},
    {"others-VOR2380", true, 0x00000400, 0, ""},
    {"panasonic-MEIA296", true, 0x1C5FEF00, 1, "30,00"},
    {"samsung-SAM7051", true, 0x0C0007C1, 1, "10,00"},
    {"samsung-SAM7397", true, 0x1C5FEFED, 1, "40,00"},
    {"skyworth-SII214F", true, 0x1C000600, 0, "00,00"},
    {"sony-SNY4C03", true, 0x1C600600, 1, "11,00"},
    {"sony-SNYC105", true, 0x1C7FEFED, 1, "40,00"},
    {"toshiba-TSB0106", true, 0x00000400, 1, "20,00"},
    {"vizio-VIZ1044", true, 0x100004E1, 1, "20,00"},
};

TEST_F(SinkEdid, EachSinkGivesItsCapsModeAndAddress) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        /* Bytes an earlier, larger EDID left behind must not count. */
        memset(g_sink.bytes, 0xA5, sizeof g_sink.bytes);
        Load(c.name);
        Replug(0xFFFFFFFFu);
        tx_->TxStatus->EdidSum0 = uint8_t(~g_sink.bytes[127]); /* a new sink */
        size_t from = Output().size();
        AvStatus st = AvActSinkEdidRead(tx_);
        std::string out = OutputSince(from);
        const AvTxStatus *t = tx_->TxStatus;
        if (c.read_valid) {
            EXPECT_EQ(st, AvOk);
            EXPECT_EQ(t->HdmiMode, c.hdmi_mode);
            EXPECT_EQ(t->SinkCaps, c.caps) << std::hex << t->SinkCaps;
            EXPECT_EQ(t->EdidSum0, g_sink.bytes[127]);
            EXPECT_NE(out.find("Tx 2 Read Edid Start: "), std::string::npos) << out;
        } else {
            EXPECT_EQ(st, AvError);
            EXPECT_EQ(t->HpdState, 2u) << "the output renegotiates";
            EXPECT_EQ(t->SinkCaps, 0xFFFFFFFFu) << "nothing decoded";
            EXPECT_NE(out.find("Port 5: Edid Checksum Fail, Abort"), std::string::npos) << out;
        }
        std::string spa = std::string("SPA Found =") + c.spa;
        EXPECT_EQ(out.find("SPA Found =") != std::string::npos, *c.spa != 0) << out;
        if (*c.spa) {
            EXPECT_NE(out.find(spa), std::string::npos) << out;
        }

        /* The decode alone gives the same caps on the bytes as they are. */
        memset(g_sink.bytes, 0, sizeof g_sink.bytes);
        Load(c.name);
        AvSinkEdid s;
        EXPECT_EQ(AvEdidDecodeSink(g_sink.bytes, &s), c.caps) << std::hex;
        EXPECT_LE(s.VicCount, AvSinkVicMax);
        EXPECT_LE(s.SadCount, AvSinkSadMax);
    }
}

/* Clocks and counts that SinkCaps folds together, where a file was built
 * to mislead a decoder. */
TEST_F(SinkEdid, FieldsComeOnlyFromTheirOwnBlock) {
    struct Want {
        const char *name;
        uint16_t m, v;
        uint8_t vics, sads, vsdb_flags;
    } wants[] = {
        /* A 5-byte VSDB: no flags, no clock, so V is M. */
        {"toshiba-TSB0106", 80, 80, 13, 1, 0},
        /* The audio blocks in a row, read on. */
        {"skyworth-SII214F", 170, 225, 5, 6, 0xB8},
        {"others-HCG0163", 150, 190, 16, 13, 0xB8},
        /* Three audio blocks inside the data area, the fourth would cross it. */
        {"hostile-40-sads-chained", 150, 150, 0, 30, 0},
        /* A sink capability block counts like the Forum VSDB. */
        {"vizio-VIZ1044", 600, 150, 9, 6, 0x00},
        /* The Forum VSDB runs past the data area: not used. */
        {"hostile-block-past-255", 1190, 340, 26, 5, 0xB8},
    };
    for (const Want &w : wants) {
        SCOPED_TRACE(w.name);
        memset(g_sink.bytes, 0, sizeof g_sink.bytes);
        Load(w.name);
        AvSinkEdid s;
        AvEdidDecodeSink(g_sink.bytes, &s);
        EXPECT_EQ(s.RangeClock, w.m);
        EXPECT_EQ(s.HfRate, w.m);
        EXPECT_EQ(s.VsdbClock, w.v);
        EXPECT_EQ(s.VicCount, w.vics);
        EXPECT_EQ(s.SadCount, w.sads);
        EXPECT_EQ(s.VsdbFlags & 0xF8, w.vsdb_flags);
    }
}

TEST_F(SinkEdid, StaleBufferBytesAreNeverDecoded) {
    /* A 128-byte EDID over an earlier sink's extension. */
    std::vector<uint8_t> earlier = ReadTestData("edid/sony-SNYC105.bin");
    ASSERT_EQ(earlier.size(), 256u);
    memset(g_sink.bytes, 0, sizeof g_sink.bytes);
    memcpy(g_sink.bytes, earlier.data(), 256);
    memcpy(g_sink.bytes + 256, earlier.data(), 256);
    Load("dell-DELE009");
    AvActSinkEdidRead(tx_);
    EXPECT_EQ(tx_->TxStatus->SinkCaps, 0x400u);
    EXPECT_EQ(tx_->TxStatus->HdmiMode, 0);

    /* Three extensions announced, one present: bytes 256-511 are not EDID. */
    std::vector<uint8_t> other = ReadTestData("edid/hitachi-HEC0030.bin");
    ASSERT_EQ(other.size(), 256u);
    for (int fill = 0; fill < 2; fill++) {
        if (fill == 0)
            memset(g_sink.bytes + 256, 0xFF, 256);
        else
            memcpy(g_sink.bytes + 256, other.data() + 128, 128);
        Load("hostile-ext-count-3");
        Replug(0);
        tx_->TxStatus->EdidSum0 = 0; /* a new sink */
        AvActSinkEdidRead(tx_);
        EXPECT_EQ(tx_->TxStatus->SinkCaps, 0x1C7FEFEDu) << fill;
    }

    /* A capability map longer than the video block, after a sink whose VDB
     * held the 4K60 VICs at those positions. */
    Load("sony-SNYC105");
    Replug(0);
    AvActSinkEdidRead(tx_);
    ASSERT_EQ(tx_->TxStatus->SinkCaps, 0x1C7FEFEDu);
    Load("hostile-cmdb-longer-than-vdb");
    Replug(0);
    AvActSinkEdidRead(tx_);
    EXPECT_EQ(tx_->TxStatus->SinkCaps & 0x1E000u, 0u) << std::hex << tx_->TxStatus->SinkCaps;
}

TEST_F(SinkEdid, TheDevicesOwnEdidDecodesAsA4K60Sink) {
    uint8_t buf[AvSinkEdidBytes] = {};
    memcpy(buf, kInputEdid, 256);
    EXPECT_EQ(AvEdidFindBlock(buf, 2, 0), 132u << 8 | 23);
    EXPECT_EQ(AvEdidFindBlock(buf, 1, 0), 156u << 8 | 15);
    EXPECT_EQ(AvEdidFindBlock(buf, 4, 0), 172u << 8 | 3);
    EXPECT_EQ(AvEdidFindBlock(buf, 3, 0), 176u << 8 | 14);
    EXPECT_EQ(AvEdidFindBlock(buf, 3, 1), 191u << 8 | 13);
    EXPECT_EQ(AvEdidFindBlock(buf, 7, 0), 205u << 8 | 2);
    EXPECT_EQ(AvEdidFindBlock(buf, 7, 5), 208u << 8 | 3);
    EXPECT_EQ(AvEdidFindBlock(buf, 7, 6), 212u << 8 | 3);
    EXPECT_EQ(AvEdidFindBlock(buf, 7, 15), 0u);
    uint8_t spa[2];
    EXPECT_EQ(AvEdidFindSpa(buf, spa), 180u);
    EXPECT_EQ(spa[0], 0x10);
    AvSinkEdid s;
    uint32_t want = AvSinkScdc | AvSinkRrCapable | AvSinkMAbove599 | AvSinkMAbove449 |
                    AvSinkMAbove369 | AvSinkVAbove299 | AvSinkVAbove224 | AvSinkDecoded |
                    AvSinkXvYcc601 | AvSinkXvYcc709 | AvSinkQy | AvSinkQs | AvSinkDc36bit |
                    AvSinkDc30bit | AvSinkCompressedAudio;
    EXPECT_EQ(AvEdidDecodeSink(buf, &s), want);
    EXPECT_EQ(s.TableVics, (1u << 23) - 1) << "every VIC of the table";
    EXPECT_EQ(s.HdmiVicCount, 4);
    EXPECT_EQ(s.HdmiVics[3], 4);
    EXPECT_EQ(s.ContentTypes, 0x0F);
    EXPECT_EQ(s.Ycbcr, 0x30);

    /* No data blocks without a CTA-861 extension whose checksum holds. */
    buf[255] ^= 1;
    EXPECT_EQ(AvEdidFindBlock(buf, 2, 0), 0u);
    EXPECT_EQ(AvEdidFindSpa(buf, spa), 1u);
}

TEST_F(SinkEdid, AnUnchangedEdidIsDecodedAgainOnlyWhileTheSourceHoldsItsHotPlugLow) {
    Load("sony-SNY4C03");
    AvActSinkEdidRead(tx_);
    ASSERT_EQ(tx_->TxStatus->SinkCaps, 0x1C600600u);
    /* The board's output is fed by the FPGA side: never decoded again. */
    Replug(0x1234u);
    AvActSinkEdidRead(tx_);
    EXPECT_EQ(tx_->TxStatus->SinkCaps, 0x1234u);

    AvPort *rx = GsvGetPort(0, GsvSlotHdmiRx);
    AvKernelConnect(rx, tx_, AvConnectVideo);
    rx->RxStatus->HpdState = 1;
    Replug(0x1234u);
    AvActSinkEdidRead(tx_);
    EXPECT_EQ(tx_->TxStatus->SinkCaps, 0x1234u) << "hot-plug line high";
    rx->RxStatus->HpdState = 0;
    Replug(0x1234u);
    AvActSinkEdidRead(tx_);
    EXPECT_EQ(tx_->TxStatus->SinkCaps, 0x1C600600u) << "hot-plug line low";

    /* A changed EDID is decoded whatever the source does. */
    rx->RxStatus->HpdState = 1;
    Load("vizio-VIZ1044");
    Replug(0);
    AvActSinkEdidRead(tx_);
    EXPECT_EQ(tx_->TxStatus->SinkCaps, 0x100004E1u);
}

TEST_F(SinkEdid, AReadEdidIsNotReadAgain) {
    Load("sony-SNY4C03");
    AvActSinkEdidRead(tx_);
    int reads = g_sink.reads;
    EXPECT_EQ(AvActSinkEdidRead(tx_), AvOk);
    EXPECT_EQ(g_sink.reads, reads);
}

TEST_F(SinkEdid, WithoutTheTransmittersReadThereIsNoEdid) {
    AvEdidSetSinkReader(nullptr);
    EXPECT_EQ(AvActSinkEdidRead(tx_), AvError);
    EXPECT_EQ(tx_->TxStatus->HpdState, 2u);
    EXPECT_NE(Output().find("Port 5: Edid Checksum Fail, Abort"), std::string::npos);
    /* A read that fails on the event leaves the caps as they were. */
    tx_->TxStatus->SinkCaps = 0x1234u;
    EXPECT_EQ(GsvHandleEvent(tx_, AvEventTxSinkEdid, 0, 0), AvOk);
    EXPECT_EQ(GsvReadTxEdid(tx_), AvError);
    EXPECT_EQ(tx_->TxStatus->SinkCaps, 0x1234u);
}

TEST_F(SinkEdid, TheTestSwitchLeavesTheDefaultCapsOff) {
    GsvHandleEvent(tx_, AvEventTxStatusReset, 0, 0);
    EXPECT_EQ(tx_->TxStatus->UseDefaultCaps, 1) << "the board's policy";
    GsvSetSinkEdidRead(1);
    GsvHandleEvent(tx_, AvEventTxStatusReset, 0, 0);
    EXPECT_EQ(tx_->TxStatus->UseDefaultCaps, 0);
    GsvSetSinkEdidRead(0);
    GsvHandleEvent(tx_, AvEventTxStatusReset, 0, 0);
    EXPECT_EQ(tx_->TxStatus->UseDefaultCaps, 1);
}

} // namespace
