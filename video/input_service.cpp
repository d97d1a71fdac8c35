/*
 * The HDMI service thread (see input_service.h).
 *
 * The thread is stopped only between passes (core/service_thread.h), so a
 * restart never cuts a chip transaction short and never leaves the device
 * lock held, and the bring-up never runs beside a pass: it rebuilds the
 * records that a pass walks.
 */
#include "video/input_service.h"

#include "core/service_thread.h"
#include "core/update.h"
#include "hdmi/gsv_board.h"

#include <cstdio>

/* GsvService serves one chip per pass. The device pauses 500 us after each
 * pass; here the thread serves all seven chips (one pass each, the lock taken
 * per pass) and pauses seven times as long, so every chip is served as often
 * while the thread wakes a seventh as often. */
enum { SERVICE_CHIPS = 7, SERVICE_PAUSE_US = 500 * SERVICE_CHIPS };

/* During a firmware update the chips wait: the main thread serves the
 * update's blocks. */
static const uint32_t kUpdatePauseUs = 1000;

static void receiverPass() {
    if (!Update_IsBusy()) GsvService();
}

static uint32_t receiverPause() {
    return Update_IsBusy() ? kUpdatePauseUs : uint32_t(SERVICE_PAUSE_US);
}

void Input_StartReceiverThread() {
    ServiceThread_Stop();
    GsvInit();
    ServiceThread_Start(receiverPass, receiverPause, SERVICE_CHIPS);
}

void Input_RestartReceiverThread() {
    if (!ServiceThread_IsRunning()) {
        printf("thread_id cancel fail 111\r\n");
        return;
    }
    ServiceThread_Stop();
    printf("thread_id canceled\r\n");
    Input_StartReceiverThread();
}
