/*
 * The take engine's log lines as events; see take_log.h. A take prints
 * ">>TakePreviewToProgram>>", checks the layers and then prints its effect
 * and time; an apply checks the layers on its own. A PIP request prints
 * its code in hexadecimal as it starts.
 */
#include "tests/support/take_log.h"

#include <cstdlib>
#include <sstream>

std::vector<std::string> TakeEvents(const std::string &log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    bool inTake = false;
    while (std::getline(in, line)) {
        if (line.compare(0, 24, ">>TakePreviewToProgram>>") == 0) {
            inTake = true;
        } else if (inTake && line.compare(0, 16, "take effectmode=") == 0) {
            size_t at = line.find("effectTime=");
            out.push_back("take " + std::to_string(atoi(line.c_str() + at + 11)));
            inTake = false;
        } else if (!inTake && line.compare(0, 21, "checkFpgaLayerStable=") == 0) {
            out.push_back("apply");
        }
    }
    return out;
}

std::vector<std::string> NewTakeEvents(const std::string &log, size_t *seen) {
    std::vector<std::string> out = TakeEvents(log.substr(*seen < log.size() ? *seen : log.size()));
    *seen = log.size();
    return out;
}

std::vector<int> PipModeRequests(const std::string &log) {
    static const std::string kStart = "-----start Live_SetPipMode =0x";
    std::vector<int> out;
    for (size_t at = log.find(kStart); at != std::string::npos; at = log.find(kStart, at + 1))
        out.push_back(int(strtol(log.c_str() + at + kStart.size(), nullptr, 16)));
    return out;
}
