/*
 * Packet memory against the bridge model: where each received packet is
 * read from, where each transmitted one is written and which enable and
 * hold bits it has, the hold around a rewrite, the enable modes, the
 * multi-channel audio InfoFrame, the channel status registers, the N
 * value, InfoFrame checksums as the display receives them, and the
 * parallel input's AVI InfoFrame that carries the output format's VIC.
 */
#include "core/output_vic.h"
#include "hdmi/chip/uapi_irq.h"
#include "hdmi/chip/uapi_rx_packet.h"
#include "hdmi/chip/uapi_tx_packet.h"
#include "tests/hdmi/chip_tx_fixture.h"

#include <cstring>

namespace {

// Receive tests fill or drive an input chip's registers and read packets back through the driver.
// Transmit tests send through tx_, output 0 on chip 5, and look at its registers, its write log or
// the packet as the simulated display reports it.
class PacketMemory : public TxChip {
  protected:
    void SetUp() override {
        TxChip::SetUp();
        tx_ = Tx(0);
        ASSERT_EQ(tx_->HwUnit, 0) << "linked to its parallel input at bring-up";
        // Needed for the general control packet, which is enabled only while the output is in HDMI
        // mode.
        tx_->TxStatus->HdmiMode = 1;
    }
    /* One key of `sink 0 packet <name>`. */
    std::string Packet(const std::string &name, const std::string &key) {
        return WorldKeys(World("sink 0 packet " + name))[key];
    }
    static uint16_t Hold() {
        // The hold bits form one 16-bit mask, low byte at 0x42FB and high byte at 0x42FC. FF
        // followed by 0F reads as 0x0FFF.
        return uint16_t(gsv_model_peek(5, 0x42FB) | gsv_model_peek(5, 0x42FC) << 8);
    }
    static uint8_t Bit(uint16_t reg, int bit) { return (gsv_model_peek(5, reg) >> bit) & 1; }
    AvPort *tx_ = nullptr;
};

/* A 31-byte packet: header, then 0x10, 0x11, ... */
void pattern(uint8_t *b, uint8_t type, uint8_t version, uint8_t length) {
    // Consecutive values make a shifted or swapped byte visible. The first three are overwritten
    // by the header, so byte 3 is 0x13 and byte 7 is 0x17.
    for (int k = 0; k < 31; k++) b[k] = uint8_t(0x10 + k);
    b[0] = type;
    b[1] = version;
    b[2] = length;
}

// A value that depends on page and register, so a read from the wrong place shows. Register 0xE0
// of page 0x24 gives 36 * 7 + 224 = 476, which is 0xDC in a byte; the same register of page 0x25
// is 7 higher.
uint8_t fill(uint16_t page, uint16_t reg) {
    return uint8_t(page * 7 + reg);
}

// A received packet lies in two places, the header in one group of registers and the content in
// another. Types 14 and 15 keep only version and length in their header registers, so the driver
// supplies the type code: for type 14, b[0] is 0x87, b[1] comes from 0x3C, b[2] from 0x3D, and the
// content starts at 0x20.
TEST_F(PacketMemory, ReceivedPacketsAreReadFromTheirHeaderAndContentRegisters) {
    struct Case {
        uint32_t type;
        uint16_t page;
        uint8_t header, content, length;
        int type_byte; /* -1: read from the header register */
    } cases[] = {
        {0, 0x24, 0xE0, 0x00, 31, -1},    {1, 0x24, 0xE3, 0x1C, 14, -1},
        {2, 0x24, 0xEF, 0x70, 31, -1},    {3, 0x24, 0xE6, 0x2A, 31, -1},
        {4, 0x24, 0xF2, 0x8C, 31, -1},    {5, 0x24, 0xF5, 0xA8, 31, -1},
        {6, 0x24, 0xF8, 0xC4, 31, -1},    {8, 0x24, 0xE9, 0x46, 17, -1},
        {9, 0x24, 0xEC, 0x54, 31, -1},    {14, 0x25, 0x3C, 0x20, 31, 0x87},
        {15, 0x25, 0x3F, 0x41, 31, 0x7F},
    };
    for (uint16_t page : {0x24, 0x25})
        for (uint16_t r = 0; r < 256; r++)
            gsv_model_poke(1, uint16_t(page << 8 | r), fill(page, r));
    AvPort *rx = Rx(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        uint8_t b[31];
        // 0xEE marks bytes the read must not touch. Types 1 and 8 are shorter than the buffer, and
        // their tail has to keep the mark.
        memset(b, 0xEE, sizeof b);
        ASSERT_EQ(AvUapiRxReadPacket(rx, c.type, b), AvOk);
        int from = 0;
        if (c.type_byte >= 0) {
            EXPECT_EQ(b[0], c.type_byte);
            from = 1;
        }
        for (int k = from; k < 3; k++)
            EXPECT_EQ(b[k], fill(c.page, uint16_t(c.header + k - from))) << "header " << k;
        for (int k = 3; k < c.length; k++)
            EXPECT_EQ(b[k], fill(c.page, uint16_t(c.content + k - 3))) << "byte " << k;
        for (int k = c.length; k < 31; k++) EXPECT_EQ(b[k], 0xEE) << "beyond the packet " << k;
    }
    // Reading type 0 stored this in the first row, and the later reads must leave it alone. The
    // event collection compares it with the current checksum to notice a new AVI.
    EXPECT_EQ(rx->RxStatus->AviChecksum, fill(0x24, 0x00)) << "the last AVI's checksum kept";

    /* The channel status, with the layout bit, acknowledges its event. */
    gsv_model_drive(1, 0x2000, 0x02, 0x02);
    gsv_model_raise(1, 0x0337, 0x10);
    uint8_t b[31] = {};
    ASSERT_EQ(AvUapiRxReadPacket(rx, 10, b), AvOk);
    // Type 10 takes five status bytes from 0x2236 to 0x223A. The layout bit from register 0x2000
    // follows as b[5].
    for (int k = 0; k < 5; k++) EXPECT_EQ(b[k], gsv_model_peek(1, uint16_t(0x2236 + k)));
    EXPECT_EQ(b[5], 1);
    EXPECT_EQ(gsv_model_peek(1, 0x0337) & 0x10, 0);

    // A refused type must leave both the buffer and the bus alone. Type 7 is among them, although
    // the transmitting side accepts it.
    for (uint32_t type : {7u, 11u, 12u, 13u, 16u, 200u}) {
        memset(b, 0xEE, sizeof b);
        gsv_model_trace_clear();
        EXPECT_EQ(AvUapiRxReadPacket(rx, type, b), AvInvalid) << type;
        EXPECT_EQ(b[0], 0xEE);
        EXPECT_TRUE(gsv_model_trace().empty());
    }
}

// N is 20 bits wide: the low four bits of 0x2009, then 0x200A and 0x200B. Here that is 0x01800, or
// 6144, with the 0xF0 above the field dropped. A failed read returns AvError and keeps the
// previous NValue, which is why 77 is stored first.
TEST_F(PacketMemory, TheReceivedNValue) {
    AvPort *rx = Rx(3);
    rx->Audio->NValue = 77;
    gsv_model_poke(3, 0x2009, 0xF0); /* the bits above the 20-bit field are not N */
    gsv_model_poke(3, 0x200A, 0x18);
    gsv_model_poke(3, 0x200B, 0x00);
    EXPECT_EQ(AvUapiRxReadN(rx), AvError) << "no N received yet";
    EXPECT_EQ(rx->Audio->NValue, 77u);
    gsv_model_drive(3, 0x0334, 0x20, 0x20);
    EXPECT_EQ(AvUapiRxReadN(rx), AvOk);
    EXPECT_EQ(rx->Audio->NValue, 6144u);
    gsv_model_poke(3, 0x200A, 0x00);
    EXPECT_EQ(AvUapiRxReadN(rx), AvError) << "an N of 0 is none";
}

// Runs the whole receiving path from a simulated source: lock, events, packet contents, and then a
// changed AVI. The order matters, because the AVI flag goes away only when its event has been
// cleared and the packet has been read, which updates the kept checksum.
TEST_F(PacketMemory, AnHdmiSourcesInfoFramesRaiseEventsAndAreRead) {
    World("source 2 plug 10 cs=444 audio=8");
    AvPort *rx = Rx(2);
    Attach(rx);
    PowerUp(rx);
    // PassesToLock returns -1 when no lock comes, so a positive count is the success case.
    ASSERT_GT(PassesToLock(rx), 0);
    ChipTest::Pass(rx); /* the packet status follows once locked */
    ASSERT_EQ(rx->Video->PacketValid & 0x0001, 0x0001);
    ASSERT_EQ(rx->RxStatus->AudioPresent, 1);

    AvVideoInterrupt v;
    AvAudioInterrupt a;
    ASSERT_EQ(AvUapiRxGetVideoInt(rx, &v), AvOk);
    ASSERT_EQ(AvUapiRxGetAudioInt(rx, &a), AvOk);
    EXPECT_EQ(v.AvIfValid, 1);
    EXPECT_EQ(a.AudIfValid, 1);
    EXPECT_EQ(a.CsDataValid, 1);
    // Events are cleared before the packets are read, so an AVI that arrives during the read
    // raises its event afresh and is not lost.
    AvUapiRxClearVideoInt(rx, &v);
    AvUapiRxClearAudioInt(rx, &a);

    uint8_t b[31];
    ASSERT_EQ(AvUapiRxReadPacket(rx, 0, b), AvOk);
    EXPECT_EQ(b[0], 0x82);
    EXPECT_EQ(b[4] >> 5, 2) << "YCbCr 4:4:4";
    EXPECT_EQ(b[7], 16);
    unsigned sum = 0;
    // The length in b[2] leaves out the three header bytes and the checksum, hence 4 + b[2]. For
    // an AVI with length 13 that sums 17 bytes, which must wrap to 0 in eight bits.
    for (int k = 0; k < 4 + b[2]; k++) sum += b[k];
    EXPECT_EQ(sum & 0xFF, 0u);
    EXPECT_EQ(rx->RxStatus->AviChecksum, b[3]);
    ASSERT_EQ(AvUapiRxReadPacket(rx, 1, b), AvOk);
    // The field holds the channel count minus one, so 7 stands for 8 channels.
    EXPECT_EQ(b[4] & 7, 7) << "8 channels";
    ASSERT_EQ(AvUapiRxReadPacket(rx, 10, b), AvOk);
    EXPECT_EQ(b[3] & 0x0F, 2) << "48 kHz";
    EXPECT_EQ(b[5], 1) << "multi-channel layout";
    EXPECT_EQ(AvUapiRxReadN(rx), AvOk);
    EXPECT_EQ(rx->Audio->NValue, 6144u);

    AvUapiRxGetVideoInt(rx, &v);
    EXPECT_EQ(v.AvIfValid, 0) << "taken and cleared";
    World("source 2 vic 31");
    AvUapiRxGetVideoInt(rx, &v);
    EXPECT_EQ(v.AvIfValid, 1) << "a new AVI";
    /* Had its event been missed, the new checksum tells. */
    gsv_model_poke(2, 0x0330, 0);
    AvUapiRxGetVideoInt(rx, &v);
    EXPECT_EQ(v.AvIfValid, 1);
    // Reading stores the new checksum in the port. With the event already gone, this is what ends
    // the flag in the next collection.
    AvUapiRxReadPacket(rx, 0, b);
    EXPECT_EQ(b[7], 31);
    AvUapiRxGetVideoInt(rx, &v);
    EXPECT_EQ(v.AvIfValid, 0);
}

// For each type this checks the target registers, the enable bit, and that the packet is held
// before its data goes out and released afterwards. The packed enable value unfolds as 0x5003:
// register 0x4050, bit 3. The hold value is a mask over 42:FB and 42:FC, low byte first.
TEST_F(PacketMemory, TransmittedPacketsGoToTheirRegistersWithTheirEnableAndHoldBits) {
    struct Case {
        uint32_t type;
        uint16_t reg; /* page << 8 | register of the header */
        uint8_t length;
        uint16_t enable; /* page 0x40 register << 8 | bit */
        uint16_t hold;
        bool infoframe;
    } cases[] = {
        {1, 0x425D, 14, 0x5003, 0x0008, true},   {2, 0x427F, 31, 0x5103, 0x0020, false},
        {3, 0x423E, 31, 0x5002, 0x0004, true},   {4, 0x429E, 31, 0x5104, 0x0040, false},
        {5, 0x42BD, 31, 0x5104, 0x0080, false}, /* ISRC2 shares ISRC1's enable bit */
        {6, 0x42DC, 31, 0x5105, 0x0100, false},  {8, 0x426E, 17, 0x5004, 0x0010, true},
        {9, 0x4200, 31, 0x5000, 0x0001, true},   {14, 0x4059, 31, 0x5106, 0x0400, true},
        {15, 0x4078, 31, 0x5107, 0x0800, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        uint16_t en = uint16_t(0x4000 | c.enable >> 8);
        int bit = c.enable & 7;
        gsv_model_poke(5, 0x4050, 0x20); /* the multi-channel audio slot in use */
        // Starts with the second enable register at zero, so an enable bit found there later was
        // set by this write.
        gsv_model_poke(5, 0x4051, 0);
        uint8_t b[31];
        // An InfoFrame's length excludes its header and checksum, hence c.length - 4. The
        // pattern's byte 7 is 0x17, below 0x20, so the audio row stays clear of the
        // wide-allocation path.
        pattern(b, uint8_t(c.type == 1 ? 0x84 : 0x80 | c.type), 1, uint8_t(c.length - 4));
        gsv_model_trace_clear();
        ASSERT_EQ(AvUapiTxWritePacket(tx_, c.type, b, 1), AvOk);
        for (int k = 0; k < c.length; k++) {
            if (k == 3 && c.infoframe) continue; /* the checksum is made on the way */
            EXPECT_EQ(gsv_model_peek(5, uint16_t(c.reg + k)), b[k]) << "byte " << k;
        }
        EXPECT_EQ(Bit(en, bit), 1) << "sent";
        EXPECT_EQ(Hold(), 0) << "no longer held";
        // Writing type 1, 3 or 9 also clears bit 5 of 0x4050, while the other types leave it on.
        bool three = c.type == 1 || c.type == 3 || c.type == 9;
        EXPECT_EQ(Bit(0x4050, 5), three ? 0 : 1) << "the multi-channel slot is switched off";

        /* Held while it was written. */
        std::vector<std::string> w = Writes(5);
        char data[8], held[16];
        snprintf(data, sizeof data, "%02X:%02X=", c.reg >> 8, c.reg & 0xFF);
        snprintf(held, sizeof held, "42:FB=%02X %02X", c.hold & 0xFF, c.hold >> 8);
        // at_held keeps the first hold write and at_free the last release. With these starting
        // values, a missing hold or data write fails the order check below.
        size_t at_data = 0, at_held = w.size(), at_free = w.size();
        for (size_t k = 0; k < w.size(); k++) {
            if (w[k].compare(0, 6, data) == 0) {
                at_data = k;
                // The log entry is six characters of address plus two digits per byte with blanks
                // between: 14 bytes give 6 + 42 - 1 = 47. This also requires the packet to go out
                // in a single write.
                EXPECT_EQ(w[k].size(), 6 + 3 * size_t(c.length) - 1) << "the whole packet, no more";
            }
            if (w[k] == held && at_held == w.size()) at_held = k;
            if (w[k] == "42:FB=00 00") at_free = k;
        }
        EXPECT_LT(at_held, at_data);
        EXPECT_LT(at_data, at_free);

        ASSERT_EQ(AvUapiTxWritePacket(tx_, c.type, b, 0), AvOk);
        EXPECT_EQ(Bit(en, bit), 0) << "written but left off";
    }
    uint8_t b[31] = {};
    for (uint32_t type : {11u, 12u, 13u, 16u})
        EXPECT_EQ(AvUapiTxWritePacket(tx_, type, b, 1), AvInvalid);
}

// On and off change the enable bits and lift the hold, whereas hold writes only the hold mask and
// leaves the packets enabled. Switching everything on gives 0x1F in 0x4050, so the multi-channel
// audio slot at bit 5 is not part of it.
TEST_F(PacketMemory, EnableModesAndWhereTheyDoNoWork) {
    uint16_t all = 0x7FFF;
    AvUapiTxEnablePackets(tx_, all, AvTxPacketsOn);
    EXPECT_EQ(gsv_model_peek(5, 0x4050), 0x1F);
    EXPECT_EQ(gsv_model_peek(5, 0x4051), 0xFF);
    EXPECT_EQ(Hold(), 0);

    gsv_model_trace_clear();
    AvUapiTxEnablePackets(tx_, all, AvTxPacketsHold);
    EXPECT_EQ(Hold(), 0x0FFF);
    EXPECT_EQ(Writes(5), std::vector<std::string>{"42:FB=FF 0F"}) << "holding writes no enable bit";
    EXPECT_EQ(gsv_model_peek(5, 0x4051), 0xFF);

    /* The audio stream packets have no hold bit. */
    AvUapiTxEnablePackets(tx_, 0x1800, AvTxPacketsOff);
    EXPECT_EQ(gsv_model_peek(5, 0x4051), 0xFC);
    EXPECT_EQ(Hold(), 0x0FFF);

    // Mask bit 0 belongs to enable bit 1 and hold bit 1, so 0x0FFF loses 0x0002 and becomes
    // 0x0FFD.
    AvUapiTxEnablePackets(tx_, 0x0001, AvTxPacketsOff);
    EXPECT_EQ(Bit(0x4050, 1), 0);
    EXPECT_EQ(Hold(), 0x0FFD) << "switching lifts the hold";

    /* A detached output, or a port that is not the HDMI output. */
    uint8_t b[31];
    pattern(b, 0x83, 1, 25);
    // The write returns AvOk here although nothing reaches the chip, so the result does not tell a
    // caller that a packet was sent.
    tx_->HwUnit = -1;
    gsv_model_trace_clear();
    AvUapiTxEnablePackets(tx_, all, AvTxPacketsOn);
    EXPECT_EQ(AvUapiTxWritePacket(tx_, 3, b, 1), AvOk);
    EXPECT_TRUE(Writes(5).empty());
    tx_->HwUnit = 0;
    EXPECT_EQ(AvUapiTxWritePacket(ParIn(0), 3, b, 1), AvOk);
    EXPECT_TRUE(Writes(5).empty());

    /* The general control packet only on an HDMI output. */
    for (uint8_t hdmi : {1, 0}) {
        tx_->TxStatus->HdmiMode = hdmi;
        AvUapiTxWritePacket(tx_, 7, b, 1);
        EXPECT_EQ(Bit(0x4051, 2), hdmi);
    }
}

// The checksum is made by the driver while writing, and the display's own verdict is read back, so
// this covers the bytes that really arrive.
TEST_F(PacketMemory, EveryInfoFrameIsSentWithAValidChecksum) {
    struct Case {
        uint32_t type;
        const char *slot;
        uint8_t header; /* type code */
        uint8_t version, length;
    } cases[] = {
        {0, "avi", 0x82, 2, 13},  {1, "audio", 0x84, 1, 10}, {3, "spd", 0x83, 1, 25},
        {8, "mpeg", 0x85, 1, 10}, {9, "vs", 0x81, 1, 6},     {14, "hdr", 0x87, 1, 26},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        uint8_t b[31];
        pattern(b, c.header, c.version, c.length);
        b[3] = 0; /* as a caller that built it leaves it */
        b[7] = 3; /* an audio allocation below 32 */
        ASSERT_EQ(AvUapiTxWritePacket(tx_, c.type, b, 1), AvOk);
        EXPECT_EQ(Packet(c.slot, "checksum"), "ok");
        EXPECT_EQ(Packet(c.slot, "sent"), "1");
    }
    /* Other packets carry no checksum and are sent as given. */
    uint8_t b[31];
    pattern(b, 0x04, 0, 0);
    AvUapiTxWritePacket(tx_, 2, b, 1);
    // This is byte 3 of the packet, where an InfoFrame has its checksum. The pattern's 0x13 must
    // come through unchanged.
    EXPECT_EQ(gsv_model_peek(5, 0x4282), 0x13);
}

// An allocation of 0x20 or above goes whole to the multi-channel slot at 0x41A0. Then type and
// allocation are rewritten to 0x00 and 0x13 and the packet goes to the regular slot at 0x425D. The
// rewrite happens in the caller's buffer, so a caller that wants to send 0x20 again has to build
// the packet anew.
TEST_F(PacketMemory, AWideAudioAllocationIsWrittenTwice) {
    uint8_t b[31] = {0x84, 0x01, 0x0A, 0x00, 0x07, 0, 0, 0x20}; /* 8 channels, allocation 0x20 */
    ASSERT_EQ(AvUapiTxWritePacket(tx_, 1, b, 1), AvOk);
    EXPECT_EQ(gsv_model_peek(5, 0x41A0), 0x84);
    EXPECT_EQ(gsv_model_peek(5, 0x41A7), 0x20) << "whole in the multi-channel slot";
    EXPECT_EQ(Bit(0x4050, 5), 1);
    EXPECT_EQ(gsv_model_peek(5, 0x425D), 0x00);
    EXPECT_EQ(gsv_model_peek(5, 0x4264), 0x13) << "the regular slot sends allocation 0x13";
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[7], 0x13) << "the caller's buffer keeps the rewrite";
    EXPECT_EQ(Packet("audio_multi", "checksum"), "ok");
    EXPECT_EQ(Packet("audio", "checksum"), "ok") << "made again after the rewrite";
}

// Type 10 ignores the passed buffer, which is all zero here, and takes its values from the port's
// audio info. Byte 0x4015 packs three fields: 2, 1 << 2 and 5 << 3 add up to 0x2E.
TEST_F(PacketMemory, TheChannelStatusIsWrittenFromTheAudioInfo) {
    AvAudioInfo &a = *tx_->Audio;
    a.CsMode = 2;
    a.CsCopyFlag = 1;
    a.CsEmphasis = 5;
    a.CsClock = 3;
    a.CsCategory = 0x9A;
    a.CsSource = 0x0C;
    a.CsWordLength = 0x0B;
    a.CsByte5 = 1;
    struct Case {
        uint32_t rate;
        int code; /* -1: left as it was */
    } cases[] = {{2, 2}, {0, 3}, {6, 14}, {8, 9}, {9, -1}};
    uint8_t b[31] = {};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        // The low half holds a previous rate code, 7. Known rates replace it, so rate 6 gives
        // 0x3E, while rate 9 has no code and leaves 0x37 with only the clock updated.
        gsv_model_poke(5, 0x4018, 0x07);
        gsv_model_poke(5, 0x401A, 0x20);
        a.SampleRate = c.rate;
        ASSERT_EQ(AvUapiTxWritePacket(tx_, 10, b, 1), AvOk);
        EXPECT_EQ(Bit(0x4002, 6), 1);
        EXPECT_EQ(gsv_model_peek(5, 0x4015) & 0x3F, 2 | 1 << 2 | 5 << 3);
        EXPECT_EQ(gsv_model_peek(5, 0x4016), 0x9A);
        EXPECT_EQ(gsv_model_peek(5, 0x4017) & 0x0F, 0x0C);
        EXPECT_EQ(gsv_model_peek(5, 0x4018), 0x30 | (c.code < 0 ? 7 : c.code));
        EXPECT_EQ(gsv_model_peek(5, 0x4019) & 0x0F, 0x0B);
        EXPECT_EQ(gsv_model_peek(5, 0x401A) & 0x60, 0x40) << "layout on, bit 5 off";
    }
}

// A parallel input receives no packets. Its AVI is built from the chosen output VIC and the port's
// colour space, so it can be read like a received one.
TEST_F(PacketMemory, TheParallelInputsAviCarriesTheOutputFormatsVic) {
    World("sink 0 plug");
    PixelClock(148.5);
    Output_SetVic(16);
    AvPort *par = ParIn(0);
    // One turn serves the output and then touches another chip, which ends the pass. Without that,
    // the next service would not count as a new pass of this chip.
    auto serve = [&](int passes) {
        for (int k = 0; k < passes; k++) {
            GsvServiceOutput(0);
            EndPass(Tx(0));
        }
    };
    serve(4);
    ASSERT_EQ(par->ParallelIn->PllLocked, 1);
    uint8_t b[31];
    memset(b, 0xEE, sizeof b);
    ASSERT_EQ(AvUapiRxReadPacket(par, 0, b), AvOk);
    // The checksum at index 3 is still 0 in the built packet; it is filled in when the packet is
    // transmitted.
    const uint8_t want[8] = {0x82, 0x02, 0x0D, 0x00, 0x00, 0x00, 0x00, 16};
    EXPECT_EQ(memcmp(b, want, sizeof want), 0);
    for (int k = 8; k < 31; k++) EXPECT_EQ(b[k], 0) << k;

    par->Video->ColorSpace = 2;
    Output_SetVic(31); /* 1080p50 */
    serve(2);
    ASSERT_EQ(AvUapiRxReadPacket(par, 0, b), AvOk);
    EXPECT_EQ(b[7], 31);
    // The colour space sits in the top three bits of the first data byte, so 2 becomes 0x40.
    EXPECT_EQ(b[4], 2 << 5);
    uint8_t other[31];
    memset(other, 0xEE, sizeof other);
    // AvOk is returned although the buffer is left as it was, so on a parallel input the result
    // alone does not show that a packet was delivered.
    EXPECT_EQ(AvUapiRxReadPacket(par, 3, other), AvOk) << "no other packet";
    EXPECT_EQ(other[0], 0xEE);
}

} // namespace
