// Stand-in of the live SDK: remembers its modes and models the HDMI output.
//
// The output is modelled as a monitor that is plugged in a settable time after
// the SDK starts, so the launcher's bounded wait can be exercised both ways.
#include "zentarc_live_sdk.h"
#include "zentarc_live_sdk_sim.h"

#include "unitkit.h"

#include <atomic>

namespace {
std::atomic<bool> g_init{false};
std::atomic<int> g_cropMode{0};
std::atomic<bool> g_saveJpeg{false};
std::atomic<int> g_queries{0};
std::atomic<long long> g_initMs{0};
std::atomic<long> g_connectAfterMs{0};
} // namespace

extern "C" {

void zentarc_live_sdk_init(void) {
    g_initMs = unitkit::msSinceStart();
    g_connectAfterMs = unitkit::envLong("DESKUI_SIM_HDMI_CONNECT_AFTER_MS", 0);
    g_queries = 0;
    g_init = true;
    unitkit::logCall("zentarc_live_sdk_init()");
}

void zentarc_live_sdk_qt_display_set_mode_crop_pvw_image(int mode) {
    g_cropMode = mode;
    unitkit::logCallf("zentarc_live_sdk_qt_display_set_mode_crop_pvw_image(%d)", mode);
}

void zentarc_live_sdk_enable_save_pvw_to_jpeg_file(bool enable) {
    g_saveJpeg = enable;
    unitkit::logCallf("zentarc_live_sdk_enable_save_pvw_to_jpeg_file(%s)",
                      enable ? "true" : "false");
}

bool zentarc_live_sdk_hdmiout_is_connect(void) {
    ++g_queries;
    long after = g_connectAfterMs;
    bool connected = g_init && after >= 0 && unitkit::msSinceStart() - g_initMs >= (long long)after;
    unitkit::logCallf("zentarc_live_sdk_hdmiout_is_connect() -> %s", connected ? "true" : "false");
    return connected;
}

bool zentarc_live_sdk_sim_initialised(void) {
    return g_init;
}
int zentarc_live_sdk_sim_crop_mode(void) {
    return g_cropMode;
}
bool zentarc_live_sdk_sim_save_pvw_jpeg(void) {
    return g_saveJpeg;
}
int zentarc_live_sdk_sim_hdmiout_queries(void) {
    return g_queries;
}
void zentarc_live_sdk_sim_set_hdmiout_connect_after_ms(long ms) {
    g_connectAfterMs = ms;
}

} // extern "C"
