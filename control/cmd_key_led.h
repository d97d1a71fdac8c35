/*
 * Commands 36 to 41: a control peer's access to the key LEDs by key code:
 * one LED's colour (36 and 39 set, 37 and 40 read), and the table (38,
 * and 41, which also restarts the LEDs): factory colours, brightness, an
 * LED's state.
 */
#pragma once

void dispatchKeyLedCommand();
