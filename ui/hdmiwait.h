// Bounded wait for the HDMI output at start-up.
#pragma once

// Longest start-up time, in seconds, taken from the stored setting; a damaged
// value would otherwise hold start-up for as long as it says.
const int kHdmiWaitMaxInitTime = 60;

struct HdmiWaitResult {
    int tests;  // times the output was tested
    int sleeps; // one-second sleeps taken
    bool connected;
};

// Tests the output while the budget n = min(sdkInitTime, 60) + 10 is not
// negative, sleeping one second after each failed test and counting n down.
// A negative budget tests nothing.
HdmiWaitResult waitForHdmiOutput(int sdkInitTime, bool (*isConnected)(), void (*sleepSecond)());

// A one-second sleep that resumes for the time left when a signal cuts it.
void sleepOneSecond();
