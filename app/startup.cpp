/*
 * Start-up and the main loop's turn.
 *
 * Start-up runs its steps in a fixed order because later steps rely on
 * earlier ones: the key map needs the board version, and port 0's receiver
 * and the loop's wake-up must be in place before the receive threads start.
 *
 * The turn ends with a wait, not a blind sleep: when a receive thread puts
 * bytes into a control channel the wait serves the channels at once and
 * goes on waiting. So a request is answered on arrival, while everything
 * else in the turn (the panel link's one frame, the timers, the periodic
 * tasks, the 1 ms turns of a firmware update) keeps the rhythm the wait's
 * full length gives it.
 */
#include "app/startup.h"

#include "audio/audio_mix.h"
#include "app/power_on.h"
#include "audio/bt_audio.h"
#include "control/channels.h"
#include "control/cmd_service.h"
#include "control/key_led_refresh.h"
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
#include "core/loop_wake.h"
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
    Service_SetPowerOnSetup(PowerOnSetup);
    LoopWake_Init();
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

/* Waits ms from now, serving the control channels whenever bytes arrive.
 * The wait lasts its whole length however often it is woken; a clock that
 * steps back ends it. */
static void waitServingControl(uint32_t ms) {
    const uint64_t start = Sys_GetTimeUs(), span = uint64_t(ms) * 1000u;
    for (;;) {
        uint64_t now = Sys_GetTimeUs();
        if (now < start || now - start >= span) return;
        if (LoopWake_Wait(uint32_t(span - (now - start)))) pollControlChannels();
    }
}

void Sys_MainLoopTurn() {
    pollControlChannels();
    Panel_Poll();
    Timer_Poll();
    if (Update_IsBusy()) { /* the update's blocks are served without delay */
        waitServingControl(1);
        return;
    }
    Panel_ProcessKeys();
    Live_UpdateManualAlpha();
    Sys_PeriodicTasks();
    waitServingControl(5);
}

void Sys_PeriodicTasks() {
    Input_PollDetection();
    Sys_AutoSave();
    Audio_Poll();
    keyLedAutoRefresh();
    Fan_Process();
    Counter_Tick();
}
