/*
 * The output's DDC side against the sink model: single DDC bytes, the
 * sink EDID the chip fetches and the read of its buffer with the checksum
 * rules, the retries when nothing can be fetched, and the sink EDID path
 * of the outputs end to end behind the test switch, from an EDID file
 * plugged through the world to what mixcore logs of its decode.
 */
#include "hdmi/av_edid_sink.h"
#include "hdmi/chip/uapi_tx_ddc.h"
#include "tests/hdmi/chip_tx_fixture.h"
#include "tests/hdmi/edid_data.h"

#include <fstream>

namespace {

class TxEdid : public TxChip {
  protected:
    /* Passes of output j's chip with the routine, until the chip holds the
     * sink's EDID (EdidState 1) or max passes. */
    static int UntilEdidReady(int j, int max = 10) {
        for (int n = 1; n <= max; n++) {
            Pass(j);
            if (Tx(j)->TxStatus->EdidState == 1) return n;
        }
        return -1;
    }
    /* A sink EDID path run: the switch on, the output reset, the chip's
     * fetch awaited. */
    void ReadSinkPath(int j) {
        GsvSetSinkEdidRead(1);
        TxReset(j);
        ASSERT_EQ(Tx(j)->TxStatus->UseDefaultCaps, 0);
    }
    std::string DataFile(const std::string &name) {
        return std::string(MIXCORE_TEST_DATA) + "/edid/" + name + ".bin";
    }
    /* Writes bytes into a file of the test's directory; its path. */
    std::string TempFile(const std::string &name, const uint8_t *b, size_t n) {
        std::string path = root_ + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(b), long(n));
        return path;
    }
};

TEST_F(TxEdid, DdcBytesReachTheSinksScdcRegisters) {
    AvPort *tx = Tx(0);
    EXPECT_EQ(AvUapiTxDdcAccess(tx, 0, AvDdcScdc, 0x20, 0), 255) << "no sink: nothing answers";
    World("sink 0 plug");
    EXPECT_EQ(AvUapiTxDdcAccess(tx, 1, AvDdcScdc, 0x20, 0x03), 255) << "a write answers 255";
    EXPECT_EQ(Scdc(0, 0x20), 3);
    EXPECT_EQ(AvUapiTxDdcAccess(tx, 0, AvDdcScdc, 0x20, 0), 0x03);
    EXPECT_EQ(AvUapiTxDdcAccess(tx, 0, 0xA0, 0x08, 0), 0x4D) << "the EDID over DDC";
    EXPECT_EQ(AvUapiTxDdcAccess(tx, 0, 0x74, 0x00, 0), 255) << "no device there";
    EXPECT_EQ(AvUapiTxDdcFailed(tx), 0);
}

TEST_F(TxEdid, TheChipFetchesTheSinksEdidAndTheReadChecksIt) {
    ReadSinkPath(0);
    World("sink 0 plug");
    int n = UntilEdidReady(0);
    EXPECT_GE(n, 3) << "the chip fetches for three passes";
    ASSERT_GT(n, 0);
    uint8_t buf[512];
    EXPECT_EQ(AvUapiTxReadEdid(Tx(0), buf, sizeof buf), AvOk);
    EXPECT_EQ(Tx(0)->TxStatus->EdidState, 5u);
    EXPECT_EQ(buf[8], 0x4D);
    EXPECT_EQ(buf[128], 0x02);
    EXPECT_EQ(buf[300], 0) << "the window beyond the EDID";
    EXPECT_EQ(AvUapiTxReadEdid(Tx(0), buf, sizeof buf), AvAlreadyDone);
}

TEST_F(TxEdid, ReadRulesAndWhatTheDecodeTakesFromABadExtension) {
    /* Block 1 is checked only when block 0 announces exactly one
     * extension; with two, block 0 decides the read, and the decode
     * leaves the bad extension out. */
    World("sink 0 plug");
    std::string edid = World("sink 0 edid");
    World("sink 0 unplug");
    std::vector<uint8_t> two(256);
    {
        std::string hex = edid.substr(edid.find("edid=") + 5);
        for (size_t k = 0; k < 256; k++)
            two[k] = uint8_t(strtol(hex.substr(k * 3, 2).c_str(), 0, 16));
    }
    two[126] = 2;
    two[127] = uint8_t(two[127] - 1);
    two[200] ^= 0x55; /* block 1's checksum fails */
    struct Case {
        std::string file;
        AvStatus read;
        uint32_t caps;
        int hdmi_mode;
    } cases[] = {
        {DataFile("sony-SNYC105"), AvOk, 0x1C7FEFED, 1},
        {DataFile("dell-DELE009"), AvOk, 0x400, 0},
        {TempFile("two-bad.bin", two.data(), two.size()), AvOk, 0x7E1, 0},
        {DataFile("benq-BNQ78CA"), AvError, 0, 0}, /* one extension, bad checksum */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ReadSinkPath(0);
        Tx(0)->TxStatus->SinkCaps = 0;
        Tx(0)->TxStatus->EdidSum0 = Tx(0)->TxStatus->EdidSum1 = 0;
        World("sink 0 plug " + c.file);
        ASSERT_GT(UntilEdidReady(0), 0);
        uint8_t buf[512];
        memset(buf, 0xEE, sizeof buf);
        size_t before = Output().size();
        EXPECT_EQ(AvUapiTxReadEdid(Tx(0), buf, sizeof buf), c.read);
        if (c.read == AvError) {
            EXPECT_EQ(std::count(buf, buf + 512, 0), 512) << "nothing half-read is kept";
            EXPECT_NE(Output().find("Port5: Read Edid Failure\r\n", before), std::string::npos);
            EXPECT_EQ(gsv_model_peek(5, 0x70C9) & 0x0F, 15) << "the chip asked to fetch again";
        } else {
            /* Then the output's EdidManage step takes it. */
            Tx(0)->TxStatus->EdidState = 1;
            EXPECT_EQ(AvActSinkEdidRead(Tx(0)), AvOk);
            EXPECT_EQ(Tx(0)->TxStatus->SinkCaps, c.caps) << std::hex << Tx(0)->TxStatus->SinkCaps;
            EXPECT_EQ(Tx(0)->TxStatus->HdmiMode, c.hdmi_mode);
            EXPECT_EQ(Show(0, "hdmi"), c.hdmi_mode ? "1" : "0") << "programmed as decoded";
        }
        World("sink 0 unplug");
    }
}

TEST_F(TxEdid, WithTheSwitchOnTheDecodedSinkIsLogged) {
    ReadSinkPath(1);
    World("sink 1 plug");
    ASSERT_GT(UntilEdidReady(1), 0);
    size_t before = Output().size();
    EXPECT_EQ(AvActSinkEdidRead(Tx(1)), AvOk);
    std::string out = Output().substr(before);
    EXPECT_NE(out.find("Tx 2 Read Edid Start: \r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Tx 2 Sink Caps = 0x0c6607e1, HdmiMode = 1, SPA = 1.0.0.0\r\n"),
              std::string::npos)
        << out;
    /* 4K60 with SCDC: scrambling programmed from the capabilities. */
    EXPECT_EQ(gsv_model_peek(6, 0x7002) & 1, 1);
}

TEST_F(TxEdid, NothingToFetchIsRetriedElevenTimesThenFails) {
    struct Case {
        const char *fault;
        const char *first; /* the first complaint */
    } cases[] = {
        {"ddc", "Port 5: DDC Fail, Abort\r\n"},
        {"noedid", "Port 5: Edid Fail, Retry\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        sim_fault_arm("out0", c.fault, -1);
        ReadSinkPath(0);
        World("sink 0 plug");
        size_t before = Output().size();
        AvTxStatus *t = Tx(0)->TxStatus;
        int passes = 0;
        while (t->EdidState != 2 && passes < 30) {
            Pass(0);
            passes++;
        }
        std::string out = Output().substr(before);
        EXPECT_EQ(t->EdidState, 2u) << out;
        EXPECT_LE(passes, 20);
        EXPECT_EQ(t->EdidRetry, 0);
        EXPECT_EQ(Count(out, "Port 5: Edid Fail, Retry\r\n"), 11);
        EXPECT_NE(out.find(c.first), std::string::npos);
        EXPECT_GE(Count(out, "Port 5: Toggle Tx HPD...\r\n"), 11);
        sim_fault_arm("out0", c.fault, 0);
        World("sink 0 unplug");
    }
}

TEST_F(TxEdid, AWaitOnAFailingFetchEndsTheRead) {
    sim_fault_arm("out0", "ddc", -1);
    World("sink 0 plug");
    for (int k = 0; k < 4; k++) { /* passes of the chip: the fetch ends failed */
        AvUapiRegGet(Chip(5), 0x00, 0x00);
        EndPass(Tx(0));
    }
    ASSERT_EQ(Show(0, "fetch"), "failed");
    uint8_t buf[512];
    /* The chip restarts its fetch (C8 reads 1) while the lines fail. */
    AvUapiTxToggleHpd(Tx(0));
    size_t before = Output().size();
    EXPECT_EQ(AvUapiTxReadEdid(Tx(0), buf, sizeof buf), AvError);
    std::string out = Output().substr(before);
    EXPECT_NE(out.find("Port5: ReRead Edid Failure\r\nPort5: Read Edid Failure\r\n"),
              std::string::npos)
        << out;

    /* A failed read clears the caller's buffer, and only that. */
    memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(AvUapiTxReadEdid(Tx(0), buf, 128), AvError);
    EXPECT_EQ(std::count(buf, buf + 128, 0), 128);
    EXPECT_EQ(std::count(buf + 128, buf + 512, 0xEE), 384);
}

} // namespace
