/*
 * The board's HDMI topology and its service: five input chips (HDMI input,
 * parallel output and audio to the FPGA, Scaler, Color) and two output
 * chips (parallel input and audio from the FPGA, HDMI output), built once
 * per bring-up and served one chip per call.
 */
#pragma once

#include "hdmi/av_types.h"

const uint8_t GsvInputChips = 5;
const uint8_t GsvOutputChips = 2;
const uint8_t GsvPortsPerChip = 9;

/* Port slots inside a chip. */
enum : uint8_t {
    GsvSlotHdmiRx = 0,
    GsvSlotLogicVideoTx = 1,
    GsvSlotLogicAudioTx = 2,
    GsvSlotScaler = 3,
    GsvSlotColor = 4,
    GsvSlotHdmiTx = 0,
    GsvSlotLogicVideoRx = 1,
    GsvSlotLogicAudioRx = 2,
};

/*
 * Opens the bridge nodes and brings the seven chips up. Runs on the main
 * thread while no service thread runs; it takes the device lock itself, so
 * the caller must not hold it. A failure
 * (a node that does not open, the pool exhausted) leaves the stack down:
 * the service then does nothing and the getters answer "no input".
 */
AvStatus GsvInit();
AvStatus GsvBoardInit();
void GsvKernelSetup();
AvStatus GsvBoardHook();
AvStatus GsvCreateInputDevice(uint8_t i);
AvStatus GsvCreateOutputDevice(uint8_t j);
/* 1 once a bring-up has completed. */
int GsvIsBoardUp();

/* One chip per call: inputs 0..4, then outputs 0 and 1. The caller (the
 * HDMI service thread) holds the device lock. */
void GsvService();
void GsvServiceInput(uint8_t i);
void GsvServiceOutput(uint8_t j);
uint8_t GsvGetServiceCounter();

void GsvSetCurInput(uint8_t i);
void GsvSetCurOutput(uint8_t j);
uint8_t GsvGetCurInput();
uint8_t GsvGetCurOutput();

/* The chip records: 0..4 input chips, 5 and 6 output chips. */
AvDevice *GsvGetDevice(uint8_t chip);
AvPort *GsvGetPort(uint8_t chip, uint8_t slot);

/* The whole stack back to the state of a fresh process (tests). */
void GsvResetState();
