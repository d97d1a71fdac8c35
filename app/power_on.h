/*
 * Power-on: the sequence that brings the board up after every switch-on
 * and the set-up that applies the stored state. It reaches into every
 * floor below, and the dispatcher's power command (104 sub 16) runs it
 * again: the one call that goes up the stack.
 */
#pragma once

/* Runs the power-on sequence unless the power is on already; clears the
 * power-on time either way. */
void Sys_PowerOn();
void Sys_StartPowerOn();
void PowerOnSetup();
