/*
 * What mixcore's log says the take engine did, for tests that check a take
 * or an apply by its effect: "apply" for each preview applied without a
 * transition, "take <ms>" for each take with the transition time it ran
 * (a cut runs 1 ms, a quick take 5 ms). Also the PIP modes asked of
 * Live_SetPipMode.
 */
#pragma once

#include <string>
#include <vector>

std::vector<std::string> TakeEvents(const std::string &log);
/* The events of the log past *seen, which then moves to its end. */
std::vector<std::string> NewTakeEvents(const std::string &log, size_t *seen);
/* The codes of the Live_SetPipMode requests in the log, in order. */
std::vector<int> PipModeRequests(const std::string &log);
