/*
 * The HDMI VIC of the programme output's format: remembered when a format
 * is applied (video/output_format.h) and read by the HDMI stack's output
 * service on its own thread, so it sits below both. Atomic; safe from any
 * thread.
 */
#pragma once

#include <cstdint>

enum { OUTPUT_VIC_DEFAULT = 16 /* 1920x1080 at 60 Hz */ };

uint8_t Output_GetVic();
void Output_SetVic(uint8_t vic);
