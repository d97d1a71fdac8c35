// libzentarc_live_sdk: the live SDK that deskui's launcher starts.
//
// C entry points, as the launcher calls them before Qt exists.
#pragma once

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

void zentarc_live_sdk_init(void);
void zentarc_live_sdk_qt_display_set_mode_crop_pvw_image(int mode);
void zentarc_live_sdk_enable_save_pvw_to_jpeg_file(bool enable);
bool zentarc_live_sdk_hdmiout_is_connect(void);

#ifdef __cplusplus
}
#endif
