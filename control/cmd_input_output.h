/*
 * The input and output commands of the control protocol: 115 reads and
 * writes single fields of the input format records and the input option
 * byte; 116 selects the output format, composes a custom output format
 * from a width, a height and a rate sent in parts, and switches the
 * multiview between its layouts and a single source.
 */
#pragma once

void WrInputSetting();
void WrOutputSetting();

/* The custom format's parts back to 0 (tests). */
void OutputCommand_ResetState();
