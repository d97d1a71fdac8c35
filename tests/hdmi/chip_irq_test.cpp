/*
 * Input events against the bridge model: each event register bit raises
 * its flag and is cleared by writing 1 to the bit beside it, a live status
 * that disagrees with the port's stored value raises the flag as well,
 * the preconditions, the log order, and the chip's answers to audio
 * events.
 */
#include "hdmi/chip/uapi_irq.h"
#include "tests/hdmi/chip_fixture.h"

#include <cstring>
#include <functional>
#include <set>

namespace {

const int kChip = 2;
// Zeroed flag sets to compare whole structs against. Since memcmp covers every member, a flag set
// where no row expects one is caught too.
const AvVideoInterrupt kNoVideo = {};
const AvAudioInterrupt kNoAudio = {};

// Works below the plug machines: the tests raise or drive register bits in the model, call the
// collect, clear and action routines directly, and compare the flags and the register writes.
// Collection depends on state kept in the port, so SetUp puts it where nothing is held back. A
// test that changes AudioPresent, InputLock, Mute or HwUnit does so to close one of those gates.
class Irq : public ChipTest {
  protected:
    void SetUp() override {
        ChipTest::SetUp();
        port_ = Rx(kChip);
        Attach(port_);
        /* An input carrying audio, locked, not muted. */
        port_->RxStatus->AudioPresent = 1;
        // Lock and no mute are both needed for channel status: otherwise CsDataValid stays 0
        // whatever its event bits say. Mute also stops the layout comparison.
        port_->RxStatus->InputLock = 1;
        port_->Audio->Mute = 0;
    }
    /* The page-0x03 registers written since the trace was cleared, each
     * with the byte written. */
    static std::vector<std::pair<uint8_t, uint8_t>> EventWrites() {
        std::vector<std::pair<uint8_t, uint8_t>> out;
        for (const std::string &w : Writes(kChip)) {
            if (w.compare(0, 3, "03:") != 0) continue;
            // strtol stops at the first character that is not a hex digit, so "03:36=40" gives
            // 0x36 from offset 3 and 0x40 from offset 6. Of a longer write only the first byte is
            // kept.
            out.push_back({uint8_t(strtol(w.c_str() + 3, nullptr, 16)),
                           uint8_t(strtol(w.c_str() + 6, nullptr, 16))});
        }
        return out;
    }
    AvPort *port_ = nullptr;
};

// Views the flags as an array indexed by member offset, which lets a table row name a flag of
// either struct by number. This relies on each flag being one byte wide.
uint8_t *bytes(AvVideoInterrupt &f) {
    return reinterpret_cast<uint8_t *>(&f);
}
uint8_t *bytes(AvAudioInterrupt &f) {
    return reinterpret_cast<uint8_t *>(&f);
}

// The cast to int leaves -1 free to mean that a row expects no flag in that struct.
#define VF(f) int(offsetof(AvVideoInterrupt, f))
#define AF(f) int(offsetof(AvAudioInterrupt, f))

// Each row raises one event alone, collects, clears and collects again. The clear bit lies two
// places above its event: event 0x10 goes with bit 6 (0x40), event 0x01 with bit 2 (0x04). Where a
// flag has two event registers, such as 0x0330 and 0x0350 for the AVI, clearing writes both,
// whichever of them raised it.
TEST_F(Irq, EachEventRaisesItsFlagAndIsClearedByTheBitBesideIt) {
    struct Case {
        uint16_t reg;  /* page 0x03 register raised */
        uint8_t event; /* 0x01 or 0x10 */
        int video;     /* flag offset, -1 none */
        int audio;
        // Being a set, it ignores the order of the clears and repeated writes. An empty one
        // requires that no page-0x03 register is written at all.
        std::set<std::pair<uint8_t, uint8_t>> clears; /* register, clear bit */
    } cases[] = {
        {0x0336, 0x10, VF(AvMute), -1, {{0x36, 6}}},
        {0x0335, 0x10, VF(HdmiModeChg), -1, {{0x35, 6}}},
        {0x0338, 0x01, VF(DeRegenLck), -1, {}}, /* the locks are cleared by the lock check */
        {0x0338, 0x10, VF(VsyncLck), -1, {}},
        {0x0339, 0x01, VF(Vid3dDet), -1, {{0x39, 2}}},
        /* One status, two flags: a new TMDS clock and a sample change. */
        {0x0358, 0x10, VF(NewTmds), AF(AudSampChg), {{0x58, 6}}},
        {0x035B, 0x01, VF(BadTmdsClk), -1, {{0x5B, 2}}},
        {0x035B, 0x10, VF(DeepClrChg), -1, {{0x5B, 6}}},
        {0x0355, 0x01, VF(PktErr), -1, {{0x55, 2}}},
        {0x0330, 0x01, VF(AvIfValid), -1, {{0x30, 2}, {0x50, 2}}},
        {0x0350, 0x01, VF(AvIfValid), -1, {{0x30, 2}, {0x50, 2}}},
        {0x0331, 0x01, VF(SpdValid), -1, {{0x31, 2}, {0x51, 2}}},
        {0x0351, 0x01, VF(SpdValid), -1, {{0x31, 2}, {0x51, 2}}},
        {0x033D, 0x10, VF(HdrValid), -1, {{0x3D, 6}, {0x6A, 6}}},
        {0x036A, 0x10, VF(HdrValid), -1, {{0x3D, 6}, {0x6A, 6}}},
        {0x0331, 0x10, VF(MsValid), -1, {{0x31, 6}, {0x51, 6}}},
        {0x0351, 0x10, VF(MsValid), -1, {{0x31, 6}, {0x51, 6}}},
        {0x0332, 0x01, VF(VsValid), -1, {{0x32, 2}, {0x52, 2}}},
        {0x0352, 0x01, VF(VsValid), -1, {{0x32, 2}, {0x52, 2}}},
        {0x0333, 0x01, VF(Isrc1Valid), -1, {{0x33, 2}, {0x53, 2}}},
        {0x0353, 0x01, VF(Isrc1Valid), -1, {{0x33, 2}, {0x53, 2}}},
        {0x0333, 0x10, VF(Isrc2Valid), -1, {{0x33, 6}, {0x53, 6}}},
        {0x0353, 0x10, VF(Isrc2Valid), -1, {{0x33, 6}, {0x53, 6}}},
        {0x0334, 0x01, VF(GamutValid), -1, {{0x34, 2}, {0x54, 2}}},
        {0x0354, 0x01, VF(GamutValid), -1, {{0x34, 2}, {0x54, 2}}},
        {0x0335, 0x01, VF(GcValid), -1, {{0x35, 2}}},
        {0x033E, 0x10, VF(EmpValid), -1, {{0x3E, 6}, {0x6B, 2}}},
        {0x036B, 0x01, VF(EmpValid), -1, {{0x3E, 6}, {0x6B, 2}}},
        {0x0336, 0x01, -1, AF(AudChanMode), {{0x36, 2}}},
        {0x0337, 0x01, -1, AF(InternMute), {{0x37, 2}}},
        {0x0337, 0x10, -1, AF(CsDataValid), {{0x37, 6}, {0x59, 6}}},
        {0x0359, 0x10, -1, AF(CsDataValid), {{0x37, 6}, {0x59, 6}}},
        {0x0355, 0x10, -1, AF(NChange), {{0x55, 6}}},
        {0x0334, 0x10, -1, AF(CtsThresh), {{0x34, 6}, {0x56, 2}}},
        {0x0356, 0x01, -1, AF(CtsThresh), {{0x34, 6}, {0x56, 2}}},
        {0x0356, 0x10, -1, AF(AudFifoOv), {{0x56, 6}}},
        {0x0357, 0x01, -1, AF(AudFifoUn), {{0x57, 2}}},
        {0x0357, 0x10, -1, AF(AudFifoFlag), {{0x57, 6}}},
        {0x0354, 0x10, -1, AF(AudioPktErr), {{0x54, 6}}},
        {0x035A, 0x10, -1, AF(AudModeChg), {{0x5A, 6}}},
        {0x0358, 0x01, -1, AF(AudRateFlag), {{0x58, 2}}},
        {0x035A, 0x01, -1, AF(AudPrtyErr), {{0x5A, 2}}},
        {0x0330, 0x10, -1, AF(AudIfValid), {{0x30, 6}, {0x50, 6}}},
        {0x0350, 0x10, -1, AF(AudIfValid), {{0x30, 6}, {0x50, 6}}},
        {0x0332, 0x10, -1, AF(AcpValid), {{0x32, 6}, {0x52, 6}}},
        {0x0352, 0x10, -1, AF(AcpValid), {{0x32, 6}, {0x52, 6}}},
    };
    for (const Case &c : cases) {
        char name[32];
        snprintf(name, sizeof name, "%04X/%02X", c.reg, c.event);
        SCOPED_TRACE(name);
        gsv_model_raise(kChip, c.reg, c.event);
        AvVideoInterrupt v;
        AvAudioInterrupt a;
        ASSERT_EQ(AvUapiRxGetVideoInt(port_, &v), AvOk);
        ASSERT_EQ(AvUapiRxGetAudioInt(port_, &a), AvOk);
        AvVideoInterrupt want_v = {};
        AvAudioInterrupt want_a = {};
        if (c.video >= 0) bytes(want_v)[c.video] = 1;
        if (c.audio >= 0) bytes(want_a)[c.audio] = 1;
        // Both structs were uninitialised before the calls, so a match also requires the
        // collection to zero the flags that are off.
        EXPECT_EQ(memcmp(&v, &want_v, sizeof v), 0) << "only its own video flag";
        EXPECT_EQ(memcmp(&a, &want_a, sizeof a), 0) << "only its own audio flag";

        gsv_model_trace_clear();
        // Both clear routines run on every row, and the one whose struct holds no flag must write
        // nothing. The status at 0x0358 sets a flag in each struct, yet both lead to the same
        // clear, register 0x58 bit 6.
        AvUapiRxClearVideoInt(port_, &v);
        AvUapiRxClearAudioInt(port_, &a);
        std::set<std::pair<uint8_t, uint8_t>> written;
        for (auto &w : EventWrites()) {
            // Just the two clear bits are looked at; the rest of the byte is not checked. A byte
            // of 0x50, for instance, masks to 0x40 and is recorded as bit 6.
            uint8_t clear = w.second & 0x44;
            ASSERT_NE(clear, 0) << "a clear write carries its clear bit";
            written.insert({w.first, uint8_t(clear == 0x04 ? 2 : 6)});
        }
        EXPECT_EQ(written, c.clears);
        bool cleared = !c.clears.empty();
        EXPECT_EQ(gsv_model_peek(kChip, c.reg) & c.event, cleared ? 0 : c.event);
        ASSERT_EQ(AvUapiRxGetVideoInt(port_, &v), AvOk);
        ASSERT_EQ(AvUapiRxGetAudioInt(port_, &a), AvOk);
        if (cleared) {
            EXPECT_EQ(memcmp(&v, &kNoVideo, sizeof v), 0) << "gone once cleared";
            EXPECT_EQ(memcmp(&a, &kNoAudio, sizeof a), 0) << "gone once cleared";
        }
        // Lock events are still raised at this point. Left in place, DeRegenLck from 0x0338 bit 0
        // would show up in the next row, which expects VsyncLck alone.
        gsv_model_poke(kChip, c.reg, 0);
    }
}

// The flag is the exclusive-or of the live bit and the stored value, with no event bit raised:
// live 1 and stored 0 give 1, live 1 and stored 1 give 0. A change therefore keeps raising its
// flag until the port's copy is brought up to date, even when its event was missed.
TEST_F(Irq, ALiveStatusThatDisagreesWithThePortRaisesTheFlag) {
    AvVideoInfo &vi = *port_->Video;
    AvRxStatus &rx = *port_->RxStatus;
    struct Case {
        const char *what;
        uint16_t reg;
        uint8_t live; /* the status bit */
        // The setters capture references into the port's own structs, so they change what the
        // collection compares against. General control has no field of its own here: its stored
        // value is bit 0x0080 of PacketValid.
        std::function<void(uint8_t)> store;
        int video, audio;
    } cases[] = {
        {"av mute", 0x0336, 0x20, [&](uint8_t s) { vi.AvMute = s; }, VF(AvMute), -1},
        {"hdmi mode", 0x0335, 0x20, [&](uint8_t s) { rx.HdmiMode = s; }, VF(HdmiModeChg), -1},
        {"de lock", 0x0338, 0x02, [&](uint8_t s) { rx.DeLock = s; }, VF(DeRegenLck), -1},
        {"v lock", 0x0338, 0x20, [&](uint8_t s) { rx.VsyncLock = s; }, VF(VsyncLck), -1},
        {"3d", 0x0339, 0x02, [&](uint8_t s) { vi.Has3d = s; }, VF(Vid3dDet), -1},
        {"general control", 0x0335, 0x02, [&](uint8_t s) { vi.PacketValid = s ? 0x0080 : 0; },
         VF(GcValid), -1},
        {"layout", 0x0336, 0x02, [&](uint8_t s) { port_->Audio->CsByte5 = s; }, -1,
         AF(AudChanMode)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int live = 0; live <= 1; live++) {
            for (uint8_t stored = 0; stored <= 1; stored++) {
                gsv_model_drive(kChip, c.reg, c.live, live ? c.live : 0);
                c.store(stored);
                AvVideoInterrupt v;
                AvAudioInterrupt a;
                AvUapiRxGetVideoInt(port_, &v);
                AvUapiRxGetAudioInt(port_, &a);
                uint8_t got = c.video >= 0 ? bytes(v)[c.video] : bytes(a)[c.audio];
                EXPECT_EQ(got, live != stored ? 1 : 0) << "live " << live << " stored " << +stored;
                // Stored value and, after these loops, live bit return to 0 so that they agree
                // again before the next row. Several rows share a register, and a leftover bit
                // would carry over.
                c.store(0);
            }
        }
        gsv_model_drive(kChip, c.reg, c.live, 0);
    }
    /* A muted stream's layout is not compared. */
    gsv_model_drive(kChip, 0x0336, 0x02, 0x02);
    // The live layout bit is 1 and CsByte5 is 0, the same disagreement that raises AudChanMode in
    // the table, so mute alone makes the difference.
    port_->Audio->Mute = 1;
    AvAudioInterrupt a;
    AvUapiRxGetAudioInt(port_, &a);
    EXPECT_EQ(a.AudChanMode, 0);
}

// Register 0x2400 holds the checksum of the AVI now received, AviChecksum the one kept from the
// last read, and bit 0 of PacketValid tells whether there is an AVI. With no event raised the
// comparison decides: 0x5A against 0x5A gives 0, against 0x11 gives 1, and the same mismatch
// without a valid AVI gives 0.
TEST_F(Irq, ANewAviChecksumIsANewAviOnlyWhileTheAviIsValid) {
    gsv_model_poke(kChip, 0x2400, 0x5A);
    struct Case {
        uint16_t valid;
        uint8_t kept;
        uint8_t flag;
    } cases[] = {{0x0001, 0x5A, 0}, {0x0001, 0x11, 1}, {0x0000, 0x11, 0}};
    for (const Case &c : cases) {
        port_->Video->PacketValid = c.valid;
        port_->RxStatus->AviChecksum = c.kept;
        AvVideoInterrupt v;
        AvUapiRxGetVideoInt(port_, &v);
        EXPECT_EQ(v.AvIfValid, c.flag) << c.valid << "/" << int(c.kept);
    }
}

TEST_F(Irq, FlagsAreCollectedOnlyFromAnAttachedInputAndAudioOnlyWhilePresent) {
    // With both event ranges fully raised, a flag that stays 0 is held back by a precondition and
    // not by a lack of events.
    for (uint16_t r = 0x0330; r <= 0x033E; r++) gsv_model_raise(kChip, r, 0x11);
    for (uint16_t r = 0x0350; r <= 0x036B; r++) gsv_model_raise(kChip, r, 0x11);
    AvVideoInterrupt v;
    AvAudioInterrupt a;
    // A HwUnit of -1 marks a detached port. The collection then returns AvNotFound but still
    // zeroes the caller's flags, so a caller that ignores the result sees no events instead of
    // stale memory.
    port_->HwUnit = -1;
    gsv_model_trace_clear();
    EXPECT_EQ(AvUapiRxGetVideoInt(port_, &v), AvNotFound);
    EXPECT_EQ(AvUapiRxGetAudioInt(port_, &a), AvNotFound);
    EXPECT_EQ(memcmp(&v, &kNoVideo, sizeof v), 0);
    EXPECT_EQ(memcmp(&a, &kNoAudio, sizeof a), 0);
    EXPECT_TRUE(gsv_model_trace().empty()) << "no register access";

    port_->HwUnit = 0;
    // AudioPresent gates the audio collection alone; video events are still collected from the
    // same port.
    port_->RxStatus->AudioPresent = 0;
    EXPECT_EQ(AvUapiRxGetAudioInt(port_, &a), AvNotFound);
    EXPECT_EQ(AvUapiRxGetVideoInt(port_, &v), AvOk);

    /* Channel status means nothing without a lock or under mute. */
    port_->RxStatus->AudioPresent = 1;
    // Each pair is lock, then mute. The last one, locked and unmuted, is the one that gives the
    // flag, and it leaves the port in that state for the read count below.
    for (auto set : {std::make_pair(0, 0), std::make_pair(1, 1), std::make_pair(1, 0)}) {
        port_->RxStatus->InputLock = uint8_t(set.first);
        port_->Audio->Mute = uint8_t(set.second);
        ASSERT_EQ(AvUapiRxGetAudioInt(port_, &a), AvOk);
        EXPECT_EQ(a.CsDataValid, set.first == 1 && set.second == 0 ? 1 : 0);
    }
    /* The event registers take two reads per collection. */
    gsv_model_trace_clear();
    AvUapiRxGetAudioInt(port_, &a);
    // Byte 0 of a request is 1 for a read, and byte 6 is the page. Audio events are spread from
    // 0x30 to 0x5A, so two requests are enough only when the registers are fetched in blocks; a
    // read per flag would raise the count.
    int reads = 0;
    for (const GsvModelRequest &r : gsv_model_trace())
        reads += r.bytes.size() >= 13 && r.bytes[0] == 1 && r.bytes[6] == 0x03;
    EXPECT_EQ(reads, 2);
}

// The log has a fixed order of its own, not that of the registers: HdrValid, raised from 0x033D,
// comes ahead of MsValid from 0x0331. Video names precede audio names because the video collection
// is called first.
TEST_F(Irq, EventsAreLoggedInTheirOrderAndAModeChangeReadsTheStreamType) {
    for (uint16_t r = 0x0330; r <= 0x033E; r++) gsv_model_raise(kChip, r, 0x11);
    for (uint16_t r = 0x0350; r <= 0x036B; r++) gsv_model_raise(kChip, r, 0x11);
    gsv_model_drive(kChip, 0x2219, 0xFF, 0x08); /* high-bit-rate audio */
    AvVideoInterrupt v;
    AvAudioInterrupt a;
    Output();
    AvUapiRxGetVideoInt(port_, &v);
    AvUapiRxGetAudioInt(port_, &a);
    EXPECT_EQ(port_->Audio->AudioInterface, 2u) << "the mode change refreshed the type";
    std::vector<std::string> names;
    std::string out = Output();
    // The prefix is 14 characters long, so a name runs from at + 14 up to the carriage return.
    // Searching again from at + 1 finds the next line.
    for (size_t at = out.find("Port0: Intpt->"); at != std::string::npos;
         at = out.find("Port0: Intpt->", at + 1))
        names.push_back(out.substr(at + 14, out.find('\r', at) - at - 14));
    // These are 18 video names followed by 13 audio names. Comparing vectors makes a missing,
    // repeated or misplaced line fail.
    const std::vector<std::string> want = {
        "AvMute",      "HdmiModeChg", "DeRegenLck",  "Vid3dDet",   "NewTmds",    "BadTmdsClk",
        "DeepClrChg",  "PktErr",      "AvIfValid",   "SpdValid",   "HdrValid",   "EmpValid",
        "MsValid",     "VsValid",     "Isrc1Valid",  "Isrc2Valid", "GamutValid", "GcValid",
        "AudChanMode", "InternMute",  "CsDataValid", "NChange",    "CtsThresh",  "AudFifoOv",
        "AudFifoUn",   "AudioPktErr", "AudModeChg",  "AudSampChg", "AudPrtyErr", "AudIfValid",
        "AcpValid"};
    EXPECT_EQ(names, want);
    /* Set but not logged. */
    EXPECT_EQ(v.VsyncLck, 1);
    EXPECT_EQ(a.AudFifoFlag, 1);
    EXPECT_EQ(a.AudRateFlag, 1);
    EXPECT_EQ(a.Spare11, 0) << "never set";
}

// In the channel status rows the four writes to 22:01 settle bits 3, 4, 2 and 1 in turn, and a bit
// that is not wanted leaves the byte as it was. HBR gives 08, 18, 1C, 1C; format 6 gives 08, 08,
// 0C, 0E. A mode change pulses bit 5 of 22:3F, while layout, N and FIFO events set bit 1 and then
// bit 0 of 20:7A.
TEST_F(Irq, AudioEventActions) {
    uint32_t c = Chip(kChip);
    struct Case {
        const char *what;
        std::function<void(AvAudioInterrupt &)> set;
        uint32_t format;
        std::vector<std::string> writes;
    } cases[] = {
        {"channel status, PCM",
         [](AvAudioInterrupt &f) { f.CsDataValid = 1; },
         1,
         {"22:03=80", "22:01=08", "22:01=08", "22:01=0C", "22:01=0C"}},
        {"channel status, format 6",
         [](AvAudioInterrupt &f) { f.CsDataValid = 1; },
         6,
         {"22:01=08", "22:01=08", "22:01=0C", "22:01=0E"}},
        {"channel status, HBR",
         [](AvAudioInterrupt &f) { f.CsDataValid = 1; },
         7,
         {"22:01=08", "22:01=18", "22:01=1C", "22:01=1C"}},
        {"channel status, no stream",
         [](AvAudioInterrupt &f) { f.CsDataValid = 1; },
         12,
         {"22:01=00", "22:01=00", "22:01=00", "22:01=00"}},
        {"mode change", [](AvAudioInterrupt &f) { f.AudModeChg = 1; }, 1, {"22:3F=20", "22:3F=00"}},
        {"layout", [](AvAudioInterrupt &f) { f.AudChanMode = 1; }, 1, {"20:7A=02", "20:7A=03"}},
        {"N", [](AvAudioInterrupt &f) { f.NChange = 1; }, 1, {"20:7A=02", "20:7A=03"}},
        {"FIFO over", [](AvAudioInterrupt &f) { f.AudFifoOv = 1; }, 1, {"20:7A=02", "20:7A=03"}},
        {"FIFO under", [](AvAudioInterrupt &f) { f.AudFifoUn = 1; }, 1, {"20:7A=02", "20:7A=03"}},
        {"internal mute", [](AvAudioInterrupt &f) { f.InternMute = 1; }, 1, {}},
        {"others", [](AvAudioInterrupt &f) { f.AudIfValid = f.AcpValid = f.CtsThresh = 1; }, 1, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The expected bytes build on the register contents, so they hold only when each row
        // starts from zero. These writes come before the trace is cleared and stay out of the
        // comparison.
        for (uint8_t r : {0x01, 0x03, 0x3F}) AvUapiRegPut(c, 0x22, r, 0);
        AvUapiRegPut(c, 0x20, 0x7A, 0);
        port_->Audio->AudioFormat = k.format;
        AvAudioInterrupt f = {};
        k.set(f);
        gsv_model_trace_clear();
        EXPECT_EQ(AvUapiRxAudioIntAction(port_, &f), AvOk);
        // The exact sequence counts, including writes that leave a value unchanged. Rows with an
        // empty list must not write to the chip at all.
        EXPECT_EQ(Writes(kChip), k.writes);
    }
}

} // namespace
