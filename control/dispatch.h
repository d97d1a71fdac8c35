/*
 * The command dispatcher: every request that passed the checksum test is
 * routed by its command byte to its family's handler (command_table.h).
 * Runs on the main thread inside pollControlChannels; a handler answers
 * before it returns and may hold the main loop while it works.
 */
#pragma once

void dispatchCommand();

/* The families handled here. */
void dispatchSystemCommand();  /* 104 */
void dispatchVersionCommand(); /* 106 */
void dispatchIgnoredCommand(); /* 119 */
void dispatchPanelCommand();   /* 34 */
void dispatchPanelA2Command(); /* 162 */
