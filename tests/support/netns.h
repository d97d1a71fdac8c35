/*
 * A private network for a whole test binary: the process moves into a
 * fresh network namespace with its loopback up while it is still
 * single-threaded (a static initialiser of netns.cpp, linked in by any
 * fixture that asks), so mixcore's real UDP socket on port 1000 and the
 * two loopback listeners never meet another run's traffic. A fixture that
 * needs it fails when the namespace could not be had.
 */
#pragma once

/* True when the binary runs in its own network namespace. */
bool PrivateNetworkReady();
/* Why not, when it does not. */
const char *PrivateNetworkWhy();
