// Network operations of the stand-in device.
#include "opslayer.h"

#include <mutex>

namespace opslayer {
namespace {
// Holds one network state record behind a mutex; setters change it under the lock and queries work
// on a copy.
std::mutex g_lock;
NetState g_net = {false, false, false, false};
} // namespace

void netInit(bool dhcp) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_net.initialised = true;
    g_net.dhcp = dhcp;
}

void netSetSwitch(bool wired, bool wireless) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_net.wired = wired;
    g_net.wireless = wireless;
}

NetState netState() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_net;
}

bool netIsUp() {
    // Works on a copy because netState takes g_lock itself; std::mutex is not recursive, so
    // locking here first would deadlock.
    NetState s = netState();
    return s.initialised && (s.wired || s.wireless);
}

void reset() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_net = NetState{false, false, false, false};
}

} // namespace opslayer
