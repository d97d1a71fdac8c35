// opslayer: device operations below the back-end objects (network for now).
//
// The stand-in keeps the state these operations would change on the device,
// so that later queries give answers that agree with earlier calls.
#pragma once

namespace opslayer {

struct NetState {
    bool initialised;
    bool dhcp;     // address from DHCP rather than a static one
    bool wired;    // wired interface switched on
    bool wireless; // wireless interface switched on
};

// Brings the network service up; dhcp as the stored setting says.
void netInit(bool dhcp);
void netSetSwitch(bool wired, bool wireless);
NetState netState();
// The link counts as up once initialised with at least one interface on.
bool netIsUp();
void reset();

} // namespace opslayer
