/*
 * The service thread; see service_thread.h. Start and stop are called from
 * the main thread only (power-on, the input restart command), so they need
 * no lock of their own; the pass itself runs under the device lock so that
 * picture uploads and chip service never overlap.
 */
#include "core/service_thread.h"

#include "core/sys.h"
#include "core/sys_time.h"

#include <atomic>
#include <cstdio>
#include <pthread.h>

static pthread_t s_thread;
static bool s_running;
static std::atomic<bool> s_stop{false};
static ServicePass s_pass;
static ServicePause s_pause;
static uint32_t s_passes = 1;

static void *serviceMain(void *) {
    while (!s_stop.load(std::memory_order_acquire)) {
        for (uint32_t i = 0; i < s_passes && !s_stop.load(std::memory_order_acquire); i++) {
            Sys_LockDeviceAccess();
            s_pass();
            Sys_UnlockDeviceAccess();
        }
        if (s_stop.load(std::memory_order_acquire)) break;
        Sys_DelayUs(s_pause());
    }
    return nullptr;
}

void ServiceThread_Stop() {
    if (!s_running) return;
    s_stop.store(true, std::memory_order_release);
    pthread_join(s_thread, nullptr);
    s_running = false;
}

int ServiceThread_Start(ServicePass pass, ServicePause pause, uint32_t passes) {
    ServiceThread_Stop();
    s_pass = pass;
    s_pause = pause;
    s_passes = passes ? passes : 1;
    s_stop.store(false, std::memory_order_release);
    if (pthread_create(&s_thread, nullptr, serviceMain, nullptr) != 0) {
        printf("service thread: cannot start\r\n");
        return 0;
    }
    s_running = true;
    return 1;
}

int ServiceThread_IsRunning() {
    return s_running ? 1 : 0;
}
