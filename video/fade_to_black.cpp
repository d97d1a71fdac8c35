/*
 * Fade to black; see fade_to_black.h.
 *
 * The FPGA has no fade of its own: the level register is stepped by 5
 * every 2 ms, which takes the level across its range in about 100 ms.
 * Only two outputs fade, and the output number can come straight from a
 * peer, so any other number is refused before it reaches the flags or the
 * registers.
 */
#include "video/fade_to_black.h"

#include "core/fpga_output.h"
#include "core/key_led_keys.h"
#include "core/sys_time.h"

#include <cstdio>

enum : int {
    FTB_BLACK = 256,
    FTB_STEP = 5,
    FTB_STEP_MS = 2,
};

static uint8_t s_on[FTB_OUTPUTS];

void FadeToBlack_ResetState() {
    s_on[0] = s_on[1] = 0;
}

void Live_SetFadeToBlack(uint8_t output, uint8_t on) {
    if (output >= FTB_OUTPUTS) {
        printf("Live_SetFadeToBlack: no output %d\r\n", int(output));
        return;
    }
    s_on[output] = on;
    setFtbKeyLed(output, on, 1);
    if (on) {
        printf("ftb on cur alpha=%d\r\n", 0);
        for (int level = FTB_STEP; level < FTB_BLACK; level += FTB_STEP) {
            FPGA_SetFtbAlpha(output, uint32_t(level));
            Sys_DelayMs(FTB_STEP_MS);
        }
        FPGA_SetFtbAlpha(output, uint32_t(FTB_BLACK));
    } else {
        printf("ftb off cur alpha=%d\r\n", FTB_BLACK);
        for (int level = FTB_BLACK - FTB_STEP; level > 0; level -= FTB_STEP) {
            FPGA_SetFtbAlpha(output, uint32_t(level));
            Sys_DelayMs(FTB_STEP_MS);
        }
        FPGA_SetFtbAlpha(output, 0);
    }
}

uint8_t Live_GetFadeToBlack(uint8_t output) {
    return output < FTB_OUTPUTS ? s_on[output] : 0;
}
