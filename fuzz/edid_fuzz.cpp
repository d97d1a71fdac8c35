/*
 * Fuzz harness of the sink EDID path: an arbitrary 512-byte buffer (the
 * input, cut or zero-padded) is what the transmitter's read hands an HDMI
 * output. It runs through the output's EDID step, the sink-EDID event with
 * its decode into SinkCaps, and the block and address searches; a second
 * pass makes both checksums hold first, so the extension's data blocks are
 * walked as well.
 */
#include "fuzz/fuzz_board.h"
#include "hdmi/av_edid_sink.h"
#include "hdmi/av_pool.h"
#include "hdmi/gsv_board.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static uint8_t s_edid[AvSinkEdidBytes];

static AvStatus fuzzRead(AvPort *, uint8_t *buf, uint16_t len) {
    memcpy(buf, s_edid, len < sizeof s_edid ? len : sizeof s_edid);
    return AvOk;
}

static void runPath(AvPort *tx) {
    AvTxStatus *t = tx->TxStatus;
    t->EdidState = 0;
    t->HpdState = 1;
    t->EdidSum0 = uint8_t(~s_edid[127]);
    AvActSinkEdidRead(tx);
    AvSinkEdid s;
    AvEdidDecodeSink(s_edid, &s);
    if (s.VicCount > AvSinkVicMax || s.SadCount > AvSinkSadMax) abort();
    static const uint8_t kSearches[][2] = {{1, 0}, {2, 0}, {3, 0}, {3, 1},  {4, 0},
                                           {7, 0}, {7, 5}, {7, 6}, {7, 14}, {7, 15}};
    for (const uint8_t *q : kSearches) {
        uint32_t r = AvEdidFindBlock(s_edid, q[0], q[1]);
        if (r && ((r >> 8) < 132 || (r >> 8) + 1 + (r & 0xFF) > 255)) abort();
    }
    uint8_t spa[2];
    uint32_t at = AvEdidFindSpa(s_edid, spa);
    if (at != 1 && (at < 136 || at > 254)) abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_Start();
    if (!freopen("/dev/null", "w", stdout)) abort();
    if (GsvInit() != AvOk) abort();
    AvEdidSetSinkReader(fuzzRead);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    AvPort *tx = GsvGetPort(5, GsvSlotHdmiTx);
    memset(s_edid, 0, sizeof s_edid);
    memcpy(s_edid, data, size < sizeof s_edid ? size : sizeof s_edid);
    runPath(tx);
    AvUapiCheckSum(s_edid, 128, 127);
    AvUapiCheckSum(s_edid + 128, 128, 127);
    runPath(tx);
    return 0;
}
