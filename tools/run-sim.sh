#!/usr/bin/env bash
# Builds mixcore-sim and panel-tool and runs mixcore on the simulated board,
# its log on the terminal. The board lives in ./simroot (or $MIXCORE_SIM_ROOT)
# and keeps its state between runs; remove the folder for a fresh device.
set -euo pipefail
usage() {
    cat <<'USAGE'
usage: tools/run-sim.sh [-j N]

Installs the Debian packages it lacks, builds mixcore-sim and panel-tool in
build/run and runs mixcore on the simulated board in ./simroot (or
$MIXCORE_SIM_ROOT), its log on the terminal. Ctrl-C or SIGTERM stops it and
removes its links and socket. It listens on UDP port 1000 of every interface;
not root, run it in a private network (see the README).

  -j N   build jobs (default $MIXCORE_JOBS, else the number of cores)
USAGE
}
source "$(dirname "$0")/args.inc"
cd "$(dirname "$0")/.."
tools/install-packages.sh tools/packages-run.txt
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIXCORE_BUILD_TESTS=OFF -DMIXCORE_BUILD_BENCH=OFF -DMIXCORE_BUILD_UI=OFF >/dev/null
cmake --build build/run -j"$jobs" --target mixcore-sim panel-tool
export MIXCORE_SIM_ROOT="${MIXCORE_SIM_ROOT:-$PWD/simroot}"
if [ "$(id -u)" -ne 0 ] &&
    [ "$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)" -gt 1000 ]; then
    echo "run-sim.sh: not root, so mixcore cannot bind UDP port 1000 here. Run it in a" \
        "private network: unshare -Urn, then ip link set lo up (see the README)." >&2
fi
exec build/run/mixcore-sim
