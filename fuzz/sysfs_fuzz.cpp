/*
 * Fuzz harness of the board files mixcore reads besides its records: the
 * main-board and audio-board version lines and the SoC temperature. An
 * input is their contents; mixcore reads them as start-up and the fan
 * control do, and uses what it read where those values go.
 *
 * An input is a sequence of files: a selector byte, a length byte, then
 * that many bytes. The selector modulo 3 names the file: 0 the main-board
 * version line (gpio40), 1 the audio-board version line (gpio39), 2 the
 * thermal zone; bit 7 leaves that file missing instead. Files the input
 * does not name keep the fresh board's contents.
 */
#include "control/panel_keys.h"
#include "core/fan.h"
#include "core/sys.h"
#include "core/user_defaults.h"
#include "fuzz/fuzz_board.h"
#include "sim/sim.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

static const char *const kFiles[3] = {"/sys/class/gpio/gpio40/value",
                                      "/sys/class/gpio/gpio39/value",
                                      "/sys/class/thermal/thermal_zone0/temp"};
static const char *const kFresh[3] = {"1\n", "0\n", "45000\n"};

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBoard_ResetInput();
    Fan_ResetState();
    SetMainBoardVersion(1);
    SetAudioBoardVersion(0);
    std::string content[3] = {kFresh[0], kFresh[1], kFresh[2]};
    bool missing[3] = {};
    size_t i = 0;
    while (i < size) {
        uint8_t sel = data[i++];
        size_t len = i < size ? data[i++] : 0;
        if (len > size - i) len = size - i;
        content[sel % 3].assign(reinterpret_cast<const char *>(data + i), len);
        missing[sel % 3] = (sel & 0x80) != 0;
        i += len;
    }
    for (int k = 0; k < 3; k++) {
        if (missing[k]) {
            remove(sim_host_path(kFiles[k]).c_str());
        } else if (!sim_file_write(kFiles[k], content[k])) {
            abort();
        }
    }

    checkBoardVersion();
    checkAudioBoardVersion();
    Panel_InitKeyMap();
    SetDefaultAudioSetting(); /* the gain presets follow the audio board */
    Fan_ReadTemperature(0);
    sim_advance_us(3100 * 1000); /* one fan step */
    Fan_Process();
    return 0;
}
