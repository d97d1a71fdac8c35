/*
 * The settings store (see settings.h).
 *
 * Records are raw byte images: a file is read straight into its buffer and
 * judged by its size and its markers. A file that fails them is replaced
 * by the defaults applied over whatever the buffer holds, so bytes no
 * default names keep the file's values. A file longer than its record is
 * read only up to the record's size; a shorter one is damaged even where
 * its markers happen to be right, since every field it lacks would read
 * as whatever the buffer held.
 *
 * The buffers are static rather than allocated: they live for the whole
 * program, and start-up only has to zero them once.
 */
#include "core/settings.h"

#include "core/file.h"
#include "core/key_led_keys.h"
#include "core/sys_time.h"
#include "core/user_defaults.h"

#include <cstdio>
#include <cstring>

static bool s_allocated;
static UserSetting s_user;
static UserSetting s_user_backup;
static ViewSetting s_view;        /* the working preview bus */
static ViewSetting s_view_buffer; /* staging copy of the view files */
static KeyLedSetting s_key_led;
static UserPref s_user_pref;
static DevInfo s_dev_info;

void Settings_ResetState() {
    s_allocated = false;
    memset(&s_user, 0, sizeof s_user);
    memset(&s_user_backup, 0, sizeof s_user_backup);
    memset(&s_view, 0, sizeof s_view);
    memset(&s_view_buffer, 0, sizeof s_view_buffer);
    memset(&s_key_led, 0, sizeof s_key_led);
    memset(&s_user_pref, 0, sizeof s_user_pref);
    memset(&s_dev_info, 0, sizeof s_dev_info);
}

void AllocSettingBuffers() {
    if (s_allocated) return;
    memset(&s_view_buffer, 0, sizeof s_view_buffer);
    memset(&s_user_backup, 0, sizeof s_user_backup);
    memset(&s_view, 0, sizeof s_view);
    memset(&s_user, 0, sizeof s_user);
    memset(&s_key_led, 0, sizeof s_key_led);
    s_allocated = true;
}

UserSetting *GetUserSetting() {
    return &s_user;
}

UserSetting *GetUserSettingBackup() {
    if (s_user_backup.headMarker != USER_SETTING_HEAD_MARKER) s_user_backup = s_user;
    return &s_user_backup;
}

ViewSetting *GetViewSetting() {
    if (s_view.marker != VIEW_SETTING_MARKER) ResetViewSetting();
    return &s_view;
}

void ResetViewSetting() {
    s_view = s_user.userView;
    s_view.marker = VIEW_SETTING_MARKER;
}

ViewSetting *GetViewBuffer() {
    return &s_view_buffer;
}

UserPref *GetUserPref() {
    return &s_user_pref;
}

uint8_t GetUserPrefOption() {
    return s_user_pref.hostOption;
}

DevInfo *GetDevInfo() {
    return &s_dev_info;
}

KeyLedSetting *GetKeyLedSetting() {
    return &s_key_led;
}

uint16_t GetOutputWidth() {
    return s_user.output[0].timing.width;
}

uint16_t GetOutputHeight() {
    return s_user.output[0].timing.height;
}

/* The view image and the bus windows, for the modules that read them
 * without the video engine. */
void View_StoreToUserSetting() {
    GetUserSetting()->userView = *GetViewSetting();
}

void View_StoreAudioToUserSetting() {
    GetUserSetting()->userView.audio = GetViewSetting()->audio;
}

LayerSetting *Live_GetPgmWindow(int i) {
    if (i < 0 || i >= WINDOW_COUNT) i = 0;
    return &GetUserSetting()->pgmLayer[i];
}

LayerSetting *Live_GetPvwWindow(int i) {
    if (i < 0 || i >= WINDOW_COUNT) i = 0;
    return &GetViewSetting()->pvwLayer[i];
}

/* The HDMI stack reads the byte from its service thread while the main
 * thread may change it: one byte, moved whole. */
uint8_t Output_GetHdmiMode(int o) {
    if (o != 1) o = 0;
    return __atomic_load_n(&s_user.outputPort[o].hdmiMode, __ATOMIC_RELAXED);
}

void Output_StoreHdmiMode(int o, uint8_t mode) {
    if (o != 0 && o != 1) return;
    __atomic_store_n(&s_user.outputPort[o].hdmiMode, mode, __ATOMIC_RELAXED);
}

void LoadAllSettings() {
    AllocSettingBuffers();
    LoadUserPref();
    LoadDevInfo();
    LoadUserSetting(0);
    LoadKeyLedSetting();
}

/* True when the whole record came from the file. */
static bool readWhole(const char *name, void *record, uint32_t size) {
    return File_ReadData(name, record, size) == size;
}

/* ---- UserSetting --------------------------------------------------- */

static void userSettingName(int n, char *name, size_t len) {
    snprintf(name, len, "save%d.sav", n);
}

static bool userSettingValid() {
    return s_user.headMarker == USER_SETTING_HEAD_MARKER &&
           s_user.tailMarker == USER_SETTING_TAIL_MARKER;
}

void LoadUserSetting(int n) {
    char name[32];
    userSettingName(n, name, sizeof name);
    bool valid = false;
    for (int attempt = 0; attempt < 2 && !valid; attempt++) {
        valid = readWhole(name, &s_user, sizeof s_user) && userSettingValid();
    }
    if (!valid) {
        printf("reset user save\r\n");
        SetDefaultUserSetting();
        WriteUserSettingFile(n);
    }
    s_user_backup = s_user;
}

int WriteUserSettingFile(int n) {
    char name[32];
    userSettingName(n, name, sizeof name);
    printf("save %s\n", name);
    return File_WriteData(name, &s_user, sizeof s_user);
}

int SaveUserSetting(int n) {
    if (!WriteUserSettingFile(n)) return 0;
    s_user_backup = s_user;
    return 1;
}

/* ---- UserPref ------------------------------------------------------ */

static const char kUserPrefFile[] = "UserPref.sav";

void LoadUserPref() {
    bool whole = readWhole(kUserPrefFile, &s_user_pref, sizeof s_user_pref);
    if (!whole || s_user_pref.identifier != USER_PREF_ID) {
        printf("UserPref ID = 0x%x\r\n", unsigned(s_user_pref.identifier));
        ResetUserPref();
        printf("reset userPref\r\n");
        SaveUserPref();
    }
}

int SaveUserPref() {
    return File_WriteData(kUserPrefFile, &s_user_pref, sizeof s_user_pref);
}

static void setAddress(uint8_t *dst, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
    dst[3] = d;
}

void ResetUserPref() {
    UserPref &p = s_user_pref;
    p.identifier = USER_PREF_ID;
    if (p.hostOption > 1) p.hostOption = 0;
    if (p.spareOption > 1) p.spareOption = 1;
    p.autosavePeriod = 2000;
    p.spare8 = 1;
    p.dhcp = 1;
    setAddress(p.ip, 192, 168, 0, 100);
    setAddress(p.gateway, 192, 168, 0, 1);
    setAddress(p.netmask, 255, 255, 255, 0);
    setAddress(p.dns1, 1, 1, 1, 1); /* public resolvers */
    setAddress(p.dns2, 8, 8, 8, 8);
    /* The MAC address (30..35) and byte 38 are kept. */
    p.spare36 = 0;
    p.spare37 = 0;
    p.flag39 = 0;
    p.value40 = 0;
    p.spare41 = 0;
    for (int i = 0; i < 8; i++) p.sequence[i] = uint8_t(i);
    p.fanAuto = 1;
    p.fanLevel = 1;
}

/* ---- DevInfo ------------------------------------------------------- */

void LoadDevInfo() {
    bool whole = readWhole("DevInfo.sav", &s_dev_info, sizeof s_dev_info);
    if (whole && s_dev_info.identifier == DEV_INFO_ID && s_dev_info.check == DEV_INFO_CHECK) return;
    Sys_DelayMs(30);
    printf("Device ID = 0x%x\r\n", unsigned(s_dev_info.identifier));
    ResetDevInfo();
    printf("reset Device info\r\n");
}

void ResetDevInfo() {
    s_dev_info.identifier = DEV_INFO_ID;
    s_dev_info.byte8 = 0;
    s_dev_info.check = DEV_INFO_CHECK;
}

/* ---- KeyLedSetting ------------------------------------------------- */

static const char kKeyLedFile[] = "KeyLedSetting.sav";

void LoadKeyLedSetting() {
    for (int attempt = 0; attempt < 2; attempt++) {
        if (readWhole(kKeyLedFile, &s_key_led, sizeof s_key_led) &&
            s_key_led.headMarker == KEY_LED_HEAD_MARKER &&
            s_key_led.tailMarker == KEY_LED_TAIL_MARKER)
            return;
    }
    printf("reset key led setting save\r\n");
    ResetKeyLedSetting();
}

int SaveKeyLedSetting() {
    return File_WriteData(kKeyLedFile, &s_key_led, sizeof s_key_led);
}

void ResetKeyLedSetting() {
    s_key_led.headMarker = KEY_LED_HEAD_MARKER;
    s_key_led.tailMarker = KEY_LED_TAIL_MARKER;
    keyLedFactoryReset();
    SaveKeyLedSetting();
}

/* ---- Service test file --------------------------------------------- */

static void testFileName(char *name, size_t len) {
    snprintf(name, len, "test_%d.txt", 0);
}

int WriteTestFile(const uint8_t *buf, uint32_t length) {
    char name[16];
    testFileName(name, sizeof name);
    return File_WriteData(name, buf, length);
}

uint32_t ReadTestFile(uint8_t *buf, uint32_t length) {
    char name[16];
    testFileName(name, sizeof name);
    return File_ReadData(name, buf, length);
}

int WriteTestFileRange(const uint8_t *buf, uint32_t offset, uint32_t size) {
    char name[16];
    testFileName(name, sizeof name);
    return File_WriteDataAt(name, buf + offset, offset, size);
}
