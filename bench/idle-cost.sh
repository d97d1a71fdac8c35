#!/usr/bin/env bash
# Idle cost: CPU time that mixcore-sim uses doing nothing, over a window of
# seconds (default 10), as a percentage of one core. The process runs on a
# fresh simulated board in its own network namespace.
set -euo pipefail
bin=${1:-build/default/mixcore-sim}
secs=${2:-10}
root=$(mktemp -d)
unshare -Urn sh -c "ip link set lo up; MIXCORE_SIM_ROOT=$root exec $bin" >/dev/null 2>&1 &
sleep 3 # start-up is not idle
pid=$(pgrep -n -f "^$bin" || pgrep -n mixcore-sim)
hz=$(getconf CLK_TCK)
t0=$(awk '{print $14+$15}' /proc/$pid/stat)
sleep "$secs"
t1=$(awk '{print $14+$15}' /proc/$pid/stat)
kill "$pid" 2>/dev/null || true
wait 2>/dev/null || true
rm -rf "$root"
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" \
    'BEGIN { printf "mixcore-sim idle: %.2f %% of one core over %d s\n", (b-a)*100/hz/s, s }'
