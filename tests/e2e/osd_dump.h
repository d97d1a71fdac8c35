/*
 * An overlay window of the real process as a picture: the FPGA model's
 * last bitmap of the window, dumped through the world socket as a PBM.
 */
#pragma once

#include "tests/e2e/harness.h"
#include "tests/support/osd_picture.h"

#include <fstream>
#include <sstream>
#include <string>

/* The window's last bitmap through "fpga osd <w> pbm"; empty on failure. */
inline OsdPicture OsdDump(const SimProcess &sim, int window) {
    const std::string answer = sim.World("fpga osd " + std::to_string(window) + " pbm /osd" +
                                         std::to_string(window) + ".pbm");
    const size_t at = answer.find("file=");
    if (at == std::string::npos) return OsdPicture();
    const std::string path = answer.substr(at + 5, answer.find('\n', at) - at - 5);
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return OsdFromPbm(content.str());
}
