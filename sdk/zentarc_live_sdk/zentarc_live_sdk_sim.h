// What the stand-in live SDK lets tests see and set.
//
// Settings (read at zentarc_live_sdk_init):
//   DESKUI_SIM_HDMI_CONNECT_AFTER_MS  ms after init at which the HDMI output
//                                     reports connected; negative: never.
//                                     Unset: connected at once.
#pragma once

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

bool zentarc_live_sdk_sim_initialised(void);
int zentarc_live_sdk_sim_crop_mode(void);
bool zentarc_live_sdk_sim_save_pvw_jpeg(void);
int zentarc_live_sdk_sim_hdmiout_queries(void);
// Overrides the setting for in-process tests; takes effect at once.
void zentarc_live_sdk_sim_set_hdmiout_connect_after_ms(long ms);

#ifdef __cplusplus
}
#endif
