/*
 * The top floor of mixcore: the start-up sequence, one turn of the main
 * loop and the periodic tasks of each turn. Everything of mixcore but the
 * receive threads and the HDMI service thread runs on the main thread that
 * this module drives.
 */
#pragma once

void Sys_Init();
/* One turn of the main loop (main runs it for ever). */
void Sys_MainLoopTurn();
void Sys_PeriodicTasks();
