/*
 * Power and board state.
 *
 * Power state, power-on time, activity time and the board versions are
 * main-thread state; the busy flag is read by the serial receive thread and
 * the device lock is shared with the HDMI service thread. Powering on runs
 * the power-on sequence of the top floor (app/power_on.h), which records
 * its end here; the factory reset (video/factory_reset.h) records here
 * that it ran.
 */
#include "core/sys.h"

#include "board/board.h"
#include "core/file.h"
#include "core/sys_time.h"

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

void Sys_PowerOff() {
    if (s_power_state != 0) {
        s_power_state = 0;
        s_power_on_time = 0;
        printf("Power OFF\r\n");
    }
}

int Sys_IsPowerOn() {
    return s_power_state == SYS_POWER_ON;
}

int Sys_IsPowerOnFor(uint32_t ms) {
    return s_power_state == 1 && s_power_on_time != 0 && Sys_IsElapsed(s_power_on_time, ms);
}

void Sys_SetPowerState(uint8_t state) {
    s_power_state = state;
}

void Sys_SetPowerOnTime(uint32_t tick) {
    s_power_on_time = tick;
}

void Sys_SetFactoryResetDone() {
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

void Sys_LockDeviceAccess() {
    pthread_mutex_lock(&s_device_lock);
}
void Sys_UnlockDeviceAccess() {
    pthread_mutex_unlock(&s_device_lock);
}
