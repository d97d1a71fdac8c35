/*
 * Fuzz harness of the long write's receive path: a 240 frame from a UDP
 * peer followed by an arbitrary payload, through IsrReceiveBuffer, the
 * poll, the dispatcher and the payload read, into the record layouts, with
 * the board powered on once and put back before each input (virtual
 * clock: the payload read's waits cost nothing).
 *
 * Input: a flags byte, the sub-command, the index, L (two bytes, low
 * first), then the payload. Flags bit 0 appends the payload's correct sum;
 * bit 1 announces L from the input instead of the length sent; bit 2 picks
 * the sub-command from the rows the long write has; bit 3 follows the write
 * with a long read of the same sub-command and index.
 *
 * A write that must be refused (L outside 2..4096, fewer bytes than L, a
 * wrong sum) must answer NAK and leave the settings as they were.
 */
#include "control/answers.h"
#include "control/channels.h"
#include "core/records.h"
#include "core/settings.h"
#include "fuzz/fuzz_board.h"
#include "sim/sim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const uint8_t kSubs[] = {1, 9, 11, 15, 16, 17, 21, 22, 28, 36, 37, 66, 68, 69, 81, 244, 245};
const uint64_t kPeer = uint64_t(40000) << 32 | 0x0100007Fu;

std::string frameText(uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6) {
    const uint8_t b[7] = {0, 1, b2, b3, b4, b5, b6};
    uint32_t sum = 0;
    for (uint8_t v : b) sum += v;
    char text[20];
    snprintf(text, sizeof text, "<T%02x%02x%02x%02x%02x%02x%02x%02x>", b[0], b[1], b[2], b[3], b[4],
             b[5], b[6], unsigned(sum & 255));
    return text;
}

void deliver(const std::string &bytes) {
    IsrReceiveBuffer(CHANNEL_UDP, kPeer, reinterpret_cast<const uint8_t *>(bytes.data()),
                     uint32_t(bytes.size()));
    sim_cost_us(1);
    pollControlChannels();
}

bool answeredNak() {
    return strncmp(Control_GetAnswerText() + 8, "ffffffff", 8) == 0;
}

UserSetting s_user;
ViewSetting s_view;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 5) return 0;
    FuzzBoard_ResetInput();
    const uint8_t flags = data[0];
    const uint8_t sub = flags & 4 ? kSubs[data[1] % sizeof kSubs] : data[1];
    const uint8_t index = data[2];
    std::string payload(reinterpret_cast<const char *>(data) + 5, size - 5);
    if (flags & 1) {
        uint32_t sum = 0;
        for (char c : payload) sum += uint8_t(c);
        payload += char(uint8_t(sum));
    }
    const uint32_t length = flags & 2 ? uint32_t(data[3] | data[4] << 8) : uint32_t(payload.size());

    bool refused = length < 2 || length > 4096 || payload.size() < length;
    if (!refused) {
        uint32_t sum = 0;
        for (uint32_t i = 0; i + 1 < length; i++) sum += uint8_t(payload[i]);
        refused = uint8_t(sum) != uint8_t(payload[length - 1]);
    }
    /* Bytes past the payload, or a payload never taken, reach the frame
     * parser: only without a "<" can they not be a request of their own. */
    const bool plain = payload.find('<') == std::string::npos;
    memcpy(&s_user, GetUserSetting(), sizeof s_user);
    memcpy(&s_view, GetViewSetting(), sizeof s_view);

    deliver(frameText(240, sub, index, uint8_t(length), uint8_t(length >> 8)) + payload);
    if (refused && plain) {
        if (!answeredNak()) abort();
        if (memcmp(&s_user, GetUserSetting(), sizeof s_user) != 0) abort();
        if (memcmp(&s_view, GetViewSetting(), sizeof s_view) != 0) abort();
    }
    if (flags & 8) deliver(frameText(241, sub, index, data[3], data[4]));
    return 0;
}
