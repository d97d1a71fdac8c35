/*
 * Commands 240 and 241: every layout written and read back (big-endian
 * fields included), the read-only layouts from known state, and the
 * refusals: payload lengths, sums, payloads shorter than their record,
 * indexes past the records, and bytes a layout leaves unset.
 */
#include "tests/control/command_fixture.h"

#include "audio/audio.h"
#include "audio/bt_module.h"
#include "core/counter_state.h"
#include "core/key_led.h"
#include "core/serial.h"
#include "core/settings.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/caption.h"
#include "video/osd_labels.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A 240 frame is followed by a payload sent by the peer. A 241 frame is answered by a frame and,
// when there is data, one datagram after it.
constexpr uint8_t kWrite = 240, kRead = 241;

// Packs 16-bit fields low byte first, so 640 (0x0280) becomes 0x80, 0x02.
Bytes Le16s(std::initializer_list<uint16_t> values) {
    Bytes b;
    for (uint16_t v : values) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    return b;
}

Bytes Text(const std::string &s) {
    return Bytes(s.begin(), s.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The checksum is the byte sum modulo 256: CA + FE + F0 + 0D is 0x2C5, which gives 0xC5.
uint8_t SumOf(const Bytes &data) {
    uint32_t s = 0;
    for (uint8_t b : data) s += b;
    return uint8_t(s);
}

/* A read's answer frame and the payload after it. */
struct ReadBack {
    std::string frame;
    Bytes data;       /* without the sum */
    bool sum_ok;      /* the last byte is the sum of the others */
    size_t datagrams; /* after the frame */
};

} // namespace

// Write and Read each take a new sequence number, and the helpers that build expected frames use
// the number last taken. An expectation therefore has to be built after its request was sent;
// built earlier, it would carry the previous number and never match.
class LongTransferTest : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        UARTInit(BT_UART_PORT); /* the Bluetooth module's line */
    }
    /* The frame announcing L = data + 1 (+ lengthDelta), then the data and
     * its sum (+ sumDelta). */
    std::vector<std::string> Write(uint8_t sub, uint8_t index, const Bytes &data, int sumDelta = 0,
                                   int lengthDelta = 0) {
        // The announced length counts the sum byte. The arithmetic is done in int so that a
        // negative delta works: no data with lengthDelta -1 gives 0. The delta changes only the
        // announcement, not the bytes sent.
        const uint32_t length = uint32_t(int(data.size()) + 1 + lengthDelta);
        // The length travels low byte first in the frame's last two bytes, and the payload follows
        // the frame in the same string.
        std::string bytes =
            Request(0, ++seq_, kWrite, sub, index, uint8_t(length), uint8_t(length >> 8));
        bytes.append(data.begin(), data.end());
        // The sum covers the data alone. With sumDelta 1 it is off by one and has to be refused.
        bytes += char(uint8_t(SumOf(data) + sumDelta));
        return Ask(bytes);
    }
    // None means that no datagram at all may come back, which is different from a refusal.
    enum class Reply { Ack, Nak, None };
    /* The write gets exactly this answer (an ACK echoes the request). */
    void ExpectWrite(Reply want, uint8_t sub, uint8_t index, const Bytes &data,
                     const std::string &what = "", int sumDelta = 0, int lengthDelta = 0) {
        // This has to come before the expected frames, because it advances seq_.
        const std::vector<std::string> got = Write(sub, index, data, sumDelta, lengthDelta);
        const uint32_t length = uint32_t(int(data.size()) + 1 + lengthDelta);
        // Stays empty for Reply::None, so the comparison then demands silence.
        std::vector<std::string> expect;
        if (want == Reply::Ack)
            expect = {Answer(0, seq_, kWrite, sub, index, uint8_t(length), uint8_t(length >> 8))};
        if (want == Reply::Nak) expect = {Nak(0, seq_, kWrite)};
        EXPECT_EQ(got, expect) << what << " (write " << int(sub) << "/" << int(index) << ")";
    }
    // Carries the number of the latest request, so call it after the Read or Write it belongs to,
    // and pass kRead for a read.
    std::string Refusal(uint8_t command = kWrite) const { return Nak(0, seq_, command); }

    ReadBack Read(uint8_t sub, uint8_t index, uint8_t b5 = 0, uint8_t b6 = 0) {
        std::vector<std::string> a = Ask(Request(0, ++seq_, kRead, sub, index, b5, b6));
        // Without any answer the frame is empty and the count stays 0. The check for an empty
        // vector keeps size() - 1 from wrapping around.
        ReadBack r{a.empty() ? "" : a[0], {}, false, a.empty() ? 0 : a.size() - 1};
        // Only a frame with exactly one non-empty datagram after it is split into data and sum. In
        // any other case data stays empty and sum_ok false, so a caller expecting a payload fails.
        if (a.size() == 2 && !a[1].empty()) {
            r.data.assign(a[1].begin(), a[1].end() - 1);
            r.sum_ok = uint8_t(a[1].back()) == SumOf(r.data);
        }
        return r;
    }
    /* The answer frame announcing N = dataBytes + 1, or 0. */
    std::string Announce(uint8_t sub, uint8_t index, size_t dataBytes) const {
        // The sum is counted only when there is data: 21 bytes announce 22, while an empty row
        // announces 0 and not 1.
        const uint32_t n = dataBytes ? uint32_t(dataBytes + 1) : 0;
        return Answer(0, seq_, kRead, sub, index, uint8_t(n), uint8_t(n >> 8));
    }
    /* The read gave exactly `want` as its payload, announced and summed. */
    void ExpectRead(uint8_t sub, uint8_t index, const Bytes &want, const char *what, uint8_t b5 = 0,
                    uint8_t b6 = 0) {
        // Reads first, since Announce needs the new sequence number. As one datagram with a good
        // sum is required, rows that announce 0 can't be checked with this method; those tests
        // call Read themselves.
        ReadBack r = Read(sub, index, b5, b6);
        const std::string frame = Announce(sub, index, want.size());
        EXPECT_EQ(r.frame, frame) << what;
        EXPECT_EQ(r.datagrams, 1u) << what;
        EXPECT_TRUE(r.sum_ok) << what;
        EXPECT_EQ(r.data, want) << what;
    }

    // Incremented before use, so a test's first request carries 1. GoogleTest builds a new fixture
    // for each test, which starts the count again.
    uint8_t seq_ = 0;
};

/* ---- every layout: written, then read back ---- */

TEST_F(LongTransferTest, EveryWritableLayoutReadsBackAsItWasWritten) {
    // Four crop values (x, y, width, height), then the window's position and size, 16 bytes in
    // all. Every value differs, so exchanged fields would show.
    const Bytes rect = Le16s({8, 4, 640, 360, 100, 50, 960, 540});
    // 29 bytes: 16 for the two rectangles, filled with 0xEE, then 13 single bytes. The 0x33 at
    // offset 18 is the one that reads back as 0.
    const Bytes picture =
        Cat({Bytes(16, 0xEE), {0x11, 0x22, 0x33, 20, 21, 50, 60, 4, 70, 130, 140, 150, 1}});
    // The third field, 103, is deliberately no multiple of 4, so the rounding has something to
    // change.
    const Bytes caption = Cat(
        {{1}, Le16s({400, 40, 103, 900}), {1, 2, 3, 4, 5, 6, 7, 8, 1, 5}, Le16s({504, 30, 6, 7})});
    // 63 different values, from 1 to 187, so a swapped or shifted byte can't go unnoticed.
    const Bytes vfa = [] {
        Bytes b;
        for (int i = 0; i < 63; i++) b.push_back(uint8_t(i * 3 + 1));
        return b;
    }();
    // Rows that leave out the last members get 0 for b5 and b6. Only the FPGA row sets them,
    // because its read takes the register address 0x0126 from these two bytes.
    struct Case {
        const char *what;
        uint8_t sub, index;
        Bytes written;
        uint8_t readIndex;
        Bytes read; /* empty: the written bytes */
        uint8_t b5, b6;
    } cases[] = {
        {"preview window", 1, 1, Cat({rect, {0xA1, 0xB2}}), 1,
         Cat({rect, {0xA1, 0xB2, GetViewSetting()->pvwLayer[1].source, 0, 0}})},
        {"programme window", 17, 0, Cat({rect, {0xA1, 0xB2, 3}}), 0,
         Cat({rect, {0xA1, 0xB2, 3, 0, 0}})},
        {"input picture (b4 AND 15)", 9, 0x12, picture, 2, Bytes()},
        {"input extra record", 11, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, Bytes()},
        {"caption configuration (x to a multiple of 4)", 15, 1, caption, 1, Bytes()},
        {"luma key (big-endian values)",
         21,
         0,
         {1, 0x01, 0x23, 0x04, 0x56, 0x07, 0x89},
         0,
         Bytes()},
        {"chroma key (big-endian parameters)",
         22,
         0,
         {1, 10, 20, 30, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 7, 200, 100, 50},
         0,
         {1, 10, 20, 30, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 7}},
        {"label text", 66, 7, Text("CAM-7"), 7, Bytes()},
        {"serial number", 68, 0, Text("SN-0123456789ABCDEF!"), 0, Bytes()},
        {"Bluetooth name", 69, 0, Text("studio-b"), 0, Bytes()},
        {"video-follows-audio block (big-endian times)", 81, 0, vfa, 0, Bytes()},
        {"FPGA register (big-endian address and value)",
         244,
         0,
         {0, 0, 0x01, 0x26, 0x12, 0x34, 0x56, 0x78},
         0,
         {0x12, 0x34, 0x56, 0x78},
         0x01,
         0x26},
    };
    for (Case &c : cases) {
        // The expected rectangles come from the record as it stands before the write, so the 0xEE
        // bytes must not turn up in the read. The write's index 0x12 AND 15 is 2, hence record 2.
        if (c.sub == 9) { /* the record's rectangles, not the payload's; p18 reads 0 */
            const InputPictureRecord &p = GetUserSetting()->inputPicture[2];
            c.read = Cat({Le16s({p.crop[0], p.crop[1], p.crop[2], p.crop[3], p.rect2[0], p.rect2[1],
                                 p.rect2[2], p.rect2[3]}),
                          {0x11, 0x22, 0},
                          Bytes(picture.begin() + 19, picture.end())});
        }
        // Offset 5 is the low byte of the caption's x: one byte, then two 16-bit fields, then 103.
        // Rounded down to a multiple of 4 it is 100; the high byte is 0 either way.
        if (c.sub == 15) {
            c.read = c.written;
            c.read[5] = 100;
        }
        const Bytes want = c.read.empty() ? c.written : c.read;
        ExpectWrite(Reply::Ack, c.sub, c.index, c.written, c.what);
        ExpectRead(c.sub, c.readIndex, want, c.what, c.b5, c.b6);
    }
    /* Where the fields landed, for the layouts whose read differs. */
    EXPECT_EQ(GetUserSetting()->inputPicture[2].byte1, 0x33) << "p18 of write 9";
    // The eight written bytes are a 32-bit address, 0x00000126, and a 32-bit value, both high byte
    // first.
    EXPECT_EQ(fpga_model_peek(0x0126), 0x12345678u);
    const MixSetting &m = GetViewSetting()->pvwMix;
    // The first parameter, 0x1234, is kept twice: its low byte in element 0 and the full value in
    // element 3.
    EXPECT_EQ(m.chromaParam[0], 0x34);
    EXPECT_EQ(m.chromaParam[3], 0x1234);
    EXPECT_EQ(m.keyColor[2], 50);
    /* The chroma key's low bytes and colour, in read 11's older layout. */
    ExpectRead(11, 16, {1, 10, 20, 30, 0x3F, 0x40, 0x7F, 0x80, 0xBF, 0xC0, 7, 200, 100, 50},
               "read 11 record 16");
}

TEST_F(LongTransferTest, APreviewWindowOfNoSizeBecomesOneByOne) {
    // 18 bytes is the shortest payload this layout accepts, so the zeros are stored as a complete
    // record and then raised to 1.
    ExpectWrite(Reply::Ack, 1, 0, Bytes(18, 0));
    const LayerSetting &w = GetViewSetting()->pvwLayer[0];
    EXPECT_EQ(w.cropWidth, 1);
    EXPECT_EQ(w.cropHeight, 1);
    EXPECT_EQ(w.width, 1);
    EXPECT_EQ(w.height, 1);
    /* The programme window takes its fields as sent. */
    ExpectWrite(Reply::Ack, 17, 1, Bytes(19, 0));
    EXPECT_EQ(GetUserSetting()->pgmLayer[1].width, 0);
}

TEST_F(LongTransferTest, TheChromaKeyColourIsTakenOnlyWhenAllThreeBytesCame) {
    // A reference, so the checks below see the live record after each write.
    MixSetting &m = GetViewSetting()->pvwMix;
    const uint16_t colour[3] = {11, 22, 33};
    // Known values that none of the payloads contain, so any change to the colour shows.
    memcpy(m.keyColor, colour, sizeof colour);
    // The 11 bytes that are required: a switch, three bytes, three big-endian values (4, 5, 6) and
    // the key record 7.
    const Bytes keys = {0, 1, 2, 3, 0, 4, 0, 5, 0, 6, 7};
    /* 12 and 13 bytes: the colour would take bytes this payload never
     * carried. */
    ExpectWrite(Reply::Ack, 22, 0, Cat({keys, {200}}));
    ExpectWrite(Reply::Ack, 22, 0, Cat({keys, {200, 100}}));
    EXPECT_EQ(memcmp(m.keyColor, colour, sizeof colour), 0);
    // The short payloads were not simply ignored: the required part was stored and only the colour
    // was left alone.
    EXPECT_EQ(m.keyRecord, 7);
    ExpectWrite(Reply::Ack, 22, 0, Cat({keys, {200, 100, 50}}));
    EXPECT_EQ(m.keyColor[0], 200);
    EXPECT_EQ(m.keyColor[2], 50);
}

TEST_F(LongTransferTest, BackgroundWindowsAreStoredAndThePreviewsIsCopiedToTheProgramme) {
    const Bytes rect = Le16s({0, 0, 1920, 1080, 10, 20, 800, 600});
    ExpectWrite(Reply::Ack, 28, 0, Cat({rect, {1, 0}}));
    // Index 0 lands in layer 2, as the background windows come after the two picture windows. This
    // is a reference to the live record.
    const LayerSetting &pvw = GetViewSetting()->pvwLayer[2];
    EXPECT_EQ(pvw.posY, 20);
    EXPECT_EQ(pvw.on, 1);
    // The whole record is compared, so every field of the preview's window must have reached the
    // programme's.
    EXPECT_EQ(memcmp(&GetUserSetting()->pgmLayer[2], &pvw, sizeof pvw), 0);
    EXPECT_EQ(GetViewSetting()->pvwMix.plane[PLANE_BACKGROUND].on, 0) << "mode 0: plane off";

    // A copy this time, not a reference; a reference would compare the record with itself below
    // and could never fail.
    const LayerSetting pvw4 = GetViewSetting()->pvwLayer[4];
    // Index 3 reaches programme layer 4 directly. The values 1 to 8 make the last one, 8, the
    // height.
    ExpectWrite(Reply::Ack, 28, 3, Cat({Le16s({1, 2, 3, 4, 5, 6, 7, 8}), {0, 0}}));
    EXPECT_EQ(GetUserSetting()->pgmLayer[4].height, 8);
    EXPECT_EQ(memcmp(&GetViewSetting()->pvwLayer[4], &pvw4, sizeof pvw4), 0)
        << "window 4 of the preview untouched";
    ExpectWrite(Reply::Nak, 28, 4, Cat({rect, {1, 0}}));
}

TEST_F(LongTransferTest, CaptionRowsGoToTheBitmapFile) {
    /* x 0, first row 0, 16 pixels wide, two rows of two bytes. */
    const Bytes rows = Cat({Le16s({0, 0, 16, 2}), {0xF0, 0x0F, 0xAA, 0x55}});
    ExpectWrite(Reply::Ack, 16, 0, rows);
    Poll();
    std::string file = ReadBoardFile("/usr/sddata/text/dat0_0.sav");
    // The bytes are searched for anywhere in the file, so the test doesn't depend on where the
    // rows lie in it.
    EXPECT_NE(file.find(std::string("\xF0\x0F\xAA\x55", 4)), std::string::npos);
    /* Eight data bytes carry no row; a caption other than 0, 1, 255 has
     * no plane. */
    ExpectWrite(Reply::Nak, 16, 0, Le16s({0, 0, 16, 0}));
    ExpectWrite(Reply::Nak, 16, 2, rows);
}

/* ---- the read-only layouts ---- */

TEST_F(LongTransferTest, ReadOnlyLayoutsReportTheDeviceState) {
    UserSetting *u = GetUserSetting();
    // Each field gets its own base plus the input number, so a value in the answer shows both its
    // field and its input. Width and height exceed 255 to exercise their high bytes.
    for (uint8_t i = 0; i < INPUT_COUNT; i++) {
        u->inputFormat[i].format = uint8_t(10 + i);
        u->inputFormat[i].width = uint16_t(1000 + i);
        u->inputFormat[i].height = uint16_t(0x200 + i);
        u->inputFormat[i].rate = uint8_t(50 + i);
        u->inputPicture[i].byte35 = uint8_t(0xC0 + i);
    }
    // 16 bytes of 2, then 16 format bytes: 10 to 14 for the five inputs and 127 for the places
    // without one.
    Bytes formats(16, 2);
    for (int i = 0; i < 16; i++) formats.push_back(i < 5 ? uint8_t(10 + i) : 127);
    ExpectRead(3, 0, formats, "input formats");
    ExpectRead(4, 9, {2, 2, 2, 2}, "read 4");
    ExpectRead(10, 0,
               Cat({{0xC0, 0xC1, 0xC2, 0xC3, 10, 11, 12, 13},
                    Le16s({1000, 1001, 1002, 1003}),
                    Le16s({0x200, 0x201, 0x202, 0x203}),
                    {50, 51, 52, 53}}),
               "inputs 0-3");
    ExpectRead(10, 1,
               Cat({{0xC4, 0, 0, 0, 14, 0, 0, 0},
                    Le16s({1004, 0, 0, 0}),
                    Le16s({0x204, 0, 0, 0}),
                    {54, 0, 0, 0}}),
               "input 4, and zeros for 5-7");

    Counter_Record()->state = COUNTER_RUNNING;
    // 300 doesn't fit in one byte; it has to come back as 0x01, 0x2C. Each counter takes five
    // bytes: state, two for the hours, minutes, seconds.
    Counter_Record()->hours = 300;
    Counter_Record()->minutes = 7;
    Counter_Record()->seconds = 9;
    Counter_Stream()->state = COUNTER_HELD_BLINK;
    Counter_Stream()->hours = 2;
    Counter_Stream()->minutes = 59;
    Counter_Stream()->seconds = 1;
    ExpectRead(178, 0, {1, 0x01, 0x2C, 7, 9, 2, 0, 2, 59, 1}, "counters (hours big-endian)");

    ExpectRead(65, 0, {0, 0, 0, 0}, "four bytes the device does not set");

    /* Eleven volumes in the mixer strip's order, or the meters' two sides. */
    for (int n = 0; n < 11; n++) Audio_SetVolume(n, 10 + n);
    // Each volume is followed by a 0. The strip's order puts volumes 9 and 10 (values 19 and 20)
    // between 4 and 5, so this is not a plain count from 10 to 20.
    ExpectRead(80, 15,
               {10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 19, 0, 20, 0, 15, 0, 16, 0, 17, 0, 18, 0},
               "volumes");
    Bytes meters;
    // Meter units count from 1, unlike the volumes above. The second side has its top bit set, so
    // the sides can't be confused.
    for (int unit = 1; unit <= 11; unit++) {
        fpga_model_set_meter(unit, uint8_t(unit), uint8_t(0x80 + unit));
        meters.push_back(uint8_t(unit));
        meters.push_back(uint8_t(0x80 + unit));
    }
    ExpectRead(80, 0, meters, "level meters");
}

TEST_F(LongTransferTest, TheStatusBlockShowsBothBusesAndTheAudio) {
    ViewSetting *v = GetViewSetting();
    UserSetting *u = GetUserSetting();
    // The sources are four different numbers, and the on switches are opposite between windows and
    // between buses, so a mix-up in the block can't cancel out.
    v->pvwLayer[0].source = 3;
    v->pvwLayer[1].source = 4;
    v->pvwLayer[0].on = 1;
    v->pvwLayer[1].on = 0;
    u->pgmLayer[0].source = 2;
    u->pgmLayer[1].source = 1;
    u->pgmLayer[0].on = 0;
    u->pgmLayer[1].on = 1;
    v->selectedLayer = 1;
    v->pvwMix.pipMode = 17;
    v->audio.bus[0].on = 1;
    v->audio.bus[1].on = 0;
    ReadBack r = Read(64, 0);
    const std::string frame = Announce(64, 0, 21);
    ASSERT_EQ(r.frame, frame);
    // Asserted rather than expected, because the checks below index up to byte 20 and would run
    // past a shorter answer.
    ASSERT_EQ(r.data.size(), 21u);
    EXPECT_TRUE(r.sum_ok);
    EXPECT_EQ(Bytes(r.data.begin(), r.data.begin() + 4), (Bytes{3, 4, 2, 1}));
    /* Window on, selected, programme on, 0, full screen, 0. */
    EXPECT_EQ(r.data[4], 1);
    // Bytes 4 to 9 describe window A, and 10 to 15 repeat the same six places for window B.
    EXPECT_EQ(r.data[5], 0);
    EXPECT_EQ(r.data[6], 0);
    EXPECT_EQ(r.data[10], 0);
    EXPECT_EQ(r.data[11], 1) << "window B selected";
    EXPECT_EQ(r.data[12], 1);
    EXPECT_EQ(r.data[9], 0);
    EXPECT_EQ(r.data[15], 0);
    // Bytes 17 and 18 match the on switches of audio buses 0 and 1, and byte 19 matches pipMode.
    EXPECT_EQ(r.data[17], 1);
    EXPECT_EQ(r.data[18], 0);
    EXPECT_EQ(r.data[19], 17);
    EXPECT_EQ(r.data[20], 1);
}

TEST_F(LongTransferTest, MediaPlanesReadTheirPlacementAndKindsFourAndFiveReadEmpty) {
    MediaPlaneSetting &logo = GetViewSetting()->pvwMix.plane[PLANE_LOGO];
    logo.picture = 5;
    logo.on = 1;
    logo.x = 300;
    // A negative position travels as two's complement, so -2 is expected as 0xFFFE.
    logo.y = -2;
    /* No logo file: its size reads 0. */
    ExpectRead(1, 10, Cat({Bytes(4, 0), Le16s({0, 0, 300, 0xFFFE, 0, 0}), {0, 0, 5, 1, 0}}),
               "logo");
    for (uint8_t b4 : {14, 15}) ExpectRead(1, b4, Cat({Bytes(18, 0), {0xFF, 0, 0}}), "kind 4 or 5");
}

/* ---- refusals ---- */

TEST_F(LongTransferTest, ABadLengthOrSumIsRefusedAndStoresNothing) {
    // 19 data bytes, so the correct L is 20. That is why the table subtracts 20 to announce
    // exactly 4097 or 65535.
    const Bytes data = Cat({Le16s({8, 4, 640, 360, 100, 50, 960, 540}), {0xA1, 0xB2, 4}});
    // A copy taken before the first case; each refusal must leave the stored window equal to it.
    const LayerSetting before = GetUserSetting()->pgmLayer[0];
    struct Case {
        const char *what;
        Bytes data;
        int sumDelta, lengthDelta;
    } cases[] = {
        {"wrong sum", data, 1, 0},
        {"L = 0", {}, 0, -1},
        {"L = 1: the sum alone", {}, 0, 0},
        {"L = 4097", data, 0, 4097 - 20},
        {"L = 65535", data, 0, 65535 - 20},
        {"payload shorter than L", data, 0, 5},
        {"one data byte short of the record", Bytes(data.begin(), data.end() - 1), 0, 0},
    };
    for (const Case &c : cases) {
        ExpectWrite(Reply::Nak, 17, 0, c.data, c.what, c.sumDelta, c.lengthDelta);
        Poll(); /* whatever of the payload was not taken goes through the parser */
        // Throws away whatever the parser answers to leftover payload bytes, so it isn't taken for
        // the next case's answer.
        peer_.Drain(0);
        EXPECT_EQ(memcmp(&GetUserSetting()->pgmLayer[0], &before, sizeof before), 0) << c.what;
    }
    // Shows that the data itself was acceptable, so the refusals came from the changed length or
    // sum, and that the line still works after them.
    ExpectWrite(Reply::Ack, 17, 0, data, "the same payload, well formed");
}

TEST_F(LongTransferTest, PayloadsShorterThanTheirRecordAreRefused) {
    /* The fewest data bytes each row reads. */
    struct Case {
        uint8_t sub, index;
        size_t need;
    } cases[] = {{1, 0, 18},  {9, 0, 29},  {11, 0, 10}, {16, 0, 9},  {17, 0, 19}, {21, 0, 7},
                 {22, 0, 11}, {28, 0, 18}, {68, 0, 20}, {81, 0, 63}, {244, 0, 8}, {245, 0, 4}};
    const UserSetting before = *GetUserSetting();
    const uint32_t reg = fpga_model_peek(0);
    for (const Case &c : cases) {
        // Length and sum are correct for the shortened data, so only the missing byte can cause
        // the refusal.
        ExpectWrite(Reply::Nak, c.sub, c.index, Bytes(c.need - 1, 0x5A));
    }
    EXPECT_EQ(memcmp(GetUserSetting(), &before, sizeof before), 0);
    EXPECT_EQ(fpga_model_peek(0), reg);
    // The log is checked as well: no register write may have been reported for the short payload
    // of 244.
    EXPECT_EQ(NewOutput().find("wr_fpga_add"), std::string::npos);
    /* A configuration below the caption's smallest layout is not answered. */
    ExpectWrite(Reply::None, 15, 0, Bytes(16, 1));
}

TEST_F(LongTransferTest, IndexesPastTheRecordsAreRefused) {
    // Each payload has the full size its layout needs, so only the index can be at fault.
    const Bytes window = Bytes(19, 1), picture = Bytes(29, 1), extra = Bytes(10, 7);
    const UserSetting before = *GetUserSetting();
    struct Case {
        const char *what;
        uint8_t sub, index;
        Bytes data;
    } cases[] = {
        {"preview window 2", 1, 2, Bytes(18, 1)},     {"programme window 2", 17, 2, window},
        {"background window 4", 28, 4, Bytes(18, 1)}, {"input 5", 9, 5, picture},
        {"input 15 (b4 0x1F)", 9, 0x1F, picture},     {"extra record 5", 11, 5, extra},
        {"extra record 15", 11, 15, extra},           {"label 8", 66, 8, Text("x")},
    };
    for (const Case &c : cases) ExpectWrite(Reply::Nak, c.sub, c.index, c.data, c.what);
    /* Records 16 and above of write 11 are taken and not stored. */
    ExpectWrite(Reply::Ack, 11, 16, extra);
    EXPECT_EQ(memcmp(GetUserSetting(), &before, sizeof before), 0);

    // Label 20 is the first that can't be read, though writes already stop at 8: labels 8 to 19
    // can be read but not written here.
    struct ReadCase {
        const char *what;
        uint8_t sub, index;
    } reads[] = {{"input 5", 9, 5},         {"group 2", 10, 2},   {"group 255", 10, 255},
                 {"extra record 5", 11, 5}, {"extra 15", 11, 15}, {"label 20", 66, 20}};
    for (const ReadCase &c : reads) {
        ReadBack r = Read(c.sub, c.index);
        const std::string nak = Refusal(kRead);
        EXPECT_EQ(r.frame, nak) << c.what;
        EXPECT_EQ(r.datagrams, 0u) << c.what;
    }
    /* A preview window showing no input has no crop to read. */
    GetViewSetting()->pvwLayer[0].source = 5;
    ReadBack noInput = Read(1, 0);
    const std::string nak = Refusal(kRead);
    EXPECT_EQ(noInput.frame, nak);
}

TEST_F(LongTransferTest, UnlistedSubCommandsAndEmptyRows) {
    /* A write without a row is not answered; its payload was taken. */
    ExpectWrite(Reply::None, 2, 0, Bytes(20, 1));
    // If the parser saw this text as a frame, an answer would come back and the expected silence
    // would fail.
    ExpectWrite(Reply::None, 0, 0, Text("<T0000680100000069>"),
                "a frame inside a payload is not parsed");
    /* A read without a row, and b3 = 0: ACK, nothing follows. */
    for (uint8_t sub : {0, 2, 5, 100, 243, 255}) {
        ReadBack r = Read(sub, 3, 4, 5);
        const std::string ack = Answer(0, seq_, kRead, sub, 3, 4, 5);
        EXPECT_EQ(r.frame, ack) << int(sub);
        EXPECT_EQ(r.datagrams, 0u) << int(sub);
    }
    /* Read 11 above 16 answers ACK; rows with N = 0 announce nothing. */
    ReadBack above = Read(11, 17, 9, 9);
    const std::string ack = Answer(0, seq_, kRead, 11, 17, 9, 9);
    EXPECT_EQ(above.frame, ack);
    // Only the first pair names its type; the bare braces after it take theirs from it.
    for (auto [sub, index] : {std::pair<uint8_t, uint8_t>{1, 2}, {1, 9}, {1, 16}, {17, 2}}) {
        ReadBack r = Read(sub, index, 9, 9);
        const std::string none = Announce(sub, index, 0);
        EXPECT_EQ(r.frame, none) << int(sub) << "/" << int(index);
        EXPECT_EQ(r.datagrams, 0u);
    }
    /* An empty label and an empty name announce nothing. */
    GetUserSetting()->titles[12].text[0] = 0;
    ReadBack empty = Read(66, 12);
    const std::string none = Announce(66, 12, 0);
    EXPECT_EQ(empty.frame, none);
}

TEST_F(LongTransferTest, LabelsTakeAtMostNineBytesAndKeepNoOldTail) {
    TitleSetting &t = GetUserSetting()->titles[2];
    // 19 letters and the NUL fill the field, so any tail the write left behind would still be
    // there to see.
    memcpy(t.text, "ABCDEFGHIJKLMNOPQRS", 20);
    ExpectWrite(Reply::Ack, 66, 2, Text("123456789"));
    // Compares all 20 bytes, not just up to the NUL: 9 characters and 11 zeros.
    EXPECT_EQ(std::string(t.text, 20), std::string("123456789") + std::string(11, '\0'));
    EXPECT_EQ(OSD_GetCustomTitleOn(2), 1);
    EXPECT_NE(NewOutput().find("\r\nuser define string=123456789\r\n"), std::string::npos);
    ExpectRead(66, 2, Text("123456789"), "the text alone");
    ExpectWrite(Reply::Nak, 66, 2, Text("0123456789"));
    /* A stored text without its NUL reads as 19 characters. */
    memcpy(GetUserSetting()->titles[19].text, "ZYXWVUTSRQPONMLKJIHG", 20);
    ExpectRead(66, 19, Text("ZYXWVUTSRQPONMLKJIH"), "label 19, cut");
}

TEST_F(LongTransferTest, SerialNumbersAndNamesOutsideTheirFieldsAreRefused) {
    // 20 bytes is the shortest serial number accepted, and 92 the longest. A read returns 20
    // however long the stored one is.
    ExpectWrite(Reply::Ack, 68, 0, Text("0123456789ABCDEFGHIJ"));
    ExpectWrite(Reply::Nak, 68, 0, Bytes(93, '9'), "more than the storage's 92 bytes");
    ExpectWrite(Reply::Ack, 68, 0, Bytes(92, '8'));
    ExpectRead(68, 0, Bytes(20, '8'), "the first 20 bytes");

    ExpectWrite(Reply::Ack, 69, 0, Bytes(30, 'n'));
    ExpectWrite(Reply::Nak, 69, 0, Bytes(31, 'n'));
    // Both refused names are well within 30 bytes, so it is their characters that count: CR and LF
    // here, a comma in the next.
    ExpectWrite(Reply::Nak, 69, 0, Text("name\r\nAT+RESTORE"));
    ExpectWrite(Reply::Nak, 69, 0, Text("a,b"));
    // Three refusals later the 30 characters are still stored, and the comparison as a C string
    // needs a NUL right after them.
    EXPECT_EQ(std::string(GetUserSetting()->btName), std::string(30, 'n'));
    ExpectRead(69, 0, Bytes(30, 'n'), "the stored name");
}

TEST_F(LongTransferTest, AShortOrUnreadableSerialNumberReadsZerosAfterIt) {
    /* A long name read first leaves its bytes in the read buffer. */
    strcpy(GetUserSetting()->btName, "a-long-bluetooth-name-xyz");
    ExpectRead(69, 0, Text(GetUserSetting()->btName), "a name first");
    // Sets the item in the simulator directly, because write 68 refuses anything below 20 bytes.
    sim_world_command("vendor set 1 ABC");
    ExpectRead(68, 0, Cat({Text("ABC"), Bytes(17, 0)}), "three bytes, then zeros");
    sim_world_command("vendor erase 1");
    ExpectRead(68, 0, Bytes(20, 0), "no item");
    EXPECT_NE(NewOutput().find("sn[],len=0\r\n"), std::string::npos);
}

TEST_F(LongTransferTest, RegisterReadsOfWrite245AndRead244) {
    fpga_model_world_write(0x0A10, 0xCAFEF00D);
    // The payload is the address 0x00010A10, yet the value of register 0x0A10 is expected: the 1
    // above the low 16 bits has no effect. This is a write that gets a payload back.
    std::vector<std::string> a = Write(245, 7, {0x00, 0x01, 0x0A, 0x10});
    // Both datagrams must exist before they are indexed.
    ASSERT_EQ(a.size(), 2u);
    const std::string frame = Answer(0, seq_, kWrite, 245, 7, 5, 0);
    EXPECT_EQ(a[0], frame);
    EXPECT_EQ(a[1], std::string("\xCA\xFE\xF0\x0D", 4) + char(uint8_t(0xCA + 0xFE + 0xF0 + 0x0D)));
    /* Bits 16-23 of read 244's address are dropped. */
    ExpectRead(244, 0x7F, {0xCA, 0xFE, 0xF0, 0x0D}, "read 244", 0x0A, 0x10);
    EXPECT_NE(NewOutput().find("rd_back_fpga_add =0xa10_2576,value=0xcafef00d_"),
              std::string::npos);
}

TEST_F(LongTransferTest, OnlyTheMeterReadIsKeptFromTheListeners) {
    // Empties both listeners first, so that nothing sent earlier counts as a notification of the
    // reads below.
    L1001().Drain(0);
    L1002().Drain(0);
    ReadBack meters = Read(80, 15);
    EXPECT_EQ(meters.datagrams, 1u);
    EXPECT_EQ(L1001().Recv(50), "") << "read 80";
    EXPECT_EQ(L1002().Recv(0), "");
    ReadBack status = Read(64, 0);
    uint8_t b[8];
    ASSERT_TRUE(ParseAnswer(status.frame, b));
    // The notification carries the announced length: 21 status bytes and the sum make 22.
    EXPECT_EQ(L1001().Drain(50), std::vector<std::string>{Notification(kRead, 64, 0, 22, 0)})
        << "the frame only, not its payload";
    EXPECT_EQ(L1002().Drain(0), std::vector<std::string>{Notification(kRead, 64, 0, 22, 0)});
}

TEST_F(LongTransferTest, KeyLedsAreWrittenAndReadBackOneRangeOrAll) {
    // Taken from the panel at run time, so the payload sizes and the first invalid index below
    // follow it.
    const uint32_t count = keyLedCount();
    /* All LEDs: brightness, then state, red, green, blue of each. */
    Bytes all = {7};
    for (uint32_t led = 0; led < count; led++) {
        // The four values follow the LED's number, so an entry stored for the wrong LED reads back
        // differently.
        for (uint8_t v : {uint8_t(led & 1), uint8_t(led), uint8_t(led + 100), uint8_t(255 - led)})
            all.push_back(v);
    }
    ExpectWrite(Reply::Ack, 36, 255, all);
    ReadBack r = Read(36, 255);
    EXPECT_EQ(r.frame, Announce(36, 255, all.size()));
    if (count == 37) {
        EXPECT_EQ(all.size() + 1, 150u) << "37 LEDs announce 150 bytes";
    }
    EXPECT_EQ(r.data, all);
    EXPECT_TRUE(r.sum_ok);

    // A single LED uses the same layout as all of them: brightness, state, then the three colours.
    ExpectWrite(Reply::Ack, 36, 5, {9, 1, 0x11, 0x22, 0x33});
    ExpectRead(36, 5, {9, 1, 0x11, 0x22, 0x33}, "one LED");
    /* LEDs 2..4 from a range payload: L = 4 x (3 + 1). */
    ExpectWrite(Reply::Ack, 37, 0, {8, 2, 4, 1, 10, 11, 12, 0, 20, 21, 22, 1, 30, 31, 32});
    // LED 3 is the second group of the range, and the brightness 8 sent with the range is reported
    // for it.
    ExpectRead(36, 3, {8, 0, 20, 21, 22}, "LED 3 of the range");

    const KeyLedTable before = *KeyLed_GetTable();
    // LEDs are numbered from 0, so the count itself is the first index that doesn't exist. The
    // payload has the right size for one LED.
    ExpectWrite(Reply::Nak, 36, uint8_t(count), {9, 1, 2, 3, 4}, "an LED the panel lacks");
    ExpectWrite(Reply::Nak, 36, 255, Bytes(all.begin(), all.end() - 4), "one LED short");
    ExpectWrite(Reply::Nak, 37, 0, {8, 4, 2, 1, 10, 11, 12}, "a reversed range");
    EXPECT_EQ(memcmp(KeyLed_GetTable(), &before, sizeof before), 0);
    ReadBack past = Read(36, uint8_t(count));
    const std::string nak = Refusal(kRead);
    EXPECT_EQ(past.frame, nak);
    EXPECT_EQ(past.datagrams, 0u);
}
