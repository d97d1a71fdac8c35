/*
 * The autosave (see autosave.h).
 *
 * It compares UserSetting with the image last saved (the backup) and saves
 * on a difference. The backup takes the new image only when the write
 * succeeded, so a failed save is tried again at the next check instead of
 * the change being dropped. The first marker is not compared: it is the
 * record's identity, not a setting.
 */
#include "core/autosave.h"

#include "core/records.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"

#include <cstring>

static uint8_t s_state = AUTOSAVE_WAIT_POWER;
static uint32_t s_last_check;

void AutoSave_ResetState() {
    s_state = AUTOSAVE_WAIT_POWER;
    s_last_check = 0;
}

uint8_t AutoSave_GetState() {
    return s_state;
}

static bool settingsChanged() {
    const uint8_t *now = reinterpret_cast<const uint8_t *>(GetUserSetting());
    const uint8_t *saved = reinterpret_cast<const uint8_t *>(GetUserSettingBackup());
    const size_t first = sizeof(uint32_t); /* after the head marker */
    return memcmp(now + first, saved + first, sizeof(UserSetting) - first) != 0;
}

void Sys_AutoSave() {
    const uint16_t period = GetUserPref()->autosavePeriod;
    if (period == 0) return;
    switch (s_state) {
    case AUTOSAVE_WAIT_POWER:
        if (Sys_IsPowerOn()) {
            s_last_check = Sys_GetTickMs();
            s_state = AUTOSAVE_WAIT_START;
        }
        return;
    case AUTOSAVE_WAIT_START:
        if (!Sys_IsPowerOn()) {
            s_state = AUTOSAVE_WAIT_POWER;
        } else if (Sys_IsElapsed(s_last_check, AUTOSAVE_START_DELAY_MS)) {
            s_last_check = Sys_GetTickMs();
            s_state = AUTOSAVE_RUNNING;
        }
        return;
    default:
        if (!Sys_IsPowerOn()) {
            s_state = AUTOSAVE_WAIT_POWER;
            return;
        }
        break;
    }
    /* Also clears the busy flag once the panel is idle. */
    if (Sys_IsUserActive()) return;
    if (!Sys_IsElapsed(s_last_check, period)) return;
    if (settingsChanged()) SaveUserSetting(0);
    s_last_check = Sys_GetTickMs();
}
