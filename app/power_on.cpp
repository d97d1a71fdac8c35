/*
 * The power-on sequence and set-up (see power_on.h). The steps run in a
 * fixed order because later steps rely on earlier ones: the HDMI bring-up
 * needs the stored state applied. The power state itself is core's
 * (core/sys.h), so lower floors can ask it.
 */
#include "app/power_on.h"

#include "audio/audio_mix.h"
#include "control/key_led_refresh.h"
#include "core/fan.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "video/input_service.h"
#include "video/media.h"
#include "video/multiview.h"
#include "video/output_format.h"
#include "video/output_source.h"
#include "video/picture.h"
#include "video/views.h"

#include <cstdio>

void Sys_PowerOn() {
    Sys_SetPowerOnTime(0);
    if (!Sys_IsPowerOn()) {
        Sys_StartPowerOn();
        Sys_SetPowerState(SYS_POWER_ON);
        printf("Power ON %d\r\n", int(Sys_GetTickMs()));
    }
}

void Sys_StartPowerOn() {
    Fan_UpdateSpeed(0);
    Output_InitClock(0);
    PowerOnSetup();
    Input_StartReceiverThread();
    Sys_SetPowerOnTime(Sys_GetTickMs());
}

enum : uint32_t { POWER_ON_FORMAT_SETTLE_MS = 1000 };

void PowerOnSetup() {
    printf("PowerOnSetup\r\n");
    View_ScanFiles();
    Audio_PowerOnSetup();
    UserSetting *u = GetUserSetting();
    Output_SetSourceOut1(u->out1SourceMode);
    Output_SetSourceOut0(u->out0SourceMode);
    Output_SetSourceOut3(OUT_CODE_MULTIVIEW);
    Output_SetSourceOut2(OUT_CODE_PROGRAMME);
    Output_SwitchFormat(0, Output_GetFormat(0));
    /* The outputs settle on their format before the multiview is built. */
    Sys_DelayMs(POWER_ON_FORMAT_SETTLE_MS);
    Media_ResetState();
    View_RunStartupTakes();
    Multiview_Init();
    keyLedInit();
    View_SaveTempView();
    Picture_ApplyAll();
}
