/*
 * Packet parsing into a port's video and audio information: the AVI
 * InfoFrame's colour space, colorimetry, aspect and repetition, the audio
 * InfoFrame's channels from its count or its speaker allocation, the
 * channel status and its sample rate, the vendor-specific InfoFrame's 3D
 * and 4K VICs, and the types that have nothing to parse.
 */
#include "hdmi/av_kernel.h"
#include "hdmi/av_packet.h"
#include "hdmi/chip/uapi_avi.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Each test hands AvActParsePacket a hand-made buffer for one of three ports on a single device
// and reads the result from that port's Video or Audio. The ports are made anew for each test but
// shared by the rows within it, so values a packet does not carry stay from the row before, and
// several tables depend on their order.
class Packets : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        // The order matters: the kernel first, then the device, then the ports that are registered
        // on it. Device number 2 and port index 0 are what the printed "Port[2][0]" shows.
        AvKernelInit();
        handle_ = 2u << 24 | 0x1B000;
        AvKernelInitDevice(&dev_, 5, 2, &handle_, &rx_, nullptr);
        AvKernelRegisterPort(&dev_, &rx_, 0, AvPortHdmiRx);
        AvKernelRegisterPort(&dev_, &par_, 30, AvPortLogicVideoRx);
        AvKernelRegisterPort(&dev_, &tx_, 5, AvPortHdmiTx);
    }
    /* A packet buffer with bytes from offset 4 on (the header left 0). */
    static std::vector<uint8_t> Payload(std::vector<uint8_t> from4) {
        // The first byte given lands at offset 4, so data byte n sits at b[n + 3]: data byte 4 is
        // b[7] and data byte 5 is b[8]. At most AvPacketBytes - 4 bytes may be passed, as the
        // length is not checked.
        std::vector<uint8_t> b(AvPacketBytes, 0);
        for (size_t k = 0; k < from4.size(); k++) b[4 + k] = from4[k];
        return b;
    }
    AvDevice dev_ = {};
    uint32_t handle_ = 0;
    AvPort rx_ = {}, par_ = {}, tx_ = {};
};

TEST_F(Packets, AviInfoFrame) {
    struct Case {
        const char *what;
        std::vector<uint8_t> pb;             /* data bytes 1-5 */
        uint32_t space, colorimetry, aspect; /* kByVic: the VIC's own */
        uint8_t repeat, vic;
    };
    // Not an aspect any row expects; it tells the loop to ask AvUapiVicAspect instead.
    const uint32_t kByVic = 255;
    // The top three bits of data byte 1 give the colour space: 0x40 is 2 and 0x60 is 3. For RGB,
    // 0x08 in data byte 3 gives 128 and 0x04 gives 64. Bits 4 and 5 of data byte 2 give the
    // picture aspect: 0x18 is 1, 0x28 is 2. The order of rows counts, because a VIC of 0 keeps the
    // previous one: the 4:2:2 row still expects 4 from the row above it.
    const Case cases[] = {
        {"RGB full range", {0x00, 0x00, 0x08, 16, 0x00}, 0, 128, kByVic, 0, 16},
        {"RGB limited range", {0x00, 0x00, 0x04, 0, 0x00}, 0, 64, kByVic, 0, 16},
        {"RGB: C and YQ are not read", {0x00, 0x80, 0x08, 0, 0xC0}, 0, 128, kByVic, 0, 16},
        {"YCbCr 4:4:4 BT.709 limited", {0x40, 0x80, 0x00, 4, 0x40}, 2, 66, kByVic, 0, 4},
        {"YCbCr 4:2:2 without colorimetry reads BT.709",
         {0x20, 0x00, 0x00, 0, 0x00},
         1,
         2,
         kByVic,
         0,
         4},
        {"YCbCr 4:2:0 BT.2020 (extended)", {0x60, 0xC0, 0x60, 97, 0x00}, 3, 27, kByVic, 0, 97},
        {"extended colorimetry counts only with C 3",
         {0x40, 0x40, 0x60, 0, 0x00},
         2,
         1,
         kByVic,
         0,
         97},
        {"picture aspect 4:3", {0x00, 0x18, 0x08, 0, 0x00}, 0, 128, 1, 0, 97},
        {"picture aspect 16:9", {0x00, 0x28, 0x08, 0, 0x00}, 0, 128, 2, 0, 97},
        {"pixel repetition", {0x00, 0x28, 0x08, 6, 0x01}, 0, 128, 2, 1, 6},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> b = Payload(c.pb);
        size_t from = Output().size();
        ASSERT_EQ(AvActParsePacket(&rx_, AvPktAvi, b.data()), AvOk) << c.what;
        const AvVideoInfo &v = *rx_.Video;
        EXPECT_EQ(v.ColorSpace, c.space) << c.what;
        EXPECT_EQ(v.InColorimetry, c.colorimetry) << c.what;
        EXPECT_EQ(v.OutColorimetry, c.colorimetry) << c.what;
        // Looked up from the VIC the port ended with, not the one in the packet, so a row carrying
        // 0 gets the aspect of the VIC it kept.
        EXPECT_EQ(v.AspectRatio, c.aspect == kByVic ? AvUapiVicAspect(v.Vic) : c.aspect) << c.what;
        EXPECT_EQ(v.PixelRepeat, c.repeat) << c.what;
        EXPECT_EQ(v.Vic, c.vic) << c.what << ": a VIC of 0 keeps the last";
        bool printed = Output().find("Port[2][0]: Get Vic = [", from) != std::string::npos;
        // A packet without a VIC must print no VIC line, even though the port still holds one.
        EXPECT_EQ(printed, c.pb[3] != 0) << c.what;
    }
    // The rows with VIC 97 print it as 61, since 97 is 0x61.
    EXPECT_NE(Output().find("Get Vic = [61]"), std::string::npos) << "hexadecimal";

    /* The parallel input's AVI is built from its own fields. */
    par_.Video->ColorSpace = 0;
    // On the HDMI input these bytes would give colour space 2 and VIC 97. Here the call still
    // returns AvOk, and both fields stay 0.
    std::vector<uint8_t> b = Payload({0x40, 0x80, 0x00, 97, 0x00});
    EXPECT_EQ(AvActParsePacket(&par_, AvPktAvi, b.data()), AvOk);
    EXPECT_EQ(par_.Video->ColorSpace, 0u);
    EXPECT_EQ(par_.Video->Vic, 0);
}

TEST_F(Packets, AudioInfoFrameChannels) {
    struct Case {
        const char *what;
        uint8_t pb1, allocation;
        uint32_t format, interface;
        uint8_t channels, pb1_after;
        uint32_t coding, format_after;
    };
    // The low bits of data byte 1 hold the count less one: 0x01 is 2 channels. When they are 0 the
    // speaker allocation decides, and the count is written back into the frame: 0x13 gives 8
    // channels and leaves 7. Allocation 0x32 has no entry, so the port keeps its 5 and the frame
    // its 0. The high bits are the coding type, where 0 becomes 1. A format of 12 is replaced
    // according to the interface; a format of 1 stays.
    const Case cases[] = {
        {"allocation 0x13 gives 8 channels", 0x00, 0x13, 1, 0, 8, 0x07, 1, 1},
        {"allocation 0 (FL, FR)", 0x00, 0x00, 1, 0, 2, 0x01, 1, 1},
        {"allocation 0x0B (5.1)", 0x00, 0x0B, 1, 0, 6, 0x05, 1, 1},
        {"allocation 0x1F", 0x00, 0x1F, 1, 0, 8, 0x07, 1, 1},
        {"a channel count wins", 0x01, 0x13, 1, 0, 2, 0x01, 1, 1},
        {"no count, an allocation past the table", 0x00, 0x32, 1, 0, 5, 0x00, 1, 1},
        {"coding type from the frame", 0x21, 0x00, 1, 0, 2, 0x21, 2, 1},
        {"no stream: high-bit-rate", 0x00, 0x00, 12, 2, 2, 0x01, 1, 7},
        {"no stream: DST", 0x00, 0x00, 12, 4, 2, 0x01, 1, 9},
        {"no stream: other", 0x00, 0x00, 12, 255, 2, 0x01, 1, 1},
    };
    for (const Case &c : cases) {
        AvAudioInfo &a = *rx_.Audio;
        // A channel count that no entry in the table produces, so finding 5 afterwards means the
        // parser left it alone.
        a.Channels = 5;
        a.AudioFormat = c.format;
        a.AudioInterface = c.interface;
        std::vector<uint8_t> b = Payload({c.pb1, 0, 0, c.allocation});
        ASSERT_EQ(AvActParsePacket(&rx_, AvPktAudioInfo, b.data()), AvOk) << c.what;
        EXPECT_EQ(a.Channels, c.channels) << c.what;
        // The parser edits the caller's buffer, so it has to be writable, and whoever passes the
        // frame on sends the filled-in count.
        EXPECT_EQ(b[4], c.pb1_after) << c.what << ": the count travels on in the frame";
        EXPECT_EQ(a.CodingType, c.coding) << c.what;
        EXPECT_EQ(a.AudioFormat, c.format_after) << c.what;
    }
    /* A port without audio takes nothing. */
    std::vector<uint8_t> b = Payload({0x00, 0, 0, 0x13});
    // With audio, allocation 0x13 would have put 7 into b[4]; the 0 shows the frame was not edited
    // either.
    EXPECT_EQ(AvActParsePacket(&par_, AvPktAudioInfo, b.data()), AvOk);
    EXPECT_EQ(b[4], 0);
}

TEST_F(Packets, ChannelStatus) {
    struct Case {
        const char *what;
        uint8_t cs[6];
        uint8_t mode, copy, emphasis, category, source, clock, word, channels;
        uint32_t coding, rate;
        const char *printed; /* "" for none */
    };
    // The first row traced: 0x04 sets the copy flag, 0x02 is the category, the low half of 0x23
    // gives source 3, 0x22 splits into clock 2 and rate code 2, and 0x0B is word length 11. A last
    // byte of 1 gives 2 channels and 0 gives 8. The second and fifth rows rely on the rate left by
    // the row before: an unchanged rate prints nothing, and code 1 keeps the 32 kHz already
    // stored.
    const Case cases[] = {
        {"48 kHz PCM", {0x04, 0x02, 0x23, 0x22, 0x0B, 1}, 0, 1, 0, 2, 3, 2, 11, 2, 1, 2, "48KHz"},
        {"the same rate again prints nothing",
         {0x00, 0, 0, 0x02, 0, 1},
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         2,
         1,
         2,
         ""},
        {"not linear PCM", {0x02, 0, 0, 0x00, 0, 1}, 2, 0, 0, 0, 0, 0, 0, 2, 255, 1, "44KHz"},
        {"emphasis, 32 kHz", {0x09, 0, 0x80, 0x03, 0, 0}, 1, 0, 1, 0, 0, 0, 0, 8, 1, 0, "32KHz"},
        {"sampling not indicated keeps the rate",
         {0x00, 0, 0, 0x01, 0, 1},
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         8,
         1,
         0,
         ""},
        {"192 kHz", {0x00, 0, 0, 0x0E, 0, 1}, 0, 0, 0, 0, 0, 0, 0, 8, 1, 6, "192KHz"},
        {"high bit rate", {0x00, 0, 0, 0x09, 0, 1}, 0, 0, 0, 0, 0, 0, 0, 8, 1, 7, "HBR"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> b(AvPacketBytes, 0);
        // Channel status starts at offset 0, not behind a four-byte header, so Payload is not used
        // here.
        memcpy(b.data(), c.cs, 6);
        size_t from = Output().size();
        ASSERT_EQ(AvActParsePacket(&rx_, AvPktChannelStatus, b.data()), AvOk) << c.what;
        const AvAudioInfo &a = *rx_.Audio;
        EXPECT_EQ(a.CsByte5, c.cs[5]) << c.what;
        EXPECT_EQ(a.CsMode, c.mode) << c.what;
        EXPECT_EQ(a.CsCopyFlag, c.copy) << c.what;
        EXPECT_EQ(a.CsEmphasis, c.emphasis) << c.what;
        EXPECT_EQ(a.CsCategory, c.category) << c.what;
        EXPECT_EQ(a.CsSource, c.source) << c.what;
        EXPECT_EQ(a.CsClock, c.clock) << c.what;
        EXPECT_EQ(a.CsWordLength, c.word) << c.what;
        EXPECT_EQ(a.Channels, c.channels) << c.what;
        EXPECT_EQ(a.CodingType, c.coding) << c.what;
        EXPECT_EQ(a.SampleRate, c.rate) << c.what;
        std::string out = Output().substr(from);
        if (*c.printed) {
            // The whole output is compared, so a second message, or one for an unchanged rate,
            // fails.
            EXPECT_EQ(out, std::string("port[2][0]: ") + c.printed + " Detected\r\n") << c.what;
        } else {
            EXPECT_EQ(out, "") << c.what;
        }
    }
}

TEST_F(Packets, VendorSpecificInfoFrame) {
    struct Case {
        const char *what;
        AvPort *port;
        uint16_t tmds;
        std::vector<uint8_t> pb; /* OUI, then data bytes 4 and 5 */
        uint8_t has3d, vic, pb5_after;
        const char *printed;
    };
    // The OUI comes low byte first, so 03 0C 00 is 0x000C03, the HDMI one; with another OUI the
    // same 0x40 sets no 3D flag. 0x40 in data byte 4 means 3D and 0x20 an HDMI VIC in data byte 5.
    // At 250 the input refuses the VIC: it keeps 98 from the row before and clears the byte in the
    // frame. The output accepts VIC 3 at a clock of 0, and an unknown 5 keeps 93 but stays in the
    // frame.
    const Case cases[] = {
        {"Dolby Vision",
         &rx_,
         297,
         {0x46, 0xD0, 0x00, 0x40, 0x30},
         0,
         16,
         0x30,
         "Port0: DolbyVision Detected \r\n"},
        {"HDR10+",
         &rx_,
         297,
         {0x8B, 0x84, 0x90, 0x40, 0x30},
         0,
         16,
         0x30,
         "Port0: HDR10+ Detected \r\n"},
        {"another OUI", &rx_, 297, {0x01, 0x02, 0x03, 0x40, 0x30}, 0, 16, 0x30, ""},
        {"3D", &rx_, 297, {0x03, 0x0C, 0x00, 0x40, 0x30}, 1, 16, 0x30, ""},
        {"4K30 by HDMI VIC 1", &rx_, 297, {0x03, 0x0C, 0x00, 0x20, 0x01}, 0, 95, 0x01, ""},
        {"HDMI VIC 4", &rx_, 280, {0x03, 0x0C, 0x00, 0x20, 0x04}, 0, 98, 0x04, ""},
        {"an HDMI VIC at a clock that cannot carry it",
         &rx_,
         250,
         {0x03, 0x0C, 0x00, 0x20, 0x02},
         0,
         98,
         0x00,
         ""},
        {"on an output the input's clock is not asked",
         &tx_,
         0,
         {0x03, 0x0C, 0x00, 0x20, 0x03},
         0,
         93,
         0x03,
         ""},
        {"HDMI VIC 5 is not one of the four",
         &tx_,
         0,
         {0x03, 0x0C, 0x00, 0x20, 0x05},
         0,
         93,
         0x05,
         ""},
    };
    // Set once, outside the loop, because later rows expect the VIC that an earlier one left on
    // the same port.
    rx_.Video->Vic = 16;
    tx_.Video->Vic = 16;
    for (const Case &c : cases) {
        AvVideoInfo &v = *c.port->Video;
        v.TmdsFreq = c.tmds;
        // Cleared for each row, so a 1 can only come from this row's packet.
        v.Has3d = 0;
        std::vector<uint8_t> b = Payload(c.pb);
        size_t from = Output().size();
        ASSERT_EQ(AvActParsePacket(c.port, AvPktVendor, b.data()), AvOk) << c.what;
        EXPECT_EQ(v.Has3d, c.has3d) << c.what;
        EXPECT_EQ(v.Vic, c.vic) << c.what;
        EXPECT_EQ(b[8], c.pb5_after) << c.what;
        EXPECT_EQ(Output().substr(from), c.printed) << c.what;
        if (c.has3d) {
            // The high half of data byte 5: 0x30 gives 3.
            EXPECT_EQ(v.Structure3d, 3u) << c.what;
        }
    }
}

TEST_F(Packets, TypesWithoutRegistersAreRefused) {
    // A fill that is not zero, so that a cleared or edited byte would show in the last comparison.
    std::vector<uint8_t> b(AvPacketBytes, 0x5A);
    // These types are refused with AvInvalid, while the second list is accepted with AvOk although
    // nothing is read from it. A caller can therefore tell an unknown type from one that has
    // nothing to parse.
    for (uint32_t type : {11u, 12u, 13u, 15u, 16u, 255u})
        EXPECT_EQ(AvActParsePacket(&rx_, type, b.data()), AvInvalid) << type;
    AvVideoInfo before = *rx_.Video;
    for (uint32_t type : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 14u})
        EXPECT_EQ(AvActParsePacket(&rx_, type, b.data()), AvOk) << type;
    EXPECT_EQ(memcmp(&before, rx_.Video, sizeof before), 0) << "nothing taken from them";
    // The same buffer went through both loops, so this covers the refused types as well as the
    // accepted ones.
    EXPECT_EQ(b, std::vector<uint8_t>(AvPacketBytes, 0x5A));
}

} // namespace
