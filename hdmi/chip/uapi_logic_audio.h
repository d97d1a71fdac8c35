/*
 * The audio ports between a chip and the FPGA: audio from the logic side
 * into the output chips' HDMI outputs (port type 4, chip port 10), and an
 * input chip's audio handed to the logic side (type 14, chip port 8). The
 * kernel runs their handlers on every pass of the chip.
 */
#pragma once

#include "hdmi/av_types.h"

/* Keeps every HDMI output fed by the port in step with the port's audio:
 * a changed stream is copied to the output with its audio InfoFrame and
 * channel status, and programmed. */
AvStatus AvUapiAudioFromLogic(AvPort *port);
/* Opens the audio path to the FPGA for an unmuted input that carries
 * audio, closes it otherwise. */
AvStatus AvUapiAudioToLogic(AvPort *port);
