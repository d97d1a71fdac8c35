/*
 * The service thread under a fuzz harness: started and stopped like the
 * real one (core/service_thread.h), but no thread runs. An input is one
 * sequence of calls on one thread, on a virtual clock that only one thread
 * may advance; a pass running beside it would make the same input reach
 * different code from run to run. A harness runs passes itself with
 * FuzzService_RunPasses. Linked into the harnesses in place of the library's
 * own definitions.
 */
#include "core/service_thread.h"
#include "core/sys.h"
#include "fuzz/fuzz_board.h"

static ServicePass s_pass;
static bool s_running;

int ServiceThread_Start(ServicePass pass, ServicePause, uint32_t) {
    s_pass = pass;
    s_running = true;
    return 1;
}

void ServiceThread_Stop() {
    s_running = false;
}

int ServiceThread_IsRunning() {
    return s_running ? 1 : 0;
}

void FuzzService_RunPasses(uint32_t n) {
    for (uint32_t i = 0; i < n && s_running; i++) {
        Sys_LockDeviceAccess();
        s_pass();
        Sys_UnlockDeviceAccess();
    }
}
