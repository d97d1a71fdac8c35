/*
 * The test binary's private network; see netns.h.
 */
#include "tests/support/netns.h"

#include "tests/e2e/netns.h"

#include <string>

namespace {

std::string s_why;

/* Entered while the process is still single-threaded. */
const bool s_network = [] { return EnterFreshNetwork(&s_why); }();

} // namespace

bool PrivateNetworkReady() {
    return s_network;
}

const char *PrivateNetworkWhy() {
    static const std::string text = "no private network namespace (" + s_why + ")";
    return s_network ? "" : text.c_str();
}
