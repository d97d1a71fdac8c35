/*
 * The board glue over the simulated bridge: the seven-chip topology and
 * its pool bytes, the bring-up (reset lines, bridge nodes), the request
 * bytes and per-node selection through the kit's register access, bus
 * reselection only on a chip change, the service rotation, and a stack
 * that stays down when a node is missing.
 */
#include "hdmi/av_field.h"
#include "hdmi/av_kernel.h"
#include "hdmi/av_pool.h"
#include "hdmi/gsv_api.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_bridge.h"
#include "core/sys_time.h"
#include "sim/gsv_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <vector>

namespace {

/* The shell commands run since log position `since`, without their status. */
std::vector<std::string> shellSince(uint64_t since) {
    // Each log entry ends in " -> " and a status. The search runs from the end, so only that last
    // part is cut off and the command stays whole.
    std::vector<std::string> v;
    for (const SimLogEntry &e : sim_log_since(since, "shell"))
        v.push_back(e.text.substr(0, e.text.rfind(" -> ")));
    return v;
}

// The text must match the logged command character for character. For example, echo(104, 1) gives
// "echo 1 > /sys/class/gpio/gpio104/value".
std::string echo(int gpio, int value) {
    return "echo " + std::to_string(value) + " > /sys/class/gpio/gpio" + std::to_string(gpio) +
           "/value";
}

/* The selection commands of each chip. */
std::vector<std::string> selection(int chip) {
    // Chips 0, 1 and 4 share one group of three lines, and the pairs 2, 3 and 5, 6 have two lines
    // each. One selection of all seven chips is therefore 3+3+2+2+3+2+2 = 17 commands, in this
    // exact order.
    switch (chip) {
    case 0: return {echo(104, 1), echo(105, 0), echo(112, 1)};
    case 1: return {echo(104, 0), echo(105, 1), echo(112, 1)};
    case 2: return {echo(101, 1), echo(100, 0)};
    case 3: return {echo(101, 0), echo(100, 1)};
    case 4: return {echo(104, 1), echo(105, 1), echo(112, 0)};
    case 5: return {echo(136, 1), echo(137, 0)};
    default: return {echo(136, 0), echo(137, 1)};
    }
}

// Indexed by chip. The grouping is the same as that of the selection lines: chips that share lines
// also share a bridge node.
const int kNodeOf[7] = {1, 1, 0, 0, 1, 2, 2};

// Builds the 13 bytes that begin a request; op is 1 for a read and 0 for a write. The register and
// the length go low byte first, so register 0x200C appears as 0C 20. The data of a write follows
// directly after these bytes.
std::vector<uint8_t> header(uint8_t op, uint16_t reg, uint16_t len, uint8_t chip) {
    return {
        op,   0xB0, 0, 0, 0, uint8_t(reg), uint8_t(reg >> 8), 0, 0, uint8_t(len), uint8_t(len >> 8),
        chip, 1};
}

// The handle word has the chip in its top byte and leaves the low byte free for the register page.
// Chip 3 with page 0x70 gives 0x0301B070. The word is read from the device record, so the stack
// must be up first.
uint32_t handleOf(int chip, uint8_t page) {
    return *GsvGetDevice(uint8_t(chip))->HandleWord | page;
}

// Bring-up is left to the tests, unlike in a fixture that does it in SetUp, because some of them
// examine the bring-up itself or make it fail.
class GsvBoard : public SimTest {
  protected:
    void Up() {
        ASSERT_EQ(GsvInit(), AvOk);
        ASSERT_TRUE(GsvIsBoardUp());
        gsv_model_set_strict(true); /* a misrouted request fails */
    }
};

TEST_F(GsvBoard, TopologyUsesExactlyThePoolBytesOfSevenChips) {
    Up();
    // The exact total is pinned so that a change in a block's size, or a block given to the wrong
    // port type, shows up here. The repeated bring-up test expects the same number.
    EXPECT_EQ(AvUapiPoolUsed(), 2376u);
    struct Slot {
        uint16_t index;
        AvPortType type;
    };
    // Slot order matters, since GsvGetPort addresses ports by slot and the global list follows it.
    // Five input chips with five ports and two output chips with three make 5*5 + 2*3 = 31 ports.
    const Slot in[] = {{0, 0}, {32, 13}, {8, 14}, {20, 8}, {24, 9}};
    const Slot out[] = {{5, 5}, {30, 3}, {10, 4}};
    // This pointer walks the global list in step with the loops. A port that is missing, extra or
    // out of order breaks the comparison at that position.
    AvPort *expect_next = AvKernelFirstPort();
    for (int chip = 0; chip < 7; chip++) {
        AvDevice *d = GsvGetDevice(uint8_t(chip));
        EXPECT_EQ(d->Kind, 5u);
        EXPECT_EQ(d->Index, chip);
        EXPECT_EQ(*d->HandleWord, uint32_t(chip) << 24 | 0x1B000u);
        EXPECT_EQ(d->FirstPort, GsvGetPort(uint8_t(chip), 0));
        const Slot *slots = chip < 5 ? in : out;
        int n = chip < 5 ? 5 : 3;
        for (int s = 0; s < n; s++) {
            AvPort *p = GsvGetPort(uint8_t(chip), uint8_t(s));
            EXPECT_EQ(p, expect_next) << "list in chip and slot order";
            EXPECT_EQ(p->Device, d);
            EXPECT_EQ(p->Index, slots[s].index) << chip << "/" << s;
            EXPECT_EQ(p->Type, slots[s].type) << chip << "/" << s;
            /* The output is attached by its first on-chip link. */
            EXPECT_EQ(p->HwUnit, p->Type == AvPortHdmiTx ? 0 : -1);
            expect_next = p->Next;
        }
        // The slot just past the last used one still yields a record, not a null pointer. A null
        // Device is what marks it as unused.
        EXPECT_EQ(GsvGetPort(uint8_t(chip), uint8_t(n))->Device, nullptr) << "unused record";
    }
    EXPECT_EQ(expect_next, nullptr) << "31 ports";

    // On an input chip slot 0 is the source: it feeds video to slot 1 and audio to slot 2. Links
    // are checked from both ends, because the sink's back pointer and the source's first-sink
    // pointer are separate fields. Slots 3 and 4 start unconnected.
    for (int i = 0; i < 5; i++) {
        AvPort *rx = GsvGetPort(uint8_t(i), 0), *vtx = GsvGetPort(uint8_t(i), 1);
        AvPort *atx = GsvGetPort(uint8_t(i), 2), *sc = GsvGetPort(uint8_t(i), 3);
        AvPort *co = GsvGetPort(uint8_t(i), 4);
        EXPECT_EQ(rx->FirstVideoSink, vtx);
        EXPECT_EQ(vtx->VideoSource, rx);
        EXPECT_EQ(rx->FirstAudioSink, atx);
        EXPECT_EQ(atx->AudioSource, rx);
        EXPECT_EQ(sc->VideoSource, nullptr);
        EXPECT_EQ(co->VideoSource, nullptr);
        EXPECT_EQ(*rx->PlugRxState, 1);
        EXPECT_EQ(*rx->RxState, 1);
        EXPECT_EQ(vtx->ParallelOut->Format, 12);
        EXPECT_EQ(vtx->ParallelOut->Update, 1);
        EXPECT_EQ(vtx->Video->ColorSpace, 0u);
        EXPECT_EQ(vtx->Video->InColorimetry, 128u);
        EXPECT_EQ(vtx->Video->TmdsFreq, 180);
        const AvAudioInfo &a = *atx->Audio;
        EXPECT_EQ(a.AudioFormat, 1u);
        EXPECT_EQ(a.CodingType, 1u);
        EXPECT_EQ(a.AudioMode, 1u);
        EXPECT_EQ(a.CsByte5, 1);
        EXPECT_EQ(a.Channels, 8);
        EXPECT_EQ(a.SampleRate, 2u);
        EXPECT_EQ(a.CsWordLength, 11);
    }
    // On the output chips the direction is reversed: slot 0 is the sink and takes its video from
    // slot 1 and its audio from slot 2.
    for (int j = 0; j < 2; j++) {
        AvPort *tx = GsvGetPort(uint8_t(5 + j), 0), *vrx = GsvGetPort(uint8_t(5 + j), 1);
        AvPort *arx = GsvGetPort(uint8_t(5 + j), 2);
        EXPECT_EQ(tx->VideoSource, vrx);
        EXPECT_EQ(tx->AudioSource, arx);
        EXPECT_EQ(*tx->PlugTxState, 1);
        EXPECT_EQ(*vrx->RxState, 1);
        EXPECT_EQ(vrx->Video->Vic, 16);
        EXPECT_EQ(vrx->Video->PacketValid, 1);
        EXPECT_EQ(vrx->Video->ColorDepth, 24u);
        EXPECT_EQ(vrx->Video->InColorimetry, 128u);
        EXPECT_EQ(vrx->Video->OutColorimetry, 128u);
        EXPECT_EQ(vrx->ParallelIn->Format, 12);
        EXPECT_EQ(vrx->ParallelIn->Update, 1);
        EXPECT_EQ(arx->Audio->Channels, 8);
        EXPECT_EQ(arx->Audio->CsWordLength, 11);
        EXPECT_EQ(tx->Video->PacketValid, 0) << "the video link clears the output's packets";
    }
}

/* The reset lines, low then high in chip order, then each chip selected
 * once as the chips are started in order. */
std::vector<std::string> bringUpCommands() {
    const int gpio[7] = {103, 102, 98, 99, 111, 135, 134};
    std::vector<std::string> want;
    // The level is the outer loop, so all seven chips are in reset before the first is released.
    // With the 17 selection commands that follow, the list has 14 + 17 = 31 entries.
    for (int v = 0; v <= 1; v++)
        for (int c = 0; c < 7; c++) want.push_back(echo(gpio[c], v));
    for (int c = 0; c < 7; c++)
        for (const std::string &s : selection(c)) want.push_back(s);
    return want;
}

TEST_F(GsvBoard, BringUpResetsAllChipsLowThenHigh) {
    uint64_t since = sim_log_seq();
    uint32_t t0 = Sys_GetTickMs();
    ASSERT_EQ(GsvInit(), AvOk);
    EXPECT_EQ(shellSince(since), bringUpCommands()) << "chips started one after the other";

    std::vector<SimLogEntry> sh = sim_log_since(since, "shell");
    // This has to be an ASSERT, because the entries up to index 14 are read below.
    ASSERT_EQ(sh.size(), 31u);
    // Entries 0 to 6 pull the lines low, 7 to 13 raise them and 14 is the first selection. The
    // waits therefore lie before entry 0, between 6 and 7, and between 13 and 14.
    EXPECT_GE(sh[0].tick_ms - t0, 20u);
    EXPECT_GE(sh[7].tick_ms - sh[6].tick_ms, 20u) << "20 ms in reset";
    EXPECT_GE(sh[14].tick_ms - sh[13].tick_ms, 500u) << "500 ms before the chips are used";
    for (int c = 0; c < 7; c++) EXPECT_FALSE(gsv_model_in_reset(c));

    std::string out = Output();
    size_t at = out.find("gsv device[0] rst gpio=0\r\n");
    EXPECT_NE(at, std::string::npos);
    EXPECT_LT(at, out.find("gsv device[6] rst gpio=0\r\n"));
    EXPECT_LT(out.find("gsv device[6] rst gpio=0\r\n"), out.find("gsv device[0] rst gpio=1\r\n"));
    EXPECT_LT(out.find("gsv device[6] rst gpio=1\r\n"), out.find("|> Audio/Video Software"));
    for (int n = 0; n < 3; n++) EXPECT_EQ(gsv_model_open_count(n), 1) << n;
}

TEST_F(GsvBoard, KitRegisterAccessReachesEachChipOnItsNode) {
    Up();
    // Every chip gets a different value at the same register, so a read that reached the wrong
    // chip would return the wrong number.
    for (int c = 0; c < 7; c++) gsv_model_poke(c, 0x200C, uint8_t(0x40 + c));
    // Bring-up sends requests of its own, so the trace is emptied to leave exactly the seven reads
    // below.
    gsv_model_trace_clear();
    uint64_t since = sim_log_seq();
    std::vector<std::string> want;
    for (int c = 0; c < 7; c++) {
        uint8_t v = 0;
        EXPECT_EQ(AvUapiReadField(handleOf(c, 0x20), 0x0C, 0xFF, 0, &v), AvOk);
        EXPECT_EQ(v, 0x40 + c) << c;
        EXPECT_EQ(GsvGetSelectedChip(), c);
        for (const std::string &s : selection(c)) want.push_back(s);
    }
    // Bring-up selected chip 6 last and each read goes to another chip than the one before, so
    // each of them needs its full set of selection commands.
    EXPECT_EQ(shellSince(since), want);
    std::vector<GsvModelRequest> tr = gsv_model_trace();
    ASSERT_EQ(tr.size(), 7u);
    for (int c = 0; c < 7; c++) {
        EXPECT_EQ(tr[c].node, kNodeOf[c]) << c;
        EXPECT_EQ(tr[c].bytes, header(1, 0x200C, 1, uint8_t(c))) << c;
        EXPECT_EQ(tr[c].error, 0) << c;
    }
}

TEST_F(GsvBoard, WriteRequestBytes) {
    Up();
    gsv_model_trace_clear();
    uint8_t data[3] = {0x12, 0x34, 0x56};
    EXPECT_EQ(AvUapiWriteBytes(handleOf(3, 0x70), 0xF1, 3, data), AvOk);
    std::vector<GsvModelRequest> tr = gsv_model_trace();
    ASSERT_EQ(tr.size(), 1u);
    // Three bytes from 0x70F1 end at 0x70F3, which is why the last byte, 0x56, is looked up there.
    std::vector<uint8_t> want = header(0, 0x70F1, 3, 3);
    want.insert(want.end(), {0x12, 0x34, 0x56});
    EXPECT_EQ(tr[0].bytes, want);
    EXPECT_EQ(tr[0].node, 0);
    EXPECT_EQ(gsv_model_peek(3, 0x70F3), 0x56);

    /* A field write is a read of the register, then a write of the byte. */
    gsv_model_trace_clear();
    // The register holds 0x12 from the write above. Clearing the bit under mask 0x10 gives 0x02,
    // so the second request must carry that byte, with the other bits preserved.
    AvUapiWriteField(handleOf(3, 0x70), 0xF1, 0x10, 4, 0);
    tr = gsv_model_trace();
    ASSERT_EQ(tr.size(), 2u);
    EXPECT_EQ(tr[0].bytes, header(1, 0x70F1, 1, 3));
    want = header(0, 0x70F1, 1, 3);
    want.push_back(0x02);
    EXPECT_EQ(tr[1].bytes, want);
}

TEST_F(GsvBoard, BusIsReselectedOnlyOnAChipChange) {
    Up();
    // The last number is how many selection commands the access may cause. Reads and writes share
    // one remembered selection: after the write to chip 0 a read of it needs none, but a visit to
    // chip 2 makes the next access to chip 0 pay its three again.
    struct Step {
        bool write;
        int chip;
        int commands;
    } steps[] = {
        {true, 0, 3},  {true, 0, 0}, {false, 0, 0},
        {false, 2, 2}, {true, 0, 3}, /* back to chip 0 after a read of chip 2 */
        {true, 6, 2},  {true, 5, 2}, {false, 5, 0},
    };
    uint8_t b = 0;
    // The log position is taken anew for each step, so the count covers one access only.
    for (const Step &s : steps) {
        uint64_t since = sim_log_seq();
        if (s.write)
            AvUapiWriteBytes(handleOf(s.chip, 0x00), 0x10, 1, &b);
        else
            AvUapiReadBytes(handleOf(s.chip, 0x00), 0x10, 1, &b);
        std::vector<std::string> cmds = shellSince(since);
        EXPECT_EQ(int(cmds.size()), s.commands) << s.chip;
        if (s.commands) {
            EXPECT_EQ(cmds, selection(s.chip)) << s.chip;
        }
    }
    // Strict mode makes a misrouted request fail, so zero errors means that the accesses without
    // new selection commands also reached the right chip.
    EXPECT_EQ(gsv_model_stats().errors, 0u);

    /* A new bring-up forgets the selection: chip 0, selected last, is
     * selected again for its start. */
    AvUapiReadBytes(handleOf(0, 0x00), 0x10, 1, &b);
    uint64_t since = sim_log_seq();
    // If the old selection were remembered, the three commands for chip 0 would be missing and the
    // list would have 28 entries instead of 31.
    ASSERT_EQ(GsvInit(), AvOk);
    EXPECT_EQ(shellSince(since), bringUpCommands());
    since = sim_log_seq();
    // Bring-up ends on chip 6, so a first access to chip 5 has to switch.
    AvUapiReadBytes(handleOf(5, 0x00), 0x10, 1, &b);
    EXPECT_EQ(shellSince(since), selection(5));
}

TEST_F(GsvBoard, ServiceServesChipsZeroToSixInTurn) {
    Up();
    /* The inputs' machines wait, detached, in Reset; each output is put in
     * TransmitVideo before its turn (without a sink it leaves it). */
    for (int i = 0; i < 5; i++) {
        *GsvGetPort(uint8_t(i), 0)->PlugRxState = 8;
        *GsvGetPort(uint8_t(i), 0)->RxState = 5;
    }
    // Fourteen calls are two full rotations, so the wrap from chip 6 back to chip 0 is covered as
    // well.
    for (int call = 0; call < 14; call++) {
        int chip = call % 7;
        EXPECT_EQ(GsvGetServiceCounter(), chip) << call;
        // The served output leaves state 11, so both are set again before each call. Clearing the
        // Detached flags likewise leaves exactly one of them to be set, by the input whose turn it
        // is.
        for (int j = 0; j < 2; j++) *GsvGetPort(uint8_t(5 + j), 0)->PlugTxState = 11;
        for (int i = 0; i < 5; i++) GsvGetPort(uint8_t(i), 0)->RxStatus->Detached = 0;
        size_t before = Output().size();
        GsvService();
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(GsvGetPort(uint8_t(i), 0)->RxStatus->Detached, i == chip ? 1 : 0)
                << "call " << call << " input " << i;
        std::string printed = Output().substr(before);
        if (chip >= 5) {
            // Position 0 is required, not just a match: the served output's line must be the first
            // thing printed, so nothing from another chip comes before it.
            EXPECT_EQ(printed.find("tx[" + std::to_string(chip) + "]Set HDMI mode\r\n"), 0u)
                << call;
            EXPECT_NE(printed.find("Port[" + std::to_string(chip) + "][5]: PlugTxReset"),
                      std::string::npos)
                << call;
            EXPECT_EQ(GsvGetCurOutput(), chip - 5);
        } else {
            EXPECT_EQ(printed, "") << call;
            EXPECT_EQ(GsvGetCurInput(), chip);
        }
        Sys_DelayUs(500);
    }
    // 5 and 2 are the first values past the last input and the last output. The current ones keep
    // what the final rotation left, input 4 and output 1.
    GsvSetCurInput(5);
    GsvSetCurOutput(2);
    EXPECT_EQ(GsvGetCurInput(), 4) << "out-of-range chips are not taken";
    EXPECT_EQ(GsvGetCurOutput(), 1);
}

TEST_F(GsvBoard, MissingNodeLeavesTheStackDown) {
    // Each node is made to fail in turn. When a later one is missing, those before it must not
    // stay open either, hence the count of 0 for all three.
    for (int node = 0; node < 3; node++) {
        // The previous round's state is dropped first, so each round starts without a board.
        GsvResetState();
        std::string fault = "open gsv" + std::to_string(node);
        sim_fault_arm("gsv", fault.c_str(), -1);
        uint64_t since = sim_log_seq();
        size_t before = Output().size();
        EXPECT_EQ(GsvInit(), AvError);
        // The fault is lifted as soon as bring-up has failed, so the checks below see the effect
        // of the failed bring-up and not of a node that still cannot be opened.
        sim_fault_arm("gsv", fault.c_str(), 0);
        EXPECT_NE(Output().find("can't open gsv, fd: -1\r\n", before), std::string::npos);
        EXPECT_TRUE(shellSince(since).empty()) << "no board start";
        for (int n = 0; n < 3; n++) EXPECT_EQ(gsv_model_open_count(n), 0) << node << "/" << n;
        EXPECT_FALSE(GsvIsBoardUp());

        uint64_t requests = gsv_model_stats().requests;
        // Two rotations' worth of calls must neither advance the counter nor send a request.
        for (int k = 0; k < 14; k++) GsvService();
        EXPECT_EQ(GsvGetServiceCounter(), 0);
        EXPECT_EQ(gsv_model_stats().requests, requests);
        for (uint8_t i = 0; i < 5; i++) {
            // With the stack down, valid indexes give the same answers as bad ones: 127, zero, a
            // null pointer or AvInvalid. The controls that return nothing must simply come back
            // without ports to act on.
            EXPECT_EQ(GsvGetInputFormat(i), 127);
            EXPECT_EQ(GsvIsInputLocked(i), 0);
            EXPECT_EQ(GsvGetHactive(i), 0);
            EXPECT_EQ(GsvGetRefresh(i), 0);
            EXPECT_EQ(GsvGetAudioInfo(i), nullptr);
            GsvResetRxPlug(i);
            GsvRxPlugEvent(i, 1);
            GsvRxPlugEvent(i, 2);
            GsvRxPlugEvent(i, 3);
            GsvRequestRxHpdToggle(i);
            EXPECT_EQ(GsvUpdateRoute(i), AvInvalid);
        }
        GsvResetTxPlug(0);
        GsvResetTxPlug(1);
        EXPECT_EQ(GsvReadReg(0, 0x20, 0x0C), 0);
        EXPECT_EQ(GsvWriteReg(0, 0x20, 0x0C, 1), AvInvalid);
    }
}

TEST_F(GsvBoard, RepeatedBringUpRebuildsFromScratch) {
    Up();
    AvPort *rx = GsvGetPort(0, 0), *vtx = GsvGetPort(0, 1), *sc = GsvGetPort(0, 3);
    // The state, the lock flag, the plug state, the update mark, the routing and the service
    // counter are all changed first, so each check after the second bring-up has a value that must
    // have been reset.
    rx->RxStatus->EdidState = 5;
    rx->RxStatus->InputLock = 1;
    *rx->PlugRxState = 9;
    vtx->ParallelOut->Update = 0;
    // Slot 3 is put between the input and slot 1, replacing the direct link. The new bring-up must
    // restore that link and leave slot 3 without a source.
    AvKernelConnect(rx, sc, AvConnectVideo);
    AvKernelConnect(sc, vtx, AvConnectVideo);
    for (int k = 0; k < 3; k++) GsvService();

    ASSERT_EQ(GsvInit(), AvOk);
    for (int n = 0; n < 3; n++) EXPECT_EQ(gsv_model_open_count(n), 1) << "earlier nodes closed";
    // The same total as after one bring-up shows that the pool is started over rather than added
    // to.
    EXPECT_EQ(AvUapiPoolUsed(), 2376u);
    // The port pointers were taken before the second bring-up and still serve here, because the
    // port records are reused in place.
    EXPECT_EQ(rx->RxStatus->EdidState, 0u);
    EXPECT_EQ(rx->RxStatus->InputLock, 0);
    EXPECT_EQ(*rx->PlugRxState, 1);
    EXPECT_EQ(vtx->ParallelOut->Update, 1);
    EXPECT_EQ(vtx->VideoSource, rx);
    EXPECT_EQ(sc->VideoSource, nullptr);
    EXPECT_EQ(GsvGetServiceCounter(), 0);
}

TEST_F(GsvBoard, ShortAndRefusedTransfersHandBackZeros) {
    Up();
    uint8_t buf[1100];
    // The lengths sit on either side of the limits: a read may ask for up to 1024 bytes and a
    // write may carry up to 1016. One byte more is refused before anything reaches the bridge.
    struct Case {
        bool write;
        uint16_t len;
        bool sent;
    } cases[] = {
        {false, 1, true}, {false, 1024, true}, {false, 1025, false},
        {true, 1, true},  {true, 1016, true},  {true, 1017, false},
    };
    for (const Case &c : cases) {
        gsv_model_trace_clear();
        // The fill pattern makes it visible that the zero checked below was written by the refused
        // read.
        memset(buf, 0xAB, sizeof buf);
        size_t before = Output().size();
        AvStatus st = c.write ? GsvDevWrite(0xB0, 0x1000, buf, c.len, 2, 1)
                              : GsvDevRead(0xB0, 0x1000, buf, c.len, 2, 1);
        EXPECT_EQ(st, c.sent ? AvOk : AvError) << c.len;
        EXPECT_EQ(gsv_model_trace().size(), c.sent ? 1u : 0u) << c.len;
        // A message is printed exactly when the transfer is refused.
        EXPECT_EQ(Output().size() > before, !c.sent) << c.len;
        if (!c.write && !c.sent) {
            EXPECT_EQ(buf[c.len - 1], 0) << "a refused read reads as zeros";
        }
    }

    /* Leave stale bytes in the bridge buffer, then read short. */
    gsv_model_poke(3, 0x2000, 0xAA);
    gsv_model_poke(3, 0x2001, 0xBB);
    gsv_model_poke(3, 0x2002, 0xCC);
    gsv_model_poke(3, 0x2003, 0xDD);
    uint8_t v[4];
    AvUapiReadBytes(handleOf(3, 0x20), 0x00, 4, v);
    // The registers now hold 11 22 33 44, while the earlier read brought back AA BB CC DD. The two
    // sets differ, so stale bytes can be told from fresh ones.
    for (int k = 0; k < 4; k++) gsv_model_poke(3, uint16_t(0x2000 + k), uint8_t(0x11 * (k + 1)));
    sim_fault_arm("gsv", "short 3", 1);
    size_t before = Output().size();
    AvUapiReadBytes(handleOf(3, 0x20), 0x00, 4, v);
    // Only two of the four bytes arrive. The rest must be zero, not the CC DD of the previous
    // transfer.
    EXPECT_EQ(std::vector<uint8_t>(v, v + 4), (std::vector<uint8_t>{0x11, 0x22, 0, 0}));
    EXPECT_NE(Output().find("gsv read short: chip 3 reg 2000 2 of 4 bytes\r\n", before),
              std::string::npos);

    /* A chip held in reset answers nothing. */
    sim_world_command("gpio 99 0");
    AvUapiReadBytes(handleOf(3, 0x20), 0x00, 4, v);
    EXPECT_EQ(std::vector<uint8_t>(v, v + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    before = Output().size();
    AvUapiWriteBytes(handleOf(3, 0x20), 0x00, 4, v);
    EXPECT_NE(Output().find("gsv write failed: chip 3 reg 2000\r\n", before), std::string::npos);

    /* An index outside the topology selects nothing and sends nothing. */
    gsv_model_trace_clear();
    // The selection is noted before the bad index, so that a failed attempt can be shown to leave
    // it alone.
    int selected = GsvGetSelectedChip();
    EXPECT_EQ(GsvSelectDevice(7), -1);
    EXPECT_NE(Output().find("qelt valid index\r\n"), std::string::npos);
    EXPECT_EQ(GsvGetSelectedChip(), selected);
    // Chip 9 is outside the topology, so the write ends in an error and the trace stays empty.
    EXPECT_EQ(GsvDevWrite(0xB0, 0x1000, v, 1, 9, 1), AvError);
    EXPECT_TRUE(gsv_model_trace().empty());
}

} // namespace
