/*
 * mixcore's entry: bring the board up, install the crash handler, start,
 * switch power on and run the main loop for ever.
 */
#include "app/power_on.h"
#include "app/startup.h"
#include "board/board.h"
#include "core/crash.h"

#include <cstdio>

int main(int argc, char **argv) {
    /* Log lines end in "\r\n": line buffering puts each out whole, and
     * nothing is left in a buffer when the crash handler re-raises. */
    setvbuf(stdout, nullptr, _IOLBF, 0);
    board_init(argc, argv);
    Crash_Install();
    Sys_Init();
    Sys_PowerOn();
    for (;;) Sys_MainLoopTurn();
}
