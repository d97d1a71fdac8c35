/*
 * The video-follows-audio block; see vfa.h. Block layout: nine 5-byte
 * entries (level source, threshold, view, spare, enable), then the detect
 * time, the hold time and the third time (u32 big-endian each), then the
 * silence view, the common view, their two switches, the spare switch and
 * the main switch.
 */
#include "core/vfa.h"

#include "core/byte_order.h"
#include "core/records.h"
#include "core/settings.h"

namespace {

enum {
    kEntryBytes = 5,
    kDetectAt = AUDIO_SOURCE_COUNT * kEntryBytes, /* 45 */
    kHoldAt = kDetectAt + 4,
    kThirdTimeAt = kHoldAt + 4,
    kSwitchesAt = kThirdTimeAt + 4, /* 57 */
};
static_assert(kSwitchesAt + 6 == VFA_BLOCK_DATA, "");

/* The switch bytes in block order. */
uint8_t *switchField(UserSetting &u, int k) {
    uint8_t *fields[6] = {&u.vfaSilenceView,  &u.vfaCommonView, &u.vfaSilenceViewOn,
                          &u.vfaCommonViewOn, &u.vfaHost2937,   &u.vfaOn};
    return fields[k];
}

} // namespace

void Vfa_FillBlock(uint8_t out[VFA_BLOCK_DATA]) {
    UserSetting &u = *GetUserSetting();
    for (int s = 0; s < AUDIO_SOURCE_COUNT; s++) {
        const VfaInputSetting &v = u.vfaInput[s];
        uint8_t *e = out + s * kEntryBytes;
        e[0] = v.levelSource;
        e[1] = v.threshold;
        e[2] = v.view;
        e[3] = v.spare4;
        e[4] = v.enable;
    }
    putBe32(out + kDetectAt, u.vfaDetectMs);
    putBe32(out + kHoldAt, u.vfaHoldMs);
    putBe32(out + kThirdTimeAt, u.vfaHost2956);
    for (int k = 0; k < 6; k++) out[kSwitchesAt + k] = *switchField(u, k);
}

void Vfa_StoreBlock(const uint8_t in[VFA_BLOCK_DATA]) {
    UserSetting &u = *GetUserSetting();
    for (int s = 0; s < AUDIO_SOURCE_COUNT; s++) {
        VfaInputSetting &v = u.vfaInput[s];
        const uint8_t *e = in + s * kEntryBytes;
        v.levelSource = e[0];
        v.threshold = e[1];
        v.view = e[2];
        v.spare4 = e[3];
        v.enable = e[4];
    }
    u.vfaDetectMs = getBe32(in + kDetectAt);
    u.vfaHoldMs = getBe32(in + kHoldAt);
    u.vfaHost2956 = getBe32(in + kThirdTimeAt);
    for (int k = 0; k < 6; k++) *switchField(u, k) = in[kSwitchesAt + k];
}
