// The launcher's wait for the HDMI output: give the SDK its start-up time,
// never hang start-up on it.
#include "hdmiwait.h"

#include <cerrno>
#include <ctime>

HdmiWaitResult waitForHdmiOutput(int sdkInitTime, bool (*isConnected)(), void (*sleepSecond)()) {
    // Clamp before adding, so the sum cannot overflow; negative values keep
    // their meaning (no test at all from -11 down).
    int n = (sdkInitTime > kHdmiWaitMaxInitTime ? kHdmiWaitMaxInitTime : sdkInitTime) + 10;
    HdmiWaitResult r = {0, 0, false};
    while (n >= 0) {
        ++r.tests;
        if (isConnected()) {
            r.connected = true;
            break;
        }
        --n;
        sleepSecond();
        ++r.sleeps;
    }
    return r;
}

void sleepOneSecond() {
    timespec left = {1, 0};
    while (nanosleep(&left, &left) == -1 && errno == EINTR) {
    }
}
