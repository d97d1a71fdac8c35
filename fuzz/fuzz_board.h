/*
 * The board under a fuzz harness: a fresh simulated board in a temporary
 * directory on the virtual clock, removed again at exit.
 *
 * A harness uses it in one of two ways:
 *  - FuzzBoard_Start() in LLVMFuzzerInitialize: the bare board, for a
 *    harness that sets up only what its parser needs
 *    (FuzzBoard_StartEngine() adds the FPGA link and the settings).
 *  - FuzzBoard_PowerOnOnce() in LLVMFuzzerInitialize, then
 *    FuzzBoard_ResetInput() first in LLVMFuzzerTestOneInput: mixcore
 *    started and powered on once per process as on the device, and before
 *    every input what an input can change put back as it was after that
 *    power-on. A power-on brings up seven chips and clears their registers;
 *    doing it per input would cost more than most inputs themselves. A
 *    harness that brings its own records or files uses the parts:
 *    FuzzBoard_ResetRuntime() and FuzzBoard_SetDataFiles().
 *
 * The HDMI service thread never runs under a harness (service_inline.cpp);
 * FuzzService_RunPasses() runs its passes on the input's thread.
 *
 * The root lies in /dev/shm when it can: record saves sync their files and
 * the directory, which costs nothing on tmpfs. The board keeps no log: a
 * harness reads none.
 */
#pragma once

#include "app/power_on.h"
#include "control/channels.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "control/update_command.h"
#include "core/clock_gen.h"
#include "core/counter_state.h"
#include "core/file.h"
#include "core/format.h"
#include "core/fpga.h"
#include "core/network.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "core/update.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/fade_to_black.h"
#include "video/input_detect.h"
#include "video/keys.h"
#include "video/tbar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

inline char *fuzzBoardRoot() {
    static char root[4096];
    return root;
}

inline int fuzzBoardRemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

inline void fuzzBoardRemove() {
    nftw(fuzzBoardRoot(), fuzzBoardRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

inline const char *fuzzBoardTempDir() {
    struct stat st;
    if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char *tmp = getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

/* Aborts when no directory can be made: the harness cannot run without it. */
inline void FuzzBoard_Start() {
    sim_log_set_enabled(false);
    std::string templ = std::string(fuzzBoardTempDir()) + "/mixcore-fuzz-XXXXXX";
    snprintf(fuzzBoardRoot(), 4096, "%s", templ.c_str());
    if (!mkdtemp(fuzzBoardRoot())) abort();
    atexit(fuzzBoardRemove);
    sim_start_test(fuzzBoardRoot());
    /* Busy waits (the T-bar's settle of up to 1500 ms, a take's done flag)
     * poll the FPGA until a time has passed. A register transfer costing
     * 100 us of board time instead of 10 lets such a wait end after a
     * tenth of the polls; the models act on time, not on polls. */
    fpga_model_set_cost(100, 6);
}

/* Files of the data directory: name, content. */
using FuzzBoardFiles = std::vector<std::pair<std::string, std::string>>;

/* What FuzzBoard_ResetInput puts back: the records in memory and the files
 * of the data directory as the power-on left them. */
struct FuzzBoardSnapshot {
    UserSetting user, backup;
    ViewSetting view, view_buffer;
    UserPref pref;
    DevInfo dev;
    KeyLedSetting leds;
    FuzzBoardFiles files;
    uint64_t changes; /* sim_file_changes() when the directory held `files` */
    bool replaced;    /* FuzzBoard_SetDataFiles put other files there */
};

inline FuzzBoardSnapshot &fuzzBoardSnapshot() {
    static FuzzBoardSnapshot s;
    return s;
}

inline std::string fuzzBoardDataDir() {
    return sim_host_path(FILE_DATA_DIR);
}

inline void fuzzBoardTakeSnapshot() {
    FuzzBoardSnapshot &s = fuzzBoardSnapshot();
    s.user = *GetUserSetting();
    s.backup = *GetUserSettingBackup();
    s.view = *GetViewSetting();
    s.view_buffer = *GetViewBuffer();
    s.pref = *GetUserPref();
    s.dev = *GetDevInfo();
    s.leds = *GetKeyLedSetting();
    s.files.clear();
    DIR *d = opendir(fuzzBoardDataDir().c_str());
    if (!d) abort();
    while (struct dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string content;
        if (!sim_file_read((std::string(FILE_DATA_DIR) + e->d_name).c_str(), &content)) abort();
        s.files.push_back({e->d_name, content});
    }
    closedir(d);
    s.changes = sim_file_changes();
    s.replaced = false;
}

/* The data directory holds exactly `files` and nothing else. Files that
 * stay are rewritten in place: creating and removing files is what costs
 * most here. */
inline void fuzzBoardWriteDataDir(const FuzzBoardFiles &files) {
    std::string dir = fuzzBoardDataDir() + "/";
    DIR *d = opendir(dir.c_str());
    if (!d) abort();
    while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        bool named = false;
        for (const auto &f : files) named = named || f.first == e->d_name;
        if (!named || e->d_type != DT_REG)
            nftw((dir + e->d_name).c_str(), fuzzBoardRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    closedir(d);
    for (const auto &f : files) {
        int fd = open((dir + f.first).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
        if (fd < 0) abort();
        if (write(fd, f.second.data(), f.second.size()) != ssize_t(f.second.size())) abort();
        close(fd);
    }
}

/* For a harness whose input is the files themselves: the data directory
 * holds exactly `files` (a later FuzzBoard_ResetInput puts the power-on's
 * files back). */
inline void FuzzBoard_SetDataFiles(const FuzzBoardFiles &files) {
    fuzzBoardWriteDataDir(files);
    fuzzBoardSnapshot().replaced = true;
}

/* Puts the data directory back when an input changed a file there: what it
 * saved, removed or replaced would otherwise be read by the next one. */
inline void fuzzBoardRestoreFiles() {
    FuzzBoardSnapshot &s = fuzzBoardSnapshot();
    if (sim_file_changes() == s.changes && !s.replaced) return;
    fuzzBoardWriteDataDir(s.files);
    s.changes = sim_file_changes();
    s.replaced = false;
}

/* Runs up to n passes of the service "thread" on the caller's thread
 * (none while it is stopped); see service_inline.cpp. */
void FuzzService_RunPasses(uint32_t n);

inline void fuzzBoardCloseDevices() {
    Clock_ResetState();
    FPGA_ResetState();
}

/* Start-up as the device runs it, without the receive threads and the UDP
 * socket (a harness hands bytes to the channels itself), then power-on.
 * mixcore's log goes to /dev/null: it would drown the fuzzer's. */
inline void FuzzBoard_PowerOnOnce() {
    FuzzBoard_Start();
    if (!freopen("/dev/null", "w", stdout)) abort();
    atexit(fuzzBoardCloseDevices);
    checkBoardVersion();
    checkAudioBoardVersion();
    FPGA_Init();
    File_InitDataDir();
    sim_count_file_changes(FILE_DATA_DIR);
    initControlChannels();
    Panel_Init();
    LoadAllSettings();
    Panel_InitKeyMap();
    Sys_PowerOn();
    /* The main loop's first turn reports every input as it finds it (and
     * draws the labels); an input then starts from a board that has. */
    Input_PollDetection();
    fuzzBoardTakeSnapshot();
}

inline void fuzzBoardRestoreRecords() {
    const FuzzBoardSnapshot &s = fuzzBoardSnapshot();
    *GetUserSetting() = s.user;
    *GetUserSettingBackup() = s.backup;
    *GetViewSetting() = s.view;
    *GetViewBuffer() = s.view_buffer;
    *GetUserPref() = s.pref;
    *GetDevInfo() = s.dev;
    *GetKeyLedSetting() = s.leds;
}

/* Before each input, the part that leaves records and files alone: the
 * board's log, timers, control channels, the busy flag, the custom timing,
 * any firmware update, the live network settings, the counters, the T-bar,
 * fade to black and the keys' saved PIP mode back as a power-on leaves
 * them, and the power on. What the engine keeps beside the records and the
 * power-on sets up (the current PIP code, the output's VIC and sources, the
 * multiview geometry, the picture planes, what input detection last saw)
 * carries over, as it does from one frame to the next on the device. */
inline void FuzzBoard_ResetRuntime() {
    sim_forget_history();
    Timer_Reset();
    Control_ResetState();
    initControlChannels();
    Sys_SetBusy(0);
    Format_ResetState();
    Update_ResetState();
    Update_ResetCommandState();
    Net_ResetState();
    Counter_ResetState();
    Keys_ResetState();
    Tbar_ResetState();
    FadeToBlack_ResetState();
    /* Switching off changes nothing but the state, so it is put back alone;
     * an input that switches on again pays for its own power-on. */
    if (!Sys_IsPowerOn()) {
        Sys_SetPowerState(SYS_POWER_ON);
        Sys_SetPowerOnTime(Sys_GetTickMs());
    }
}

/* Before each input: FuzzBoard_ResetRuntime, then the records and the data
 * directory as after the power-on. */
inline void FuzzBoard_ResetInput() {
    FuzzBoard_ResetRuntime();
    fuzzBoardRestoreRecords();
    fuzzBoardRestoreFiles();
}

/* The board with the FPGA link up and the settings loaded, mixcore's log
 * silenced: what a harness of the picture planes and captions needs. */
inline void FuzzBoard_StartEngine() {
    FuzzBoard_Start();
    if (!freopen("/dev/null", "w", stdout)) abort();
    FPGA_Init();
    atexit(FPGA_ResetState);
    LoadAllSettings();
}
