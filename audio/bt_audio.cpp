/*
 * The Bluetooth module's sequences over its stored settings; see
 * bt_audio.h. The module is driven only from the power-on set-up, command
 * handlers and one-shot timers, all on the main thread; nothing polls it.
 */
#include "audio/bt_audio.h"

#include "audio/bt_module.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "core/user_defaults.h"

#include <cstdio>
#include <cstring>

namespace {

// Holds 1 until the first complete status reading replaces it.
uint8_t s_a2dp_state = 1;

char *storedName() {
    return GetUserSetting()->btName;
}

} // namespace

void Audio_BtInstall() {
    SetDefaultAudioHook(Audio_BtRestore);
}

// The name is sent only when the module reports a different one, so an ordinary power-on skips the
// rename. The status is read later from a one-shot timer, after the enable request has gone out.
void Audio_BtPowerOn() {
    BT_CheckI2sConfig();
    Sys_DelayMs(50);
    if (Audio_BtNameDiffers(storedName())) {
        printf("power on set bt name=%s\r\n", storedName());
        Audio_BtSetName(storedName());
    }
    Audio_BtSetEnable(GetUserSetting()->btEnable != 0);
    Timer_Start(Audio_BtReadStatus, BT_STATUS_DELAY_MS);
}

// Returns 1 for different and 0 for equal. The buffer starts zeroed, so if no name is filled in,
// any non-empty stored name counts as different.
int Audio_BtNameDiffers(const char *name) {
    char buf[35] = {};
    BT_GetName(buf);
    int result = strcmp(buf, name);
    printf("compare bt name buf=%s,usr=%s,result=%d\r\n", buf, name, result);
    return result != 0;
}

// An incomplete reading is dropped whole and the previous A2DP state stays; the state is the fifth
// value, v[4].
void Audio_BtReadStatus() {
    uint8_t v[BT_STATUS_VALUES];
    if (BT_GetStatus(v) != BT_STATUS_VALUES) return;
    printf("+STAT=%d,%d,%d,%d,%d,%d,%d,%d", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    Audio_BtSetA2dpState(v[4]);
}

int Audio_BtGetEnable() {
    return GetUserSetting()->btEnable;
}

// The setting is stored before anything is sent, because the delayed Audio_BtApplyEnable reads it
// when the timer fires. Switching off disconnects at once and disables after BT_DISABLE_DELAY_MS;
// switching on again in between cancels that timer.
void Audio_BtSetEnable(int on) {
    GetUserSetting()->btEnable = uint8_t(on);
    if (on) {
        Timer_Cancel(Audio_BtApplyEnable);
        BT_SetEnable(1);
    } else {
        BT_Disconnect();
        Timer_Start(Audio_BtApplyEnable, BT_DISABLE_DELAY_MS);
    }
}

void Audio_BtApplyEnable() {
    BT_SetEnable(GetUserSetting()->btEnable != 0);
}

// The out buffer needs BT_NAME_STORE_MAX + 1 bytes, as the terminator goes after a full-length
// copy. The module is asked only when no name is stored.
void Audio_BtGetName(char *out) {
    printf("get Bt name=%s\r\n", storedName());
    if (storedName()[0]) {
        memcpy(out, storedName(), BT_NAME_STORE_MAX);
        out[BT_NAME_STORE_MAX] = 0;
    } else {
        BT_GetName(out);
    }
}

// A refused name changes nothing. An accepted one is cut to BT_NAME_STORE_MAX bytes and stays
// stored whatever BT_SetName returns.
int Audio_BtSetName(const char *name) {
    if (!BT_IsSafeName(name)) {
        printf("bt name refused: control characters or a comma\r\n");
        return -1;
    }
    /* name may be btName itself. */
    char cut[BT_NAME_STORE_MAX + 1] = {};
    memcpy(cut, name, strnlen(name, BT_NAME_STORE_MAX));
    // Clearing the whole field first leaves no tail of a longer old name behind.
    memset(storedName(), 0, sizeof GetUserSetting()->btName);
    memcpy(storedName(), cut, sizeof cut);
    return BT_SetName(cut, 0);
}

void Audio_BtPair(int on) {
    BT_Disconnect();
    Sys_DelayMs(50);
    BT_Pair(on != 0);
}

void Audio_BtReboot() {
    BT_Reboot();
}

// Sends the stored name after the restore, then reads the name back so that the settings hold what
// the module actually reports.
void Audio_BtRestore() {
    BT_Restore();
    Sys_DelayMs(50);
    BT_CheckI2sConfig();
    BT_SetName(storedName(), 1);
    Sys_DelayMs(100);
    char reported[BT_NAME_STORE_MAX] = {};
    BT_GetName(reported);
    /* A module that did not answer must not wipe the stored name: the next
     * power-on would rename the module to nothing. */
    if (reported[0]) {
        memset(storedName(), 0, sizeof GetUserSetting()->btName);
        memcpy(storedName(), reported, sizeof reported);
    }
}

uint8_t Audio_BtGetA2dpState() {
    return s_a2dp_state;
}

void Audio_BtSetA2dpState(uint8_t v) {
    s_a2dp_state = v;
    printf("BT A2DPSTAT=%d\r\n", v);
}

// Wire bytes carry no terminator; the zeroed buffer, one byte longer than the limit, supplies it.
// Too long a name is refused before the copy, while one that fits may still be cut by
// Audio_BtSetName.
int Audio_BtNameFromWire(const uint8_t *data, uint32_t n) {
    if (n > BT_NAME_WIRE_MAX) return -1;
    char name[BT_NAME_WIRE_MAX + 1] = {};
    memcpy(name, data, n);
    printf("f0 set bt name=%s\r\n", name);
    return Audio_BtSetName(name);
}

// Writes no terminator, so the returned length is the only end mark. A 12-byte name with cap 10
// yields its first 10 bytes and returns 10.
uint32_t Audio_BtNameToWire(uint8_t *out, uint32_t cap) {
    char name[BT_NAME_STORE_MAX + 1] = {};
    Audio_BtGetName(name);
    uint32_t len = uint32_t(strlen(name));
    if (len > cap) len = cap;
    memcpy(out, name, len);
    printf("f1 get bt name=%s,len =%d\r\n", name, int(len));
    return len;
}

void Audio_BtResetState() {
    s_a2dp_state = 1;
}
