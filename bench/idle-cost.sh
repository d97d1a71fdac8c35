#!/usr/bin/env bash
# Idle cost: CPU time that mixcore-sim uses doing nothing, over a window of
# seconds (default 10), as a percentage of one core. It starts the process
# on a fresh simulated board in its own network namespace, or measures the
# process given by --pid; it stops only a process it started.
set -euo pipefail
usage() {
    cat <<'USAGE'
usage: bench/idle-cost.sh [<mixcore-sim> [<seconds>]]
       bench/idle-cost.sh --pid <pid> [<seconds>]

Measures the CPU time mixcore-sim spends idle, as a percentage of one core:
either a fresh one it starts (default build/default/mixcore-sim, on a fresh
board in a private network, stopped afterwards) or the running process <pid>
(left running). Default window: 10 seconds.
USAGE
}
pid=
case "${1:-}" in
    -h | --help) usage; exit 0 ;;
    --pid) [ $# -ge 2 ] || { usage >&2; exit 2; }; pid=$2; shift 2 ;;
    -*) echo "idle-cost.sh: unknown argument $1" >&2; usage >&2; exit 2 ;;
esac
if [ -n "$pid" ]; then
    secs=${1:-10}
    [ $# -le 1 ] || { usage >&2; exit 2; }
    [ -r "/proc/$pid/stat" ] || { echo "idle-cost.sh: no process $pid" >&2; exit 1; }
else
    bin=${1:-build/default/mixcore-sim}
    secs=${2:-10}
    [ $# -le 2 ] || { usage >&2; exit 2; }
    [ -x "$bin" ] || { echo "idle-cost.sh: $bin is not a program" >&2; exit 1; }
fi
case "$secs" in '' | *[!0-9]* | 0) echo "idle-cost.sh: seconds must be a number" >&2; exit 2 ;; esac

root=
if [ -z "$pid" ]; then
    root=$(mktemp -d)
    # unshare and sh exec in place, so $! is mixcore-sim itself.
    MIXCORE_SIM_ROOT=$root unshare -Urn sh -c 'ip link set lo up; exec "$0"' "$bin" >/dev/null 2>&1 &
    pid=$!
    sleep 3 # start-up is not idle
    [ -r "/proc/$pid/stat" ] || { echo "idle-cost.sh: $bin ended during start-up" >&2; exit 1; }
fi
hz=$(getconf CLK_TCK)
t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
sleep "$secs"
t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
if [ -n "$root" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$root"
fi
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" \
    'BEGIN { printf "mixcore-sim idle: %.2f %% of one core over %d s\n", (b-a)*100/hz/s, s }'
