/*
 * Signal detection of the five HDMI inputs. A receiver that locks, drops
 * or changes format does not settle at once, so each input runs a small
 * state machine on every main-loop turn that debounces lock and loss,
 * waits for the receiver to settle and only then stores the new format in
 * the input's record and runs the input-change reaction. A signal lost for
 * 5 s gets one hot-plug cycle, which wakes many sources up again.
 *
 * Main thread only. The receiver getters are the HDMI stack's, read
 * without the device lock; tests put a receiver of their own in their
 * place.
 */
#pragma once

#include <cstdint>

enum {
    INPUT_NO_SIGNAL = 127, /* format byte of an input without signal */
    INPUT_MEASURED = 126,  /* a locked timing that is in no table row */
    INPUT_HPD_DELAY_MS = 5000,
    INPUT5_NO_SIGNAL_MS = 15000,
};

/* What detection reads from, and asks of, the HDMI receivers. */
struct InputReceiver {
    uint8_t (*format)(uint8_t i); /* 127 while not locked */
    uint8_t (*colorSpace)(uint8_t i);
    uint16_t (*hTotal)(uint8_t i);
    uint16_t (*vTotal)(uint8_t i);
    uint16_t (*hActive)(uint8_t i);
    uint16_t (*vActive)(uint8_t i);
    uint16_t (*refresh)(uint8_t i);
    uint8_t (*syncPolarity)(uint8_t i); /* bit 0 horizontal, bit 1 vertical */
    void (*requestHpdToggle)(uint8_t i);
};
/* Null: the HDMI stack. The table is copied. */
void Input_SetReceiver(const InputReceiver *rx);

/* One pass of every input's state machine (periodic tasks). */
void Input_PollDetection();

/* Stored format, size and rate of input i; 127 and 0 for any other i. */
uint8_t Input_GetFormat(uint8_t i);
uint16_t Input_GetWidth(uint8_t i);
uint16_t Input_GetHeight(uint8_t i);
uint8_t Input_GetFrameRate(uint8_t i);

/* Stores a format and runs the input-change reaction; a new size resets
 * the input's remembered crop. */
void Input_SetFormat(uint8_t i, uint8_t code);
/* Format byte and timing of the record only. */
void Input_UpdateFormatRecord(uint8_t i, uint8_t code);
/* Timing fields (not the format byte, not host byte 19) for code. */
void fillInputFormatRecord(uint8_t i, uint8_t code);

/* What the receiver reports now. */
uint8_t Input_DetectFormat(uint8_t i);
uint8_t Input_GetColorSpace(uint8_t i);

/* 1 interlaced, 2 3840x2160, 3 4096x2160, else 0. */
uint8_t getInputFormatClass(uint8_t i);

/* Detection state of input i (0..10), for tests and the service log. */
uint8_t Input_GetDetectState(uint8_t i);

/* The fifth input's receiver plug state machine starts over. */
void Sys_ReplugInput5();

/* Hot-plug timer of input i: arm (5000 ms, re-arming restarts) or disarm. */
void startInputTimer(uint8_t i);
void cancelInputTimer(uint8_t i);

/* Every input back to state 0, receiver back to the HDMI stack (tests). */
void Input_ResetState();
