/*
 * The port state machines: PlugRx (hot-plug, EDID presentation, signal
 * detection, timing read-out) and Rx (receiving, free-run) of every HDMI
 * input, PlugTx (sink detection and capabilities, transmitter start,
 * video and packet synchronisation) of every HDMI output. The port loop
 * runs one step of each per pass of the port's chip and then its trace,
 * which prints the new state's name when the step changed it.
 *
 * A state is one byte per port and machine. The program's controls write
 * it (back to Default) from the main thread; a step reads it once and
 * moves it only if it still holds what the step read, so such a request
 * is never lost to a step that ran beside it.
 */
#pragma once

#include "hdmi/av_types.h"

/* State numbers; the traces print their names. */
const uint8_t PlugTxDefault = 1;
const uint8_t PlugTxDefaultEdid = 2;
const uint8_t PlugTxEdid = 3;
const uint8_t PlugTxEdidError = 4;
const uint8_t PlugTxEdidManage = 5;
const uint8_t PlugTxEnableTxCore = 6;
const uint8_t PlugTxHpdAntiDither = 8;
const uint8_t PlugTxReset = 9;
const uint8_t PlugTxStable = 10;
const uint8_t PlugTxTransmitVideo = 11;
const uint8_t PlugTxVideoUnlocked = 12;

const uint8_t PlugRxDefault = 1;
const uint8_t PlugRxDetect = 2;
const uint8_t PlugRxInfoUpdate = 3;
const uint8_t PlugRxInputLock = 4;
const uint8_t PlugRxPlugged = 5;
const uint8_t PlugRxPullDownHpd = 6;
const uint8_t PlugRxReadTiming = 7;
const uint8_t PlugRxReset = 8;
const uint8_t PlugRxStable = 9;

const uint8_t RxDefault = 1;
const uint8_t RxDetect = 2;
const uint8_t RxFreerun = 3;
const uint8_t RxReceiving = 4;
const uint8_t RxReset = 5;

/* One step. A state outside a machine's table runs as its last row. */
AvStatus AvKernelPlugTxMachine(AvPort *port);
AvStatus AvKernelPlugRxMachine(AvPort *port);
AvStatus AvKernelRxMachine(AvPort *port);

/* After a step: "Port[<chip>][<port>]: <state>" when the state is no
 * longer `before`. The PlugRx trace also raises the input-lock and
 * no-+5 V events on entering those states and prints the timing once the
 * input is stable. */
void AvKernelPlugTxTrace(AvPort *port, uint8_t before);
void AvKernelPlugRxTrace(AvPort *port, uint8_t before);
void AvKernelRxTrace(AvPort *port, uint8_t before);

/* The state now (0 for a port without that machine). */
uint8_t AvMachineState(const uint8_t *cell);
/* Moves a state the step read as `from` to `to`, unless the program
 * changed it in the meantime. */
void AvMachineMove(uint8_t *cell, uint8_t from, uint8_t to);
