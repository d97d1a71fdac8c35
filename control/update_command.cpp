/*
 * Command 154; see update_command.h.
 *
 * Block n carries container bytes n * 1024 on, so a block fed twice or out
 * of turn would shift the rest of the image. Only the block after the last
 * one fed is fed; an earlier one (a late or repeated datagram) is answered
 * as the update stands, and one that skips ahead is refused, so the host
 * sends the missing one. While the first image's blocks come, the answer
 * goes out before the block is written, so the host's next block travels
 * while this one is written; the block that ends the first image, and every
 * one after it, is answered after its write, so that a failure in the last
 * block is heard too.
 */
#include "control/update_command.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "control/panel_link.h"
#include "core/fpga.h"
#include "core/update.h"

#include <cstdio>

namespace {

enum : uint32_t { PAYLOAD_TRIES = 1500 };

uint8_t s_block[UPDATE_BLOCK];
uint8_t s_channel = CONTROL_NO_CHANNEL;
bool s_started;       /* a block 0 has come */
uint16_t s_lastFed;   /* number of the last block fed */
uint32_t s_firstSize; /* payload size in the container's first header */

void answerStatus() {
    sendAckOrNak(Update_GetStatus() == UPDATE_OK ? CONTROL_ACK : CONTROL_NAK);
}

void reply(uint8_t b4, uint8_t b5, uint8_t b6) {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_INDEX] = b4;
    answer[CF_VALUE_LO] = b5;
    answer[CF_VALUE_HI] = b6;
    sendReply();
}

void replyVersion() {
    const uint8_t *r = Control_GetRequest();
    switch (r[CF_INDEX]) {
    case 0:
    case 20: reply(r[CF_INDEX], 2, 29); break; /* firmware 2.29 */
    case 1: {
        uint32_t v = Panel_GetVersion(0);
        printf("input vesion = 0x%x\r\n", unsigned(v));
        reply(r[CF_INDEX], uint8_t(v), uint8_t(v >> 8));
        break;
    }
    default: reply(r[CF_INDEX], r[CF_VALUE_LO], r[CF_VALUE_HI]); break;
    }
}

} // namespace

void Update_HandleUpgradeCommand() {
    const uint8_t *r = Control_GetRequest();
    switch (r[CF_SUB]) {
    case 16: reply(0, 0, 0); break;
    case 32:
        Update_OnPrepare();
        sendAck();
        break;
    case 160:
    case 162: Update_ReceiveBlock(); break;
    case 161:
    case 163:
    case 169: reply(r[CF_INDEX], 4, 0); break;
    case 168: break;
    case 177: replyVersion(); break;
    case 179:
        FPGA_PollVersion(20);
        reply(r[CF_INDEX], FPGA_GetVersionMajor(), FPGA_GetVersionMinor());
        break;
    default: sendNak(); break;
    }
}

void Update_OnPrepare() {}

void Update_ReceiveBlock() {
    const uint8_t *r = Control_GetRequest();
    uint16_t n = uint16_t(r[CF_VALUE_LO] | r[CF_VALUE_HI] << 8);
    s_channel = Control_GetCurrentChannel();
    uint32_t got = readPayloadChecked(s_block, UPDATE_BLOCK, PAYLOAD_TRIES);
    if (got != UPDATE_BLOCK) {
        sendNak();
        printf("<F:receive  %d data from pc fail>\r\n", int(got));
        return;
    }
    if (n == 0) {
        s_started = true;
        s_lastFed = 0;
        uint8_t deviceId;
        Update_ParseHeader(s_block, &s_firstSize, &deviceId);
        Update_Reset();
        Update_Feed(s_block, UPDATE_BLOCK);
        answerStatus();
        return;
    }
    if (!s_started || n > s_lastFed + 1) {
        sendNak();
        printf("update block %d refused: block %d is next\r\n", int(n),
               s_started ? int(s_lastFed) + 1 : 0);
        return;
    }
    if (n <= s_lastFed) { /* late or repeated: fed once already */
        answerStatus();
        return;
    }
    bool early = (uint64_t(n) + 1) * UPDATE_BLOCK < uint64_t(s_firstSize) + UPDATE_HEADER;
    if (early) answerStatus();
    Update_Feed(s_block, UPDATE_BLOCK);
    s_lastFed = n;
    if (!early) answerStatus();
}

uint8_t Update_GetChannel() {
    return s_channel;
}

void Update_ResetCommandState() {
    s_channel = CONTROL_NO_CHANNEL;
    s_started = false;
    s_lastFed = 0;
    s_firstSize = 0;
}
