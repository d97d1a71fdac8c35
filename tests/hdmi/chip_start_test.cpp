/*
 * Device start: every chip gets the reset pulse, the start script and the
 * equaliser script in order, with the PLL calibration between them; the
 * calibration retries a reading outside its window at most five times.
 */
#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_dev.h"
#include "tests/hdmi/chip_fixture.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

/* The scripts as the chip's programming guide lists them. */
const char kStartScript[] =
    "00:9B=00 02:25=06 00:00=00 00:FE=FF 00:FE=EE 00:FF=7F 00:FF=00 00:02=CD 00:F7=0F "
    "00:F7=0D 01:CE=FF 01:C5=4C 01:C6=01 00:01=F3 00:B8=0F 02:25=0A 02:85=0A 06:85=0A "
    "06:00=01 06:57=0F 01:4F=04 00:B6=01 00:B7=01 00:B4=01 01:A0=00 00:A4=88 00:A2=88 "
    "01:BF=04 01:C1=00 05:72=01 05:70=EE 05:77=09 05:79=10 00:93=F0 27:50=80 27:55=05 "
    "01:C6=00 01:C5=CC 00:09=88 05:59=80 05:89=80 70:0D=01 70:43=0F 70:F0=FF 70:F2=70 "
    "70:D5=BE 00:B1=90 40:A9=20 40:A0=01 01:01=0D 23:01=01 20:24=84 20:46=84 12:F4=03 "
    "00:99=02 01:C0=00 22:54=3F 22:62=80 22:87=80 22:01=08 22:0F=DF 22:64=00 20:A1=00 "
    "20:A2=F5 20:A3=00 20:A4=EB 22:49=AC 22:4A=18 22:13=63 22:14=0C 22:15=C7 22:16=03 "
    "22:50=24 20:67=A0 20:6B=40 20:6D=72 20:9A=40 20:7C=FF 22:10=3F 20:14=01 20:8F=01 "
    "25:3E=7F 12:67=06 12:6C=02 12:73=03 12:6F=03 70:DD=01 01:C5=0C 01:FD=FF 05:52=6F "
    "05:62=6F 05:52=2F 05:62=2F 01:FD=00 02:23=43 05:60=8E 02:23=41 02:23=43 05:60=88 "
    "02:23=40 14:23=01 14:68=82 40:1A=90 40:A6=10 40:AF=00 42:FD=02 72:08=01 72:0B=42 "
    "72:2B=02 72:2F=FA 72:30=01 72:5D=03 70:EE=01 70:D2=0F 70:D3=AF 70:F4=30 70:F5=80 "
    "01:16=FF 00:93=02 03:0B=01 26:70=20 20:BE=04 20:22=20 21:12=00 21:1F=02 22:89=A0 "
    "40:B0=AC";
const char kEqScript[] = "58=01 13=01 19=03 5A=07 60=00 61=01 04=28 03=03 09=1B 0A=8F 0B=87 "
                         "0C=01 0D=83 0E=01 0F=80 70=11 3F=22 01=00 73=3B";

std::vector<std::string> words(const std::string &s, const std::string &prefix = "") {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(prefix + w);
    return out;
}

/* What device start writes to one chip. */
std::vector<std::string> deviceStart() {
    std::vector<std::string> want = {"00:FF=00", "00:FF=80"}; /* bit 7 low, high ... */
    for (int k = 0; k < 100; k++) want.push_back("00:FF=00"); /* ... and 100 low as the delay */
    for (const std::string &w : words(kStartScript)) want.push_back(w);
    want.push_back("01:05=04"); /* the calibration setting, then the one before */
    want.push_back("01:05=00");
    for (const std::string &w : words(kEqScript, "27:")) want.push_back(w);
    return want;
}

class DeviceStart : public ChipTest {
    void SetUp() override { SimTest::SetUp(); }
};

TEST_F(DeviceStart, EveryChipGetsTheScriptsInOrder) {
    ASSERT_EQ(words(kStartScript).size(), 127u);
    ASSERT_EQ(words(kEqScript).size(), 19u);
    ASSERT_EQ(GsvInit(), AvOk);
    std::vector<std::string> want = deviceStart();
    for (int c = 0; c < 7; c++) {
        /* The static links of the topology follow (their writes are the
         * on-chip links' own). */
        std::vector<std::string> w = Writes(c);
        w.resize(std::min(w.size(), want.size()));
        EXPECT_EQ(w, want) << "chip " << c;
        AvDevice *d = GsvGetDevice(uint8_t(c));
        EXPECT_NE(d->Extension, nullptr) << "the processing slots";
        EXPECT_EQ(AvUapiGetProcessingSlot(d), nullptr);
    }
    EXPECT_EQ(gsv_model_peek(4, 0x40B0), 0xAC);
    EXPECT_EQ(gsv_model_peek(4, 0x2773), 0x3B);
    std::string out = Output();
    size_t n = 0;
    for (size_t at = out.find("Gsv2k11 - setting i2c addresses.\r\n"); at != std::string::npos;
         at = out.find("Gsv2k11 - setting i2c addresses.\r\n", at + 1))
        n++;
    EXPECT_EQ(n, 7u);
}

/* A register file of our own behind the kit's bus slots, so the
 * calibration can be made to miss its window. */
std::map<uint32_t, uint8_t> g_regs;
std::vector<uint8_t> g_calibration; /* answers of 02:91, the last repeated */
size_t g_calibration_reads;
std::vector<std::string> g_writes;

AvStatus fakeRead(uint32_t handle, uint32_t reg, uint8_t *buf, uint16_t len) {
    uint32_t page = handle & 0xFF;
    for (uint16_t k = 0; k < len; k++) {
        uint32_t r = page << 8 | ((reg + k) & 0xFF);
        if (r == 0x0291) {
            size_t i = std::min(g_calibration_reads++, g_calibration.size() - 1);
            buf[k] = g_calibration[i];
        } else {
            buf[k] = r == 0x029C ? 0x20 : g_regs[r];
        }
    }
    return AvOk;
}

AvStatus fakeWrite(uint32_t handle, uint32_t reg, uint8_t *buf, uint16_t len) {
    uint32_t page = handle & 0xFF;
    for (uint16_t k = 0; k < len; k++) {
        uint32_t r = page << 8 | ((reg + k) & 0xFF);
        g_regs[r] = buf[k];
        char s[16];
        snprintf(s, sizeof s, "%02X:%02X=%02X", page, (reg + k) & 0xFF, buf[k]);
        g_writes.push_back(s);
    }
    return AvOk;
}

TEST_F(DeviceStart, CalibrationRestartsThePllUntilItsReadingIsInTheWindow) {
    struct Case {
        std::vector<uint8_t> readings;
        int restarts;
    } cases[] = {
        {{0x88}, 0},
        {{0x80, 0x96, 0x81}, 2},
        {{0x95}, 0},
        {{0x20}, 5}, /* never: five restarts, then the start goes on */
    };
    for (const Case &c : cases) {
        AvUapiInstallCallbacks(fakeRead, fakeWrite, nullptr, nullptr, nullptr, nullptr, nullptr);
        g_regs.clear();
        g_regs[0x0105] = 0xF9; /* bits 0-2 hold 1 */
        g_calibration = c.readings;
        g_calibration_reads = 0;
        g_writes.clear();
        uint32_t word = 3u << 24 | 0x1B000u;
        AvDevice dev = {5, 3, &word, nullptr, nullptr};
        AvUapiCalibratePll(&dev);
        std::vector<std::string> want = {"01:05=FC"};
        for (int k = 0; k < c.restarts; k++)
            for (const char *w : {"01:C5=CC", "01:C6=01", "01:C5=0C"}) want.push_back(w);
        want.push_back("01:05=F9");
        EXPECT_EQ(g_writes, want) << c.restarts;
        EXPECT_EQ(g_calibration_reads, size_t(std::min(c.restarts + 1, 5)));
    }
    AvUapiClearCallbacks();
}

} // namespace
