/*
 * Factory defaults (see factory_reset.h). It sits with the video engine
 * only because re-selecting the output format is the engine's; the rest
 * is the settings store's.
 */
#include "video/factory_reset.h"

#include "core/settings.h"
#include "core/sys.h"
#include "core/user_defaults.h"
#include "core/view_files.h"
#include "video/output_format.h"
#include "video/views.h"

void Sys_FactoryReset() {
    ResetUserPref();
    SaveUserPref();
    SetDefaultUserSetting();
    GetUserSetting()->firstChromaAfterReset = 1;
    DeleteAllViewSettings();
    View_MarkAllEmpty();
    Output_SelectFormat(Output_GetFormat(0));
    SaveUserSetting(0);
    ResetKeyLedSetting();
    Sys_SetFactoryResetDone();
}
