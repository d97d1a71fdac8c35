/*
 * Start-up and the main loop's turn.
 *
 * Start-up runs its steps in a fixed order because later steps rely on
 * earlier ones: the key map needs the board version, and port 0's receiver
 * must be in place before its receive thread starts.
 */
#include "app/startup.h"

#include "audio/audio_mix.h"
#include "audio/bt_audio.h"
#include "control/channels.h"
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "control/serial_rx.h"
#include "control/udp_server.h"
#include "control/update_panel.h"
#include "core/autosave.h"
#include "core/fan.h"
#include "core/file.h"
#include "core/fpga.h"
#include "core/serial.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "core/update.h"
#include "video/counters.h"
#include "video/input_detect.h"
#include "video/tbar.h"

void Sys_Init() {
    checkBoardVersion();
    checkAudioBoardVersion();
    FPGA_Init();
    File_InitDataDir();
    initControlChannels();
    Panel_Init();
    UpdatePanel_Install();
    SerialRx_Install();
    UARTInit(0);
    UARTInit(1);
    Audio_BtInstall();
    udp_server_init();
    LoadAllSettings();
    Panel_InitKeyMap();
}

void Sys_MainLoopTurn() {
    pollControlChannels();
    Panel_Poll();
    Timer_Poll();
    if (Update_IsBusy()) { /* the update's blocks are served without delay */
        Sys_DelayMs(1);
        return;
    }
    Panel_ProcessKeys();
    Live_UpdateManualAlpha();
    Sys_PeriodicTasks();
    Sys_DelayMs(5);
}

void Sys_PeriodicTasks() {
    Input_PollDetection();
    Sys_AutoSave();
    Audio_Poll();
    Fan_Process();
    Counter_Tick();
}
