/*
 * Start-up, the main loop's turn, power and board state.
 *
 * Everything of mixcore but the receive threads and the HDMI service thread
 * runs on the main thread that this module drives. Start-up and power-on
 * run their steps in a fixed order because later steps rely on earlier ones
 * (the key map needs the board version, the HDMI bring-up needs the stored
 * state applied); the power-on sequence runs again after every off/on.
 */
#include "core/sys.h"

#include "board/board.h"
#include "control/audio_mix.h"
#include "control/channels.h"
#include "control/udp_server.h"
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "core/fan.h"
#include "core/file.h"
#include "core/fpga.h"
#include "core/serial.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "core/user_defaults.h"
#include "core/view_files.h"
#include "hdmi/gsv_api.h"
#include "video/input_detect.h"
#include "video/input_service.h"
#include "video/multiview.h"
#include "video/output_format.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>

static uint8_t s_power_state = 0xFF; /* not yet set */
static uint32_t s_power_on_time;
static uint32_t s_activity_time;
static std::atomic<uint32_t> s_busy{0};
static uint32_t s_factory_reset_done;
static uint32_t s_main_board_version = 1;
static uint32_t s_audio_board_version = 0;
static pthread_mutex_t s_device_lock = PTHREAD_MUTEX_INITIALIZER;

void Sys_ResetState() {
    s_power_state = 0xFF;
    s_power_on_time = 0;
    s_activity_time = 0;
    s_busy = 0;
    s_factory_reset_done = 0;
    s_main_board_version = 1;
    s_audio_board_version = 0;
}

void Sys_MarkPoweredOn() {
    s_power_state = 1;
    s_power_on_time = Sys_GetTickMs();
}

/* Reads one byte of a board-version GPIO; 0 when it cannot be read. */
static int readVersionGpio(const char *path, const char *fail_msg, char *byte) {
    /* A planted link or FIFO in sysfs's place must not stall start-up. */
    int fd = File_OpenRegular(path, O_RDONLY);
    if (fd < 0) {
        printf("%s\r\n", fail_msg);
        return 0;
    }
    int ok = board_read(fd, byte, 1) == 1;
    board_close(fd);
    return ok;
}

void checkBoardVersion() {
    char c;
    if (readVersionGpio("/sys/class/gpio/gpio40/value", "checkBoardVersion fail", &c)) {
        printf("checkBoardVersion value =%c\r\n", c);
        SetMainBoardVersion(uint32_t(c - '0'));
    }
}

void checkAudioBoardVersion() {
    char c;
    if (readVersionGpio("/sys/class/gpio/gpio39/value", "checkAudioBoardVersion fail", &c)) {
        printf("checkAudioBoardVersion value =%c\r\n", c);
        SetAudioBoardVersion(uint32_t(c - '0'));
    }
}

void SetMainBoardVersion(uint32_t v) {
    s_main_board_version = v;
    printf("SetMainBoardVersion: %d\r\n", int(v));
}
uint32_t GetMainBoardVersion() {
    return s_main_board_version;
}

void SetAudioBoardVersion(uint32_t v) {
    s_audio_board_version = v;
    printf("SetAudioBoardVersion: %d\r\n", int(v));
}
uint32_t GetAudioBoardVersion() {
    return s_audio_board_version;
}

void Sys_Init() {
    checkBoardVersion();
    checkAudioBoardVersion();
    FPGA_Init();
    File_InitDataDir();
    initControlChannels();
    Panel_Init();
    UARTInit(0);
    UARTInit(1);
    udp_server_init();
    LoadAllSettings();
    Panel_InitKeyMap();
}

void Sys_MainLoopTurn() {
    pollControlChannels();
    Panel_Poll();
    Timer_Poll();
    Panel_ProcessKeys();
    Sys_PeriodicTasks();
    Sys_DelayMs(5);
}

void Sys_PowerOn() {
    s_power_on_time = 0;
    if (s_power_state != 1) {
        Sys_StartPowerOn();
        s_power_state = 1;
        printf("Power ON %d\r\n", int(Sys_GetTickMs()));
    }
}

void Sys_PowerOff() {
    if (s_power_state != 0) {
        s_power_state = 0;
        s_power_on_time = 0;
        printf("Power OFF\r\n");
    }
}

int Sys_IsPowerOn() {
    return s_power_state == 1;
}

int Sys_IsPowerOnFor(uint32_t ms) {
    return s_power_state == 1 && s_power_on_time != 0 && Sys_IsElapsed(s_power_on_time, ms);
}

void Sys_StartPowerOn() {
    Fan_UpdateSpeed(0);
    Output_InitClock(0);
    PowerOnSetup();
    Input_StartReceiverThread();
    s_power_on_time = Sys_GetTickMs();
}

void PowerOnSetup() {
    printf("PowerOnSetup\r\n");
    Audio_PowerOnSetup();
    Output_SwitchFormat(0, Output_GetFormat(0));
    Multiview_Init();
}

void Sys_FactoryReset() {
    ResetUserPref();
    SaveUserPref();
    SetDefaultUserSetting();
    GetUserSetting()->firstChromaAfterReset = 1;
    DeleteAllViewSettings();
    SaveUserSetting(0);
    ResetKeyLedSetting();
    s_factory_reset_done = 1;
}

int Sys_IsFactoryResetDone() {
    return int(s_factory_reset_done);
}

void Sys_SetBusy(uint32_t flag) {
    s_busy.store(flag, std::memory_order_release);
}
uint32_t Sys_IsBusy() {
    return s_busy.load(std::memory_order_acquire);
}

void Sys_MarkActivity() {
    s_activity_time = Sys_GetTickMs();
}

int Sys_IsIdleFor(uint32_t ms) {
    return Sys_IsElapsed(s_activity_time, ms);
}

int Sys_IsUserActive() {
    if (!Sys_IsElapsed(s_activity_time, 2000)) return 1;
    Sys_SetBusy(0);
    return 0;
}

void Sys_PeriodicTasks() {
    Input_PollDetection();
    Audio_Poll();
    Fan_Process();
}

void Sys_ReplugInput5() {
    GsvResetRxPlug(4);
}

void Sys_LockDeviceAccess() {
    pthread_mutex_lock(&s_device_lock);
}
void Sys_UnlockDeviceAccess() {
    pthread_mutex_unlock(&s_device_lock);
}
