/*
 * The HDMI service thread: the chips are brought up on the main thread,
 * then one thread serves them, one chip per pass under the device lock.
 */
#pragma once

/* Power-on: stops a running service thread, brings the chips up again and
 * starts one service thread. */
void Input_StartReceiverThread();
/* Service command: the same, for a running thread only. */
void Input_RestartReceiverThread();
